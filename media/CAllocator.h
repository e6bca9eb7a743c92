#pragma once
// The movie's frame presenter: registers the movie layer with a texture of
// its own and copies each frame the player presents into it, on the main
// thread in the game's frame, then tells the layer table a fresh frame is
// there. The decode thread never reaches it.
#include <cstdint>
#include <memory>

#include "graphics/TUTexture.h"

namespace plat {
class Window;
struct MovieFrame;
}  // namespace plat

class CAllocator {
public:
    // *result: kInvalidArg when the window does not exist, kFail without a
    // graphics device, else kOk.
    CAllocator(int32_t* result, plat::Window* window);
    // Hides both movie layers and gives the texture back.
    ~CAllocator();
    CAllocator(const CAllocator&) = delete;
    CAllocator& operator=(const CAllocator&) = delete;

    // A movie of w x h frames: the texture made and layer 502 set to show
    // it stretched over the screen. kPointer for a size of 0 or less.
    int32_t InitializeDevice(int width, int height);
    void TerminateDevice() { DeleteSurfaces(); }
    int32_t StartPresenting() const;
    int32_t StopPresenting() const;
    // Copies the frame into the texture (scaled when its size differs) and
    // signals the layer table.
    int32_t PresentImage(const plat::MovieFrame& frame);
    // No newer frame is due: the texture's frame is still the one to show.
    void PresentSame();
    void DeleteSurfaces();

    TUTexture* GetTexture() const { return texture_.get(); }

private:
    void DetachFromLayer(uint32_t number);

    std::unique_ptr<TUTexture> texture_;
};
