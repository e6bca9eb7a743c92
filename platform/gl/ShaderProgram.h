#pragma once
// Compiling and linking one vertex and fragment shader pair.
#include <string>

#include "platform/gl/GlApi.h"

namespace plat::gl {

// The linked program, or 0 with the compiler's or linker's message.
GLuint BuildProgram(const Api& gl, const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace plat::gl
