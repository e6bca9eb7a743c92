/*
 * Turns a vertex and a fragment source into a linked program. Compiling and linking share one
 * status check, which hands back either the object or 0 with the driver's log. The caller ends up
 * owning the program alone, as the shaders are released here on success and on failure.
 */
#include "platform/gl/ShaderProgram.h"

namespace plat::gl {
namespace {

constexpr int kLogSize = 512;

// The object when its status says it built; else 0, the object deleted and
// the driver's log after `what` in the error.
GLuint Checked(GLuint object, GLenum status, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog,
               PFNGLDELETESHADERPROC remove, const char* what, std::string* error) {
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return object;
    // Zeroed, so that it is still a valid empty string if the driver writes no log.
    char log[kLogSize] = {};
    getLog(object, sizeof log, nullptr, log);
    *error = what + std::string(log);
    remove(object);
    return 0;
}

GLuint Compile(const Api& gl, GLenum kind, const char* source, std::string* error) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    return Checked(shader, GL_COMPILE_STATUS, gl.GetShaderiv, gl.GetShaderInfoLog, gl.DeleteShader, "shader: ", error);
}

}  // namespace

GLuint BuildProgram(const Api& gl, const char* vertexSource, const char* fragmentSource, std::string* error) {
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertexSource, error);
    // A failed vertex shader skips this compile, so the error keeps its message.
    GLuint fs = vs ? Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!fs) {
        if (vs) gl.DeleteShader(vs);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it once the program lets go.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    return Checked(program, GL_LINK_STATUS, gl.GetProgramiv, gl.GetProgramInfoLog, gl.DeleteProgram, "shader link: ",
                   error);
}

}  // namespace plat::gl
