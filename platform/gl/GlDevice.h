#pragma once
// The graphics device on OpenGL 3.3 core. Draws are recorded during a scene
// and run at its end; the back buffer is kept from scene to scene, so a
// scene recomposes only the part where its draws, textures and clears
// differ from the previous one's (none at all when it equals it), and
// presenting an unchanged back buffer is skipped, so an idle game costs
// almost nothing.
#include <chrono>
#include <memory>
#include <vector>

#include "platform/GraphicsDevice.h"
#include "platform/Letterbox.h"
#include "platform/gl/GlQuadProgram.h"
#include "platform/gl/GlSurface.h"
#include "platform/gl/GlTexture.h"
#include "platform/gl/PatchCache.h"
#include "platform/gl/SceneKey.h"
#include "platform/sdl/X11WindowPut.h"

namespace plat::gl {

class GlDevice : public GraphicsDevice {
public:
    GlDevice();
    ~GlDevice() override;

    bool Create(const DeviceParams& params, std::string* error = nullptr) override;
    bool Reset(const DeviceParams& params) override;
    void Release() override;
    bool IsCreated() const override { return surface_ != nullptr; }
    DeviceParams Params() const override { return params_; }

    void BeginScene() override;
    void EndScene() override;
    bool Present() override;
    void Clear(uint32_t flags, uint32_t colour, float depth, uint8_t stencil) override;

    void SetStencilMode(StencilMode mode) override { stencil_ = mode; }
    void DrawQuad(const Vertex vertices[4], Texture* texture) override;

    std::unique_ptr<Texture> CreateTexture(int width, int height,
                                           TextureUsage usage = TextureUsage::Picture) override;
    std::unique_ptr<Texture> CreateTexture(Image image) override;
    bool SetRenderTarget(Texture* target) override;

    bool LockBackBuffer(LockedRect* out, int* width, int* height) override;
    void UnlockBackBuffer() override { backBufferLocked_ = false; }

    DeviceStats Stats() const override { return stats_; }

private:
    friend class BareGlQuads;

    using Key = SceneKey;
    struct Command {
        Key key;
        std::shared_ptr<TextureData> texture;
        std::shared_ptr<TextureData> target;
    };

    bool CreateBackBuffer(std::string* error);
    void DestroyBackBuffer();
    void Record(Command command);
    // Runs the recorded commands now.
    void Flush();
    // Runs them, into the back buffer only inside `area` when it is not
    // empty (every command still runs, so textures are prepared as always).
    void Execute(const Rect& area = {});
    void BindTarget(TextureData* target);
    void ApplyStencil(StencilMode mode);
    void RunClear(const Key& key);
    void DeleteDeadObjects();
    // Shows the back buffer in the window, drawing `area` of it anew.
    void ShowBackBuffer(Rect area);
    Rect WholeBuffer() const { return {0, 0, params_.width, params_.height}; }
    // Puts a small `area` of the back buffer straight into the window where
    // that is cheaper than a swap; false when it is not.
    bool PutIntoWindow(const Rect& area);
    // Rows of `area` of the back buffer, the top row first, as 0xAARRGGBB.
    void ReadBack(const Rect& area, uint32_t* texels);
    // The same rows written into the back buffer.
    void WriteBack(const Rect& area, const uint32_t* texels);
    // The pending commands that may change `area`, when a kept patch may
    // stand for them; none otherwise.
    std::vector<Key> PatchCommands(const Rect& area) const;
    // Shows the kept patch those commands made over the known pixels, if
    // there is one, instead of running them.
    bool ReusePatch(const Rect& area, const std::vector<Key>& commands);
    // Runs the scene inside `area` and keeps what it made where it may
    // come again.
    void ComposePatch(const Rect& area, std::vector<Key> commands);
    // Counts a present of `area`; nothing composed is unshown any more.
    void NoteShown(const Rect& area);
    // Draws the back buffer into `box` of the window framebuffer.
    void DrawBackBuffer(const Rect& box);
    // Attaches a stencil renderbuffer of `format`; false when the back
    // buffer is then incomplete.
    bool AttachStencil(GLenum format, GLenum attachment);
    // The swap interval and refresh rate for params_.
    void ApplyPacing();
    void Pace();

    std::shared_ptr<GlShared> shared_;
    std::unique_ptr<GlSurface> surface_;
    GlQuadProgram program_;
    DeviceParams params_;
    GLuint backFramebuffer_ = 0;
    GLuint colourTexture_ = 0;
    GLuint stencilBuffer_ = 0;
    GLenum stencilAttachment_ = 0;
    GLuint white_ = 0;

    StencilMode stencil_ = StencilMode::Off;
    Rect scissor_;  // while a scene runs: where it may change the back buffer
    std::shared_ptr<TextureData> target_;
    std::vector<Command> pending_;
    std::vector<Vertex> stream_;
    std::vector<Key> sceneKeys_;
    std::vector<Key> lastSceneKeys_;
    bool inScene_ = false;
    bool sceneFlushed_ = false;     // part of this scene ran early
    bool composedValid_ = false;    // lastSceneKeys_ describes the back buffer
    Rect unshown_;                  // composed since the last present
    bool keepsWindowBuffer_ = false;  // the window's buffer holds the last present
    std::unique_ptr<sdl::X11WindowPut> windowPut_;  // where small changes may skip the swap
    std::vector<uint32_t> putTexels_;
    // On a software rasteriser (read-backs do not stall it), small changed
    // parts are kept, and the back buffer's pixels in the last one known.
    PatchCache patches_;
    Rect knownArea_;
    std::vector<uint32_t> knownTexels_;
    Rect putSinceSwap_;  // shown by puts only: the window's GL buffer lacks it

    Image readBack_;
    bool backBufferLocked_ = false;

    using Clock = std::chrono::steady_clock;
    Clock::time_point lastPresent_{};
    int refreshRate_ = 60;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    DeviceStats stats_;
};

}  // namespace plat::gl
