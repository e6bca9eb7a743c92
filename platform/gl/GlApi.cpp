/*
 * Fills the Api table by asking SDL for each listed name, stopping at the first that is absent.
 */
#include "platform/gl/GlApi.h"

#include <SDL.h>

namespace plat::gl {

// The GL context must be current before this is called.
bool Api::Load(const char** missing) {
#define BW_GL_LOAD(type, name)                                              \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));      \
    if (!name) {                                                           \
        *missing = "gl" #name;                                             \
        return false;                                                      \
    }
    BW_GL_FUNCTIONS(BW_GL_LOAD)
#undef BW_GL_LOAD
    return true;
}

}  // namespace plat::gl
