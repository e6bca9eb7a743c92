/*
 * Draws blended full-screen quads straight through the device's GL table, bypassing its command
 * recording. Create uploads the picture to a texture of its own; Frame then draws it and presents
 * through ShowBackBuffer. The object keeps a reference to the device, which must outlive it.
 */
#include "platform/gl/BareGlQuads.h"

#include "platform/gl/GlDevice.h"

namespace plat::gl {

std::unique_ptr<BareGlQuads> BareGlQuads::Create(GraphicsDevice& device, const Image& picture) {
    auto* gl = dynamic_cast<GlDevice*>(&device);
    if (!gl || !gl->IsCreated() || picture.Empty()) return nullptr;
    std::unique_ptr<BareGlQuads> bare(new BareGlQuads(*gl));
    const Api& api = gl->shared_->api;
    api.GenTextures(1, &bare->texture_);
    api.BindTexture(GL_TEXTURE_2D, bare->texture_);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    UploadTexels(api, picture, true);
    return bare;
}

BareGlQuads::~BareGlQuads() {
    // Without a created device the context is gone, and the texture with it.
    if (device_.IsCreated()) device_.shared_->api.DeleteTextures(1, &texture_);
}

void BareGlQuads::Frame(int layers, uint32_t diffuse) {
    const Api& gl = device_.shared_->api;
    const int w = device_.params_.width, h = device_.params_.height;
    // Pixel centres lie on whole numbers, so a 640-pixel width runs from -0.5 to 639.5.
    const float r = float(w) - 0.5f, b = float(h) - 0.5f;
    const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, diffuse, 0, 0},
                            {r, -0.5f, 0, 1, diffuse, 1, 0},
                            {r, b, 0, 1, diffuse, 1, 1},
                            {-0.5f, b, 0, 1, diffuse, 0, 1}};
    gl.BindFramebuffer(GL_FRAMEBUFFER, device_.backFramebuffer_);
    gl.Viewport(0, 0, w, h);
    gl.Disable(GL_STENCIL_TEST);
    device_.program_.Use(gl, w, h);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    for (int i = 0; i < layers; ++i) {
        device_.program_.Upload(gl, quad, 4);
        gl.DrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    device_.ShowBackBuffer(device_.WholeBuffer());
}

}  // namespace plat::gl
