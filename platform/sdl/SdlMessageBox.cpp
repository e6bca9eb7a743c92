#include "platform/sdl/SdlMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/TextCodec.h"
#include "platform/Win32Messages.h"
#include "platform/gl/GlWindow.h"
#include "platform/sdl/SdlOwnBox.h"
#include "platform/sdl/SdlVideo.h"

namespace plat {
namespace {

// Headless runs and the test environment never wait for a click.
bool ToStderr() {
    const char* mode = std::getenv("BRAMBLE_MESSAGE_BOX");
    if (mode && std::strcmp(mode, "stderr") == 0) return true;
    return sdl::VideoReady() ? sdl::IsHeadless() : !sdl::HasDisplayServer();
}

uint32_t IconFlags(uint32_t flags) {
    switch (flags & 0xF0) {
        case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
        case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
        default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

std::string WithoutCarriageReturns(std::string s) {
    std::erase(s, '\r');
    return s;
}

}  // namespace

int SdlMessageBox::Show(std::string_view captionCp932, std::string_view textCp932, uint32_t flags) {
    std::string caption = WithoutCarriageReturns(Utf8FromCp932(captionCp932));
    std::string text = WithoutCarriageReturns(Utf8FromCp932(textCp932));
    // SDL's own box where it works, else ours; standard error only when
    // there is no display to show a box on.
    if (ToStderr() ||
        (SDL_ShowSimpleMessageBox(IconFlags(flags), caption.c_str(), text.c_str(), gl::GameGlWindow()) != 0 &&
         !sdl::ShowOwnBox(captionCp932, textCp932, gl::GameGlWindow()))) {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    }
    return IDOK;
}

}  // namespace plat
