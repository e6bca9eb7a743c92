#pragma once
// The graphics device: a back buffer the engine draws textured quads into,
// presented into the game window, and the textures those quads show.
// Main thread only, except Texture::Lock/Unlock, which may run on any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Image.h"

namespace plat {

// One corner of a quad, already in back-buffer pixels with the -0.5 pixel
// offset that the engine applies (the device compensates, so a picture drawn
// 1:1 is texel-exact). diffuse is 0xAARRGGBB; u, v address the texture, values
// above 1 repeat it.
struct Vertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t diffuse = 0xFFFFFFFF;
    float u = 0, v = 0;
    bool operator==(const Vertex&) const = default;
};
static_assert(sizeof(Vertex) == 28, "the engine stores vertices as 28-byte records");

// How a quad meets the stencil buffer.
enum class StencilMode {
    Off,         // no test, no write
    WriteOne,    // always passes, writes 1 wherever a texel is drawn
    WhereZero,   // draws only where the stencil is still 0, writes nothing
};

enum ClearFlags : uint32_t {
    kClearColour = 1,
    kClearDepth = 2,
    kClearStencil = 4,
};

// A locked level 0: `pitch` bytes from one row to the next, rows top-down,
// each texel a uint32_t 0xAARRGGBB.
struct LockedRect {
    uint8_t* bits = nullptr;
    int pitch = 0;
    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(bits + ptrdiff_t(y) * pitch); }
};

enum class TextureUsage {
    Picture,       // mipmapped, sampled with linear filtering
    RenderTarget,  // can also be drawn into (SetRenderTarget)
};

class Texture {
public:
    virtual ~Texture() = default;
    // The size of the top level (a loaded picture keeps its own size).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // A CPU view of level 0; writes reach the GPU on Unlock (mips rebuilt).
    // Only one lock at a time; false when already locked.
    virtual bool Lock(LockedRect* out, bool readOnly) = 0;
    virtual void Unlock() = 0;
};

struct DeviceParams {
    int width = 1024;   // back buffer; 1280 in the wide mode
    int height = 768;
    bool fullScreen = false;
    // Present waits for the display refresh (paced to it where the driver
    // does not wait); off presents at once, for measurements.
    bool waitForRefresh = true;
};

// Work the device did since it was made: a static scene adds to neither.
struct DeviceStats {
    int scenesComposed = 0;  // scenes whose draws ran
    int presentsShown = 0;   // presents that reached the window
    int presentsPut = 0;     // of those, put straight into the window without a swap
    int64_t pixelsComposed = 0;  // back-buffer pixels those scenes redrew
    int64_t pixelsShown = 0;     // back-buffer pixels those presents drew into the window
    int64_t drawsSent = 0;       // quads handed to the driver (those outside a recompose are not)
    int patchesReused = 0;       // composed scenes whose changed part was one kept from before
    bool stencilOnly = false;  // the back buffer's stencil has no depth beside it
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // Creates the back buffer for the game window. False with a reason when
    // no suitable context exists.
    virtual bool Create(const DeviceParams& params, std::string* error = nullptr) = 0;
    // New back-buffer size or mode; textures survive. The device is never lost.
    virtual bool Reset(const DeviceParams& params) = 0;
    virtual void Release() = 0;
    virtual bool IsCreated() const = 0;
    virtual DeviceParams Params() const = 0;

    // A frame: BeginScene, clears and draws, EndScene, Present. Present waits
    // for the display refresh (or paces to 60 Hz where there is none).
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual bool Present() = 0;
    // colour is 0xAARRGGBB; depth 0..1.
    virtual void Clear(uint32_t flags, uint32_t colour, float depth, uint8_t stencil) = 0;

    virtual void SetStencilMode(StencilMode mode) = 0;
    // A triangle fan TL, TR, BR, BL: texture times diffuse, texels with a final
    // alpha of 0 dropped (and write no stencil), the rest blended with
    // SRC_ALPHA / ONE_MINUS_SRC_ALPHA. A null texture is opaque white.
    virtual void DrawQuad(const Vertex vertices[4], Texture* texture) = 0;

    // An empty texture cleared to 0 (transparent black).
    virtual std::unique_ptr<Texture> CreateTexture(int width, int height,
                                                   TextureUsage usage = TextureUsage::Picture) = 0;
    // A picture's texels; a moved-in image is taken over, not copied.
    virtual std::unique_ptr<Texture> CreateTexture(Image image) = 0;
    // Draws go into `target` (a RenderTarget texture) until it is set back to
    // null, the back buffer.
    virtual bool SetRenderTarget(Texture* target) = 0;

    // The last composed frame: top-down ARGB, alpha 255, read-only.
    virtual bool LockBackBuffer(LockedRect* out, int* width, int* height) = 0;
    virtual void UnlockBackBuffer() = 0;

    virtual DeviceStats Stats() const = 0;

    // Pictures through the PNG codec and the file services (CP932 paths).
    std::unique_ptr<Texture> LoadTexture(std::string_view path, std::string* error = nullptr);
    std::unique_ptr<Texture> LoadTextureFromMemory(const void* data, size_t size,
                                                   std::string* error = nullptr);
    bool SaveTexture(Texture& texture, std::string_view path, std::string* error = nullptr);
};

// Level 0 of a texture as an image (false when it cannot be locked).
bool ReadTexture(Texture& texture, Image* out);
// Copies `source` over the whole of `target`, scaled with the nearest texel
// (no filtering), as a movie frame or a video surface is copied.
bool StretchCopy(const uint32_t* source, int width, int height, int pitchBytes, Texture& target);

}  // namespace plat
