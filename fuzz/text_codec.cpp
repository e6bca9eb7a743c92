// CP932 <-> UTF-8 conversion on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string utf8, back;
    // The way back runs only on text the first conversion accepted; its result is not compared
    // with the input.
    if (plat::Cp932ToUtf8(in, &utf8)) plat::Utf8ToCp932(utf8, &back);
    return 0;
}
