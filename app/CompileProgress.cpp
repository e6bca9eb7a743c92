/*
 * Keeps the window alive and shows the line reached while a compile holds the main thread. Show
 * looks at the clock on each call; when the interval has passed it handles the waiting messages,
 * then draws one frame with the text, unless those messages moved the game to its quit stage. That
 * stage is also what Show reports, so the caller learns from the return value that it must stop.
 */
#include "app/CompileProgress.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/Globals.h"
#include "app/StageIds.h"
#include "app/TUSysMain.h"
#include "graphics/GlyphInfo.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUTextureControl.h"
#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "scenario/SceTexts.h"

namespace {

constexpr int kTextSide = 256;  // the glyph texture; the text fills its first row
constexpr int kFontHeight = 16;

// The stage is tested before each message, so those behind the one that led to quitting stay in
// the queue.
void PumpWindow() {
    plat::Window& w = plat::Win();
    plat::Message m;
    while (g_SysMain.GetStage() != kStageQuit && w.PeekMessage(&m)) w.DispatchMessage(m);
}

}  // namespace

bool CompileProgress::Show(int line) {
    const uint32_t now = plat::Time().TimeGetTime();
    if (!started_) {
        // The first call only starts the clock; a compile shorter than the interval draws nothing.
        started_ = true;
        last_ = now;
    } else if (now - last_ >= kIntervalMs) {
        last_ = now;
        PumpWindow();
        if (g_SysMain.GetStage() != kStageQuit) Draw(line);
    }
    return g_SysMain.GetStage() != kStageQuit;
}

void CompileProgress::Draw(int line) {
    plat::GraphicsDevice* device = g_GraSystem.GetDevice();
    if (!device) return;
    std::unique_ptr<plat::Texture> text = device->CreateTexture(kTextSide, kTextSide);
    if (!text) return;
    const std::string words = SceTextOf(SceText::Progress) + std::to_string(line);
    static GlyphInfo infos[kMaxTextChars];
    g_Textures.DrawTextToTexture(nullptr, words.c_str(), text.get(), infos, kFontHeight / 2, kFontHeight, nullptr);
    const float r = float(kTextSide) - 0.5f, b = float(kFontHeight) - 0.5f;
    // The text row is 16 of 256 texels high, so v ends at 0.0625 and the quad shows that row at
    // one texel to a pixel.
    const float v = float(kFontHeight) / float(kTextSide);
    const plat::Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                  {r, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                  {r, b, 0, 1, 0xFFFFFFFF, 1, v},
                                  {-0.5f, b, 0, 1, 0xFFFFFFFF, 0, v}};
    device->BeginScene();
    device->Clear(plat::kClearColour | plat::kClearStencil, 0xFF000000, 1, 0);
    device->SetStencilMode(plat::StencilMode::Off);
    device->DrawQuad(quad, text.get());
    device->EndScene();
    device->Present();
}
