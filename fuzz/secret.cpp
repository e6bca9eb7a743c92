// The scrambler on arbitrary bytes: decoding any input is safe, and encoding
// it then decoding gives it back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/GSecretFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GSecretFile secret;
    GFileMem input, plain, scrambled, back;
    input.Alloc(static_cast<uint32_t>(size));
    if (size) std::memcpy(input.GetMemBuffer(), data, size);
    uint32_t status = secret.DecodeMem(&input, &plain);
    if (status == 0 && plain.GetMemSize() != size - 20) std::abort();

    if (secret.EncodeMem(&input, &scrambled) != 0) std::abort();
    if (secret.DecodeMem(&scrambled, &back) != 0) std::abort();
    if (back.GetMemSize() != size) std::abort();
    if (size && std::memcmp(back.GetMemBuffer(), data, size) != 0) std::abort();
    return 0;
}
