/*
 * Keeps one list of OpenGL functions and builds from it a table of function pointers. The list is
 * a macro that takes another macro: Api expands it once to declare its members, and Api::Load
 * expands it again to look them up, so what is declared and what is loaded cannot drift apart. A
 * context has to be current when Load runs, and Load has to succeed before a member is called.
 * GlDevice::Create loads a fresh table for each context it opens.
 */
#pragma once
// The OpenGL 3.3 core entry points the device uses, loaded through SDL from
// the current context (no loader library: GLEW does not work on EGL).
#include <GL/glcorearb.h>

namespace plat::gl {

// Each row gives the pointer type from glcorearb.h and the function's name without its gl prefix.
// X(PFNGLVIEWPORTPROC, Viewport) thus becomes a member called Viewport, filled from the address of
// "glViewport". To use another GL function, add a row here and nothing else; the rows but the last
// end in a backslash. The name is looked up as a string, so a misspelt one still compiles and
// shows up as a failed Load when the program runs.
#define BW_GL_FUNCTIONS(X)                                              \
    X(PFNGLVIEWPORTPROC, Viewport)                                      \
    X(PFNGLGETSTRINGPROC, GetString)                                    \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                  \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                  \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                              \
    X(PFNGLCLEARPROC, Clear)                                            \
    X(PFNGLENABLEPROC, Enable)                                          \
    X(PFNGLDISABLEPROC, Disable)                                        \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                    \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                \
    X(PFNGLSTENCILOPPROC, StencilOp)                                    \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                    \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                          \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                            \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                  \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                            \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                            \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                  \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                  \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)                                \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                        \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                  \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                        \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)              \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)          \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                      \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                      \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                \
    X(PFNGLCREATESHADERPROC, CreateShader)                              \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                              \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                            \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                      \
    X(PFNGLDELETESHADERPROC, DeleteShader)                              \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                            \
    X(PFNGLATTACHSHADERPROC, AttachShader)                              \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                              \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                    \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                  \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                  \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                    \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                    \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                        \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                  \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                        \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                  \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                            \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                  \
    X(PFNGLBUFFERDATAPROC, BufferData)                                  \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)        \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                  \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                              \
    X(PFNGLSCISSORPROC, Scissor)

// A plain table of pointers that can be copied: GlDevice::Create fills a local one and copies it
// into the shared state once the load has succeeded. Load stops at the first name it cannot find,
// so after a failure the later members are still null and the table must not be used. The name
// handed back through missing is a string literal, which needs no freeing; on success missing is
// not written.
struct Api {
#define BW_GL_MEMBER(type, name) type name = nullptr;
    // Members start null, so calling one before Load is undefined behaviour, not a silent no-op.
    BW_GL_FUNCTIONS(BW_GL_MEMBER)
#undef BW_GL_MEMBER

    // Loads every entry point from the current context; false (with the
    // first missing name) when one is absent.
    bool Load(const char** missing);
};

}  // namespace plat::gl
