/*
 * Logs device calls into public fields that tests read. Stencil mode and render target are current
 * state, which DrawQuad copies into each record, so changing them later does not alter earlier
 * draws. BeginScene empties the draw and clear lists while the counters run on, so a scene's draws
 * must be read before the next scene begins.
 */
#include "platform/fake/RecordingDevice.h"

namespace plat {

bool RecordingDevice::Create(const DeviceParams& params, std::string*) {
    params_ = params;
    created_ = true;
    backBuffer = Image(params.width, params.height, 0xFF000000);
    return true;
}

bool RecordingDevice::Reset(const DeviceParams& params) {
    ++resets;
    if (failResets > 0) {
        --failResets;
        return false;
    }
    // A successful reset also blackens the back buffer; a refused one returns earlier and keeps
    // the old contents and parameters.
    return Create(params);
}

void RecordingDevice::BeginScene() {
    ++scenesBegun;
    inScene = true;
    draws.clear();
    clears.clear();
}

void RecordingDevice::Clear(uint32_t flags, uint32_t colour, float depth, uint8_t stencil) {
    clears.push_back({flags, colour, depth, stencil});
}

void RecordingDevice::DrawQuad(const Vertex vertices[4], Texture* texture) {
    Draw d;
    for (int i = 0; i < 4; ++i) d.vertices[i] = vertices[i];
    // Only the pointer is kept, so it can be followed only while the texture lives.
    d.texture = texture;
    d.stencil = stencil_;
    d.target = target_;
    draws.push_back(d);
}

std::unique_ptr<Texture> RecordingDevice::CreateTexture(int width, int height, TextureUsage usage) {
    if (failTextures || width <= 0 || height <= 0) return nullptr;
    ++texturesCreated;
    return std::make_unique<FakeTexture>(Image(width, height, 0), usage);
}

std::unique_ptr<Texture> RecordingDevice::CreateTexture(Image image) {
    if (failTextures || image.Empty()) return nullptr;
    ++texturesCreated;
    return std::make_unique<FakeTexture>(std::move(image), TextureUsage::Picture);
}

bool RecordingDevice::SetRenderTarget(Texture* target) {
    auto* fake = dynamic_cast<FakeTexture*>(target);
    // Null selects the back buffer. A texture not made as a render target is refused, and the
    // current target stays.
    if (target && (!fake || fake->Usage() != TextureUsage::RenderTarget)) return false;
    target_ = target;
    return true;
}

bool RecordingDevice::LockBackBuffer(LockedRect* out, int* width, int* height) {
    if (!created_ || backBufferLocked || backBuffer.Empty()) return false;
    backBufferLocked = true;
    out->bits = reinterpret_cast<uint8_t*>(backBuffer.argb.data());
    out->pitch = backBuffer.width * 4;
    *width = backBuffer.width;
    *height = backBuffer.height;
    return true;
}

}  // namespace plat
