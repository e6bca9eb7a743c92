#pragma once
// For measurements: the device's full-screen quads drawn with plain GL
// calls on its own context and back buffer (the same shader, one buffer
// upload and one draw call per quad, the same present), so that a benchmark
// can set what the device adds against what GL itself costs.
#include <cstdint>
#include <memory>

#include "platform/GraphicsDevice.h"

namespace plat::gl {

class GlDevice;

class BareGlQuads {
public:
    // Null unless `device` is a created GL device.
    static std::unique_ptr<BareGlQuads> Create(GraphicsDevice& device, const Image& picture);
    ~BareGlQuads();
    BareGlQuads(const BareGlQuads&) = delete;
    BareGlQuads& operator=(const BareGlQuads&) = delete;

    // One frame of `layers` blended full-screen quads, presented.
    void Frame(int layers, uint32_t diffuse);

private:
    explicit BareGlQuads(GlDevice& device) : device_(device) {}

    GlDevice& device_;
    unsigned texture_ = 0;
};

}  // namespace plat::gl
