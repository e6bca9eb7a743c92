#pragma once
// Textures of the GL device. The texels live in a CPU copy while they are
// written (any thread) and on the GPU once drawn (main thread only); a
// picture that was never locked for writing drops its copy after upload.
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/GraphicsDevice.h"
#include "platform/gl/GlShared.h"

namespace plat::gl {

// Level 0 of the bound texture from `picture` (rows top-down, tightly
// packed) and, when mipmapped, every smaller level down to 1x1.
void UploadTexels(const Api& gl, const Image& picture, bool mipmapped);

class TextureData {
public:
    // keepCopy: the texture is written again (blank textures, render
    // targets), so its CPU copy stays for writers on other threads.
    TextureData(std::shared_ptr<GlShared> shared, Image image, TextureUsage usage, bool keepCopy);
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

    // Main thread: the GL texture, its writes uploaded (bound to unit 0).
    GLuint Prepare();
    // Main thread: a framebuffer drawing into this (render-target) texture.
    GLuint Framebuffer();
    // Main thread: draws went into the texture; the CPU copy is stale.
    void DrawnInto();

private:
    bool ReadBackLocked();
    void UploadLocked();
    bool NameValidLocked() const;

    std::shared_ptr<GlShared> shared_;
    const int width_;
    const int height_;
    const TextureUsage usage_;
    const uint64_t serial_;
    std::atomic<uint64_t> version_{0};

    std::mutex mutex_;
    Image cpu_;
    bool cpuValid_ = true;
    bool gpuStale_ = true;
    bool keepCpu_ = false;
    bool locked_ = false;
    bool lockedForWrite_ = false;
    GLuint name_ = 0;
    GLuint framebuffer_ = 0;
    uint64_t nameGeneration_ = 0;
};

}  // namespace plat::gl
