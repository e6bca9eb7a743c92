#include "platform/gl/ShaderProgram.h"

namespace plat::gl {
namespace {

constexpr int kLogSize = 512;

GLuint Compile(const Api& gl, GLenum kind, const char* source, std::string* error) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[kLogSize] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string("shader: ") + log;
    gl.DeleteShader(shader);
    return 0;
}

}  // namespace

GLuint BuildProgram(const Api& gl, const char* vertexSource, const char* fragmentSource, std::string* error) {
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertexSource, error);
    GLuint fs = vs ? Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!fs) {
        if (vs) gl.DeleteShader(vs);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[kLogSize] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    *error = std::string("shader link: ") + log;
    gl.DeleteProgram(program);
    return 0;
}

}  // namespace plat::gl
