#pragma once
// Textures of the GL device. The texels live on the GPU; a CPU copy exists
// only while the texture is locked, until a write has been uploaded, and for
// textures written from another thread (which cannot read the GPU back).
// Smaller levels are made the first time a picture is drawn smaller than
// its texels; pictures only ever drawn 1:1 never hold them.
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/GraphicsDevice.h"
#include "platform/gl/GlShared.h"

namespace plat::gl {

// Level 0 of the bound texture from `picture` (rows top-down, tightly
// packed) and, when mipmapped, every smaller level down to 1x1.
void UploadTexels(const Api& gl, const Image& picture, bool mipmapped);
// Levels 1 and below of the bound texture, made from level 0 `picture`.
void UploadSmallerLevels(const Api& gl, const Image& picture);

class TextureData {
public:
    // Without texels the texture starts cleared to 0, with no copy held.
    TextureData(std::shared_ptr<GlShared> shared, int width, int height, TextureUsage usage, Image texels = {});
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureUsage Usage() const { return usage_; }
    // Never reused, so that a frame drawn with a texture that has since been
    // replaced never matches.
    uint64_t Serial() const { return serial_; }
    // Counts the writes (unlocks after a writable lock).
    uint64_t Version() const { return version_.load(std::memory_order_acquire); }

    bool Lock(LockedRect* out, bool readOnly);
    void Unlock();

    // Main thread: the GL texture, its writes uploaded (bound to unit 0);
    // `minified`: drawn smaller than its texels, so it needs its levels.
    GLuint Prepare(bool minified = false);
    // Main thread: a framebuffer drawing into this (render-target) texture.
    GLuint Framebuffer();
    // Main thread: draws went into the texture; the CPU copy is stale.
    void DrawnInto();

    // What the texture holds besides its GPU level 0, for tests.
    bool HoldsCpuCopy();
    bool HasSmallerLevels();

private:
    bool ReadBackLocked(Image* out);
    void UploadLocked(bool minified);
    void MakeSmallerLevelsLocked();
    void SetFilterLocked();
    void DropCopyLocked();
    bool NameValidLocked() const;

    std::shared_ptr<GlShared> shared_;
    const int width_;
    const int height_;
    const TextureUsage usage_;
    const uint64_t serial_;
    std::atomic<uint64_t> version_{0};

    std::mutex mutex_;
    Image cpu_;
    bool cpuValid_ = false;
    bool cleared_ = false;       // all texels 0: a copy is made, not read back
    bool gpuStale_ = true;
    bool keepCpu_ = false;       // written from another thread
    bool wantsLevels_ = false;   // drawn minified once
    bool hasLevels_ = false;     // levels 1 and below are on the GPU
    bool locked_ = false;
    bool lockedForWrite_ = false;
    GLuint name_ = 0;
    GLuint framebuffer_ = 0;
    uint64_t nameGeneration_ = 0;
};

}  // namespace plat::gl
