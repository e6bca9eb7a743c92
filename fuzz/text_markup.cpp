// Message markup on arbitrary bytes: parsed into codes, laid out and set
// as layers with the fake device and rasteriser, then cleared again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Globals.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUGraSystem.h"
#include "platform/Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Fakes and device are set up once per process; if the device cannot be created, every input
    // returns at once.
    static bool ready = [] {
        plat::UseFakes();
        return g_GraSystem.CreateDevice(nullptr, 0, 1024, 768) == 0;
    }();
    if (!ready || size == 0) return 0;
    // The first byte picks the options and the rest is the text. 0xC5, for example, sets bits 0
    // and 2 and makes flags >> 6 equal to 3, while the clear bit 3 selects 792.
    const uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    static uint16_t codes[kMaxTextChars];
    static char plain[TUFontControl::kPlainSize];
    static GlyphInfo infos[kMaxTextChars];
    // Has to come first: both draw calls below take the codes and plain arrays passed here.
    g_Font.LayoutText(text.c_str(), codes, plain, flags & 1, 24);
    TextRequest request;
    TUFontControl::MakeTextRequest(request, {1, 1, 1, 1}, {0, 0, 0, 1}, flags & 2 ? 1 : 0, 20, 535,
                                   1024, 100, 0, 14, 24, 24, flags & 4 ? 2 : 0);
    g_Font.DrawText(request, codes, 0, plain, infos, flags & 8 ? 120 : 792, 3500, 12, 24, nullptr,
                    0, flags >> 6, flags & 16 ? 540.0f : 0, 0, flags & 32 ? 1 : 0, 0, 0);
    float box[4];
    g_Font.DrawTextB(request, codes, 70, plain, infos, 300, 3500, 12, 24, nullptr, 0, 0, 0, box);
    // The device and g_Font outlive this call, so the text is cleared before the next input.
    g_Font.ClearText(0);
    g_Font.ClearText(1);
    return 0;
}
