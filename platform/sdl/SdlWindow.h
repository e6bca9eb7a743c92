#pragma once
#include <string>

#include "platform/WindowBase.h"

struct SDL_Window;
union SDL_Event;

namespace plat {

// The game window on SDL2.
class SdlWindow : public WindowBase {
public:
    SdlWindow() = default;
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Create(std::string_view captionCp932, int clientWidth, int clientHeight,
                WindowProc* procedure) override;
    void Show() override;
    void Focus() override;
    bool SetIcon(const uint32_t* argb, int width, int height) override;
    void DetachInputMethod() override;
    void SetWindowed(int clientWidth, int clientHeight) override;
    bool SetFullScreen() override;
    bool IsFullScreen() const override;
    bool IsActive() override;

protected:
    void PollEvents(std::vector<InputEvent>* out, uint32_t waitMs) override;
    void PushEvent(const InputEvent& event) override;
    Size WindowPixelSize() override;
    Point NativeCursor() override;
    void CaptureMouse(bool on) override;
    bool IsIdle() override;
    void HideNative() override;

private:
    void Convert(const SDL_Event& e, std::vector<InputEvent>* out);
    void ConvertWindowEvent(const SDL_Event& e, std::vector<InputEvent>* out);
    uint32_t Flags() const;
    void TakeFocusOnClick();
    void DestroyNative();

    SDL_Window* window_ = nullptr;
    bool shown_ = false;
    Point lastMouse_;
    // Modifier keys as of the last key event taken from the queue: SDL's
    // live state may already include keys queued behind a mouse event.
    uint16_t queuedMods_ = 0;
};

}  // namespace plat
