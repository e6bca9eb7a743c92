/*
 * Shows one debug dialog in an SDL window and drives its ImGui interface, ui_. Take only queues
 * events; Step later feeds them to ui_ and runs the frames, passing the dialog's procedure and the
 * action list to each. Frames owed without input are counted in framesDue_, and Step returns
 * whether it drew. Close requests are noted while events are fed and collected separately by
 * TakeCloseRequest.
 */
#include "platform/sdl/SdlDebugWindow.h"

#include <algorithm>
#include <utility>

#include "platform/sdl/X11Guard.h"

namespace plat::sdl {
namespace {

constexpr float kMsPerSecond = 1000.0f;

// Enter is left out: a dialog's edit field keeps the keyboard on Enter,
// where ImGui's would let go of it.
int ImGuiKeyOf(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_TAB: return ImGuiKey_Tab;
        case SDL_SCANCODE_LEFT: return ImGuiKey_LeftArrow;
        case SDL_SCANCODE_RIGHT: return ImGuiKey_RightArrow;
        case SDL_SCANCODE_UP: return ImGuiKey_UpArrow;
        case SDL_SCANCODE_DOWN: return ImGuiKey_DownArrow;
        case SDL_SCANCODE_PAGEUP: return ImGuiKey_PageUp;
        case SDL_SCANCODE_PAGEDOWN: return ImGuiKey_PageDown;
        case SDL_SCANCODE_HOME: return ImGuiKey_Home;
        case SDL_SCANCODE_END: return ImGuiKey_End;
        case SDL_SCANCODE_INSERT: return ImGuiKey_Insert;
        case SDL_SCANCODE_DELETE: return ImGuiKey_Delete;
        case SDL_SCANCODE_BACKSPACE: return ImGuiKey_Backspace;
        case SDL_SCANCODE_SPACE: return ImGuiKey_Space;
        case SDL_SCANCODE_ESCAPE: return ImGuiKey_Escape;
        case SDL_SCANCODE_A: return ImGuiKey_A;
        case SDL_SCANCODE_C: return ImGuiKey_C;
        case SDL_SCANCODE_V: return ImGuiKey_V;
        case SDL_SCANCODE_X: return ImGuiKey_X;
        case SDL_SCANCODE_Y: return ImGuiKey_Y;
        case SDL_SCANCODE_Z: return ImGuiKey_Z;
        default: return -1;
    }
}

// SDL numbers the middle button 2 and the right one 3, ImGui the right 1 and the middle 2, so
// subtracting one would swap them.
int ImGuiButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return ImGuiMouseButton_Left;
        case SDL_BUTTON_RIGHT: return ImGuiMouseButton_Right;
        case SDL_BUTTON_MIDDLE: return ImGuiMouseButton_Middle;
        default: return -1;
    }
}

// SDL hands out a copy of the clipboard that the reader frees; ImGui reads
// it until it asks again.
struct ClipboardCopy {
    char* text = nullptr;
    ~ClipboardCopy() { SDL_free(text); }
};

const char* GetClipboard(void* user) {
    auto* copy = static_cast<ClipboardCopy*>(user);
    // Frees the previous copy, so a returned pointer is good only until the next call. On the
    // first call text is null, and freeing that does nothing.
    SDL_free(copy->text);
    copy->text = SDL_GetClipboardText();
    return copy->text;
}

void SetClipboard(void*, const char* utf8) { SDL_SetClipboardText(utf8); }

// The address is handed to each window's ui_, so the copy is static. All windows share it: a read
// in one frees the text given to another.
ClipboardCopy& SharedClipboard() {
    static ClipboardCopy copy;
    return copy;
}

}  // namespace

SdlDebugWindow::SdlDebugWindow(SDL_Window* window, const DebugWindowTemplate& tmpl, DebugWindowProc* procedure,
                               imgui::DebugFontAtlas* fonts)
    : window_(window), id_(SDL_GetWindowID(window)), procedure_(procedure), ui_(tmpl, fonts) {
    ui_.UseClipboard(GetClipboard, SetClipboard, &SharedClipboard());
}

SdlDebugWindow::~SdlDebugWindow() {
    // After a lost connection the window is left to the process's end.
    if (!X11ConnectionLost()) SDL_DestroyWindow(window_);
}

void SdlDebugWindow::MarkDead() {
    dead_ = true;
    ShowWindow(false);
}

void SdlDebugWindow::SetText(int id, const std::string& text) {
    if (ui_.SetText(id, text)) Redraw();
}

void SdlDebugWindow::ShowControl(int id, bool shown) {
    if (ui_.ShowControl(id, shown)) Redraw();
}

