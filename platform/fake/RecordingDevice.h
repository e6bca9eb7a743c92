#pragma once
// A device that draws nothing and records what it was asked to do, with
// textures held as CPU images.
#include <vector>

#include "platform/GraphicsDevice.h"
#include "platform/fake/FakeTexture.h"

namespace plat {

class RecordingDevice : public GraphicsDevice {
public:
    struct Draw {
        Vertex vertices[4];
        Texture* texture = nullptr;
        StencilMode stencil = StencilMode::Off;
        Texture* target = nullptr;  // null: the back buffer
    };
    struct ClearCall {
        uint32_t flags = 0;
        uint32_t colour = 0;
        float depth = 0;
        uint8_t stencil = 0;
    };

    bool Create(const DeviceParams& params, std::string* error = nullptr) override;
    bool Reset(const DeviceParams& params) override;
    void Release() override { created_ = false; }
    bool IsCreated() const override { return created_; }
    DeviceParams Params() const override { return params_; }

    void BeginScene() override;
    void EndScene() override { ++scenesEnded; inScene = false; }
    bool Present() override { ++presents; return created_; }
    void Clear(uint32_t flags, uint32_t colour, float depth, uint8_t stencil) override;

    void SetStencilMode(StencilMode mode) override { stencil_ = mode; }
    void DrawQuad(const Vertex vertices[4], Texture* texture) override;

    std::unique_ptr<Texture> CreateTexture(int width, int height,
                                           TextureUsage usage = TextureUsage::Picture) override;
    std::unique_ptr<Texture> CreateTexture(Image image) override;
    bool SetRenderTarget(Texture* target) override;

    bool LockBackBuffer(LockedRect* out, int* width, int* height) override;
    void UnlockBackBuffer() override { backBufferLocked = false; }
    DeviceStats Stats() const override { return {scenesEnded, presents}; }

    // What the calls did. draws and clears restart at every BeginScene.
    std::vector<Draw> draws;
    std::vector<ClearCall> clears;
    int scenesBegun = 0;
    int scenesEnded = 0;
    int presents = 0;
    int resets = 0;
    int texturesCreated = 0;
    bool inScene = false;
    bool backBufferLocked = false;
    // What LockBackBuffer hands out; sized to the back buffer on Create and
    // Reset (opaque black), tests may fill it.
    Image backBuffer;
    // Makes CreateTexture fail, as a device out of memory would.
    bool failTextures = false;
    // The next resets that fail, as a mode the driver refuses would.
    int failResets = 0;

private:
    DeviceParams params_;
    bool created_ = false;
    StencilMode stencil_ = StencilMode::Off;
    Texture* target_ = nullptr;
};

}  // namespace plat
