#pragma once
// A texture of the recording device: its texels held as a CPU image.
#include <utility>

#include "platform/GraphicsDevice.h"

namespace plat {

class FakeTexture : public Texture {
public:
    FakeTexture(Image image, TextureUsage usage) : image_(std::move(image)), usage_(usage) {}
    int Width() const override { return image_.width; }
    int Height() const override { return image_.height; }
    bool Lock(LockedRect* out, bool readOnly) override;
    void Unlock() override;

    const Image& Pixels() const { return image_; }
    TextureUsage Usage() const { return usage_; }
    bool IsLocked() const { return locked_; }
    int WriteCount() const { return writes_; }  // unlocks after a writable lock

private:
    Image image_;
    TextureUsage usage_;
    bool locked_ = false;
    bool lockedForWrite_ = false;
    int writes_ = 0;
};

}  // namespace plat