void SdlDebugWindow::FocusEdit(int id) {
    ui_.FocusEdit(id);
    Redraw(kFocusFrames);
}

void SdlDebugWindow::ShowWindow(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (shown) {
        SDL_ShowWindow(window_);
        Redraw();
    } else if (!X11WindowGone()) {
        SDL_HideWindow(window_);
    }
}

DebugWindowRect SdlDebugWindow::GetRect() const {
    DebugWindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    return r;
}

void SdlDebugWindow::SetRect(const DebugWindowRect& rect) {
    // An empty size, such as 0 by 0, keeps the current size, but the window is still moved.
    if (rect.width > 0 && rect.height > 0) SDL_SetWindowSize(window_, rect.width, rect.height);
    SDL_SetWindowPosition(window_, rect.x, rect.y);
    Redraw();
}

// A display's right and bottom edges are excluded: with one 1920 wide at 0, x = 1919 is on screen
// and 1920 is not. When SDL returns a negative count for an error, the loop doesn't run and the
// answer is false.
bool SdlDebugWindow::IsOnScreen(int x, int y) const {
    const SDL_Point p{x, y};
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&p, &bounds)) return true;
    }
    return false;
}

void SdlDebugWindow::Take(const SDL_Event& e) { pending_.push_back(e); }

bool SdlDebugWindow::TakeCloseRequest() { return std::exchange(closeRequested_, false); }

// exchange returns the old flag, so only the first call gives true.
bool SdlDebugWindow::TakeFirstPresent() { return !std::exchange(presented_, true); }

bool SdlDebugWindow::Step(uint32_t nowMs, Pace pace, std::vector<Action>* out) {
    const bool input = !pending_.empty();
    // Content the script changes at every step is shown at a reading pace:
    // drawing it every frame would cost the game's loop more than it shows.
    const bool early = pace == Pace::Reading && nowMs - lastFrameMs_ < kContentRedrawMs;
    // Input is answered at once, whatever the pace. Frames held back stay counted in framesDue_,
    // so a later Step draws them.
    if (!input && (framesDue_ == 0 || early)) return false;
    size_t next = 0;
    while (next < pending_.size()) {
        // Feeds events until one needs a frame of its own. With a press, a move and a release
        // queued, the press ends the first batch and the release the second, so two frames run and
        // a quick click is not lost between them.
        while (next < pending_.size() && !Feed(pending_[next++])) {
        }
        RunFrame(nowMs, out);
    }
    pending_.clear();
    // Also covers redraws asked for by the events just fed, such as a change of size.
    for (; framesDue_ > 0; --framesDue_) RunFrame(nowMs, out);
    return true;
}

void SdlDebugWindow::RunFrame(uint32_t nowMs, std::vector<Action>* out) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // The unsigned difference stays right when the clock wraps. Further frames in the same Step
    // get 0 seconds, as nowMs does not move between them.
    const float seconds = static_cast<float>(nowMs - lastFrameMs_) / kMsPerSecond;
    lastFrameMs_ = nowMs;
    ui_.Frame(width, height, seconds, procedure_, out);
}

// Returns true when a frame must run before the next event is fed. That holds for button and key
// changes, where a press and its release in one frame would cancel out.
bool SdlDebugWindow::Feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            ui_.MouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ImGuiButtonOf(e.button.button);
            if (button < 0) return false;
            // The click carries its own position, so the pointer is right even if no motion event
            // came first.
            ui_.MouseMove(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            ui_.MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: ui_.Wheel(static_cast<float>(e.wheel.y)); return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return FeedKey(e.key);
        case SDL_TEXTINPUT: ui_.Text(e.text.text); return false;
        case SDL_WINDOWEVENT: FeedWindowEvent(e.window); return false;
        default: return false;
    }
}

bool SdlDebugWindow::FeedKey(const SDL_KeyboardEvent& k) {
    const uint16_t mod = k.keysym.mod;
    // Passed on before the early return, so Ctrl, Shift and Alt take effect although ImGuiKeyOf
    // has no entry for them.
    ui_.Modifiers((mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0);
    const int key = ImGuiKeyOf(k.keysym.scancode);
    // The system's own repeats change nothing: ImGui repeats a held key.
    if (key < 0 || k.repeat) return false;
    ui_.Key(key, k.type == SDL_KEYDOWN);
    return true;
}

void SdlDebugWindow::FeedWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: ui_.Focus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: ui_.Focus(false); break;
        case SDL_WINDOWEVENT_LEAVE: ui_.MouseLeave(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED: Redraw(); break;
        default: break;
    }
}

}  // namespace plat::sdl
