#pragma once
// The one shader pair: pre-transformed quads in pixels (the engine's -0.5
// offset undone), texture times diffuse, final alpha 0 discarded; or, when
// opaque, the colour alone with alpha 1 (presenting the back buffer). Also owns
// the vertex array and the stream buffer the vertices go through.
#include <string>

#include "platform/GraphicsDevice.h"
#include "platform/gl/GlApi.h"

namespace plat::gl {

class GlQuadProgram {
public:
    bool Create(const Api& gl, std::string* error);
    void Destroy(const Api& gl);
    // Binds program, vertex array and buffer; sets the target size.
    void Use(const Api& gl, int targetWidth, int targetHeight) const;
    void SetTargetSize(const Api& gl, int width, int height) const;
    void SetOpaque(const Api& gl, bool opaque) const;
    // Replaces the stream buffer's content (program in use).
    void Upload(const Api& gl, const Vertex* vertices, size_t count) const;

private:
    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
    GLint targetSize_ = -1;
    GLint opaque_ = -1;
};

}  // namespace plat::gl
