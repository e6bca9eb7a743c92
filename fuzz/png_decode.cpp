// PNG bytes from memory, as ".gax" pictures arrive after unscrambling.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::Image image;
    if (plat::DecodePng(data, size, &image)) {
        if (image.argb.size() != size_t(image.width) * size_t(image.height)) __builtin_trap();
        std::vector<uint8_t> again;
        plat::EncodePng(image, &again);
    }
    return 0;
}
