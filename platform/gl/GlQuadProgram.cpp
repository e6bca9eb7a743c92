/*
 * Builds the one shader pair and feeds it quads through a single vertex array and stream buffer.
 * Create runs first and sets what stays fixed: the sampler's texture unit and the vertex layout.
 * Use then binds all three objects; SetTargetSize, SetOpaque and Upload bind nothing themselves
 * and act on whatever is current.
 */
#include "platform/gl/GlQuadProgram.h"

#include <cstddef>

#include "platform/gl/ShaderProgram.h"

namespace plat::gl {
namespace {

// Pixel centres: the engine places a pixel's centre at integer + 0 after its
// -0.5 shift; GL puts it at integer + 0.5. Row 0 of every target is the top.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec2 texcoord;
uniform vec2 targetSize;
out vec4 colour;
out vec2 uv;
void main() {
    vec2 p = (position.xy + 0.5) / targetSize * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
    colour = diffuse;
    uv = texcoord;
}
)";

// Alpha below half of 1/255 would round to 0 in an 8-bit target, so the fragment is discarded,
// which also leaves the stencil unwritten there: 0.4/255 goes, 1/255 stays.
const char* kFragmentSource = R"(#version 330 core
uniform sampler2D picture;
uniform bool opaque;
in vec4 colour;
in vec2 uv;
out vec4 result;
void main() {
    vec4 c = texture(picture, uv) * colour;
    if (opaque) {
        result = vec4(c.rgb, 1.0);
        return;
    }
    if (c.a * 255.0 < 0.5) discard;
    result = c;
}
)";

}  // namespace

bool GlQuadProgram::Create(const Api& gl, std::string* error) {
    program_ = BuildProgram(gl, kVertexSource, kFragmentSource, error);
    if (!program_) return false;
    targetSize_ = gl.GetUniformLocation(program_, "targetSize");
    opaque_ = gl.GetUniformLocation(program_, "opaque");
    gl.UseProgram(program_);
    // glUniform acts on the program in use, so UseProgram has to come first.
    gl.Uniform1i(gl.GetUniformLocation(program_, "picture"), 0);

    gl.GenVertexArrays(1, &vertexArray_);
    gl.BindVertexArray(vertexArray_);
    gl.GenBuffers(1, &buffer_);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = GLsizei(sizeof(Vertex));
    // Each pointer call records the currently bound buffer in the vertex array, so both are bound
    // beforehand.
    gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    // 0xAARRGGBB in memory is B, G, R, A.
    gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<void*>(offsetof(Vertex, diffuse)));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    for (GLuint i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
    return true;
}

void GlQuadProgram::Destroy(const Api& gl) {
    if (buffer_) gl.DeleteBuffers(1, &buffer_);
    if (vertexArray_) gl.DeleteVertexArrays(1, &vertexArray_);
    if (program_) gl.DeleteProgram(program_);
    // Zeroed names make a second Destroy do nothing.
    buffer_ = vertexArray_ = program_ = 0;
}

void GlQuadProgram::Use(const Api& gl, int targetWidth, int targetHeight) const {
    gl.UseProgram(program_);
    gl.BindVertexArray(vertexArray_);
    // Binding the vertex array does not restore this binding, which Upload writes through.
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    SetTargetSize(gl, targetWidth, targetHeight);
}

void GlQuadProgram::SetTargetSize(const Api& gl, int width, int height) const {
    // The vertex shader divides by this: at width 640, x = -0.5 lands on -1 and 639.5 on 1.
    gl.Uniform2f(targetSize_, float(width), float(height));
}

void GlQuadProgram::SetOpaque(const Api& gl, bool opaque) const { gl.Uniform1i(opaque_, opaque ? 1 : 0); }

void GlQuadProgram::Upload(const Api& gl, const Vertex* vertices, size_t count) const {
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
}

}  // namespace plat::gl
