/*
 * Tracks the display mode and covers the picture in black around a change of it.
 * CheckDisplayResolution has to run first, since SetScreenMode grants the wide mode only if that
 * search found it.
 */
#include "app/TUScreenMode.h"

#include "app/Globals.h"
#include "graphics/LayerNumbers.h"
#include "graphics/PictureLayer.h"
#include "graphics/TU2DLayerControl.h"
#include "media/GDShow.h"
#include "platform/Platform.h"

namespace {

constexpr int kWideBitsPerPixel = 32;

}  // namespace

void TUScreenMode::CheckDisplayResolution() {
    mode_ = kWindow;
    wideAvailable_ = false;
    for (const plat::DisplayMode& m : plat::Displays().Modes()) {
        if (m.width == kWideWidth && m.height == 768 && m.bitsPerPixel == kWideBitsPerPixel) {
            wideAvailable_ = true;
            return;
        }
    }
}

int TUScreenMode::SetScreenMode(int width, int height, int) {
    ShowScreenCover();
    const bool wide = width == 0 && height == 0;
    // A size of 0 x 0 asks for the wide mode. If it is unavailable, full screen is set instead and
    // 0 returned to say so.
    mode_ = wide && wideAvailable_ ? kWide : kFull;
    return wide && !wideAvailable_ ? 0 : 1;
}

void TUScreenMode::LeaveScreenMode(int) {
    ShowScreenCover();
    mode_ = kWindow;
}

void TUScreenMode::ShowScreenCover() {
    SetPictureLayer({.number = kBlackCoverLayer, .group = kGroupBlackCover, .width = 1024, .height = 768,
                     .alpha = 0.0f, .colour = {0, 0, 0, 0}});
    g_Layers.FadeInGroup(kGroupBlackCover, kCoverFadeMs);
    if (g_Movie.Poll() == 1) g_Movie.Stop(1);
}
