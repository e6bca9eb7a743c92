#pragma once
// The engine's texture handle on the GL device.
#include <memory>
#include <utility>

#include "platform/GraphicsDevice.h"
#include "platform/gl/TextureData.h"

namespace plat::gl {

// The engine's handle; draws in flight keep the data alive.
class GlTexture : public Texture {
public:
    explicit GlTexture(std::shared_ptr<TextureData> data) : data_(std::move(data)) {}
    int Width() const override { return data_->Width(); }
    int Height() const override { return data_->Height(); }
    bool Lock(LockedRect* out, bool readOnly) override { return data_->Lock(out, readOnly); }
    void Unlock() override { data_->Unlock(); }

    const std::shared_ptr<TextureData>& Data() const { return data_; }

private:
    std::shared_ptr<TextureData> data_;
};

}  // namespace plat::gl
