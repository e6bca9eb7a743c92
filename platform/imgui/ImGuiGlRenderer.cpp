/*
 * Clears a debug window and draws ImGui's finished draw lists into it through OpenGL. Init must
 * succeed first, since ready_ gates both UploadAtlas and Render. UploadAtlas then turns the font
 * atlas into a texture and stores its id in the atlas, from where the draw commands bring it back
 * to DrawList. Render clears, sets the GL state once and streams each list through the one vertex
 * array and its two buffers.
 */
#include "platform/imgui/ImGuiGlRenderer.h"

#include <cstddef>
#include <string>

#include "platform/gl/ShaderProgram.h"

namespace plat::imgui {
namespace {

// Positions arrive in pixels from the top left corner; scale and the offset turn them into clip
// space, where y points up.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 scale;
out vec2 fragUv;
out vec4 fragColour;
void main() {
    fragUv = uv;
    fragColour = colour;
    gl_Position = vec4(position * scale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

// The atlas holds coverage only; the white pixel for fills has full cover.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 fragUv;
in vec4 fragColour;
uniform sampler2D glyphs;
out vec4 result;
void main() {
    result = vec4(fragColour.rgb, fragColour.a * texture(glyphs, fragUv).r);
}
)";

// One byte of a packed colour as 0 to 1: a channel of 240 gives about 0.94.
float Channel(ImU32 colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; }

}  // namespace

// Sets ready_ only at the very end, so after a failure the other public methods return without
// touching GL.
bool ImGuiGlRenderer::Init() {
    const char* missing = nullptr;
    if (!api_.Load(&missing) || !MakeProgram()) return false;
    api_.GenVertexArrays(1, &vao_);
    api_.GenBuffers(1, &vertices_);
    api_.GenBuffers(1, &indices_);
    api_.BindVertexArray(vao_);
    api_.BindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The vertex array remembers this index buffer binding, and each VertexAttribPointer call
    // below captures the vertex buffer bound at that moment, so both binds must come first.
    api_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    constexpr GLsizei stride = sizeof(ImDrawVert);
    api_.EnableVertexAttribArray(0);
    api_.EnableVertexAttribArray(1);
    api_.EnableVertexAttribArray(2);
    api_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    api_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // GL_TRUE scales the four colour bytes from 0..255 to 0..1 for the shader's vec4.
    api_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    api_.BindVertexArray(0);
    ready_ = true;
    return true;
}

bool ImGuiGlRenderer::MakeProgram() {
    std::string error;
    program_ = gl::BuildProgram(api_, kVertexShader, kFragmentShader, &error);
    if (!program_) return false;
    scaleAt_ = api_.GetUniformLocation(program_, "scale");
    textureAt_ = api_.GetUniformLocation(program_, "glyphs");
    return true;
}

// May be called again: the texture name is made once and its storage is replaced, so the id in the
// atlas stays the same.
void ImGuiGlRenderer::UploadAtlas(ImFontAtlas* atlas) {
    if (!ready_) return;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas->GetTexDataAsAlpha8(&pixels, &width, &height);
    if (!fontTexture_) api_.GenTextures(1, &fontTexture_);
    api_.BindTexture(GL_TEXTURE_2D, fontTexture_);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and could not be sampled.
    api_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are tightly packed at one byte a pixel. With GL's default alignment of 4, a width of
    // 510 would be read as 512 bytes a row and skew the glyphs.
    api_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    // The pixels live on in the texture only.
    atlas->ClearTexData();
}

void ImGuiGlRenderer::SetState(int width, int height) {
    api_.Viewport(0, 0, width, height);
    api_.Enable(GL_BLEND);
    api_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    api_.Disable(GL_DEPTH_TEST);
    api_.Disable(GL_STENCIL_TEST);
    api_.Disable(GL_CULL_FACE);
    api_.Enable(GL_SCISSOR_TEST);
    api_.UseProgram(program_);
    // At a width of 800, x = 400 becomes 400 * 2/800 - 1 = 0, the centre. The negative y factor
    // puts pixel row 0 at +1, the top. Render has already refused zero sizes, which would divide
    // by zero here.
    api_.Uniform2f(scaleAt_, 2.0f / static_cast<float>(width), -2.0f / static_cast<float>(height));
    api_.Uniform1i(textureAt_, 0);
    api_.ActiveTexture(GL_TEXTURE0);
    api_.BindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, and DrawList's BufferData writes
    // to whatever is bound.
    api_.BindBuffer(GL_ARRAY_BUFFER, vertices_);
    api_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
}

void ImGuiGlRenderer::Render(const ImDrawData* data, int width, int height, ImU32 clear) {
    if (!ready_ || width <= 0 || height <= 0) return;
    // glClear obeys the scissor test, so a leftover rectangle would keep part of the window
    // uncleared.
    api_.Disable(GL_SCISSOR_TEST);
    api_.Viewport(0, 0, width, height);
    api_.ClearColor(Channel(clear, IM_COL32_R_SHIFT), Channel(clear, IM_COL32_G_SHIFT),
                    Channel(clear, IM_COL32_B_SHIFT), 1.0f);
    api_.Clear(GL_COLOR_BUFFER_BIT);
    // Null data still gives a cleared window.
    if (!data) return;
    SetState(width, height);
    for (int i = 0; i < data->CmdListsCount; ++i) DrawList(data->CmdLists[i], height);
    api_.Disable(GL_SCISSOR_TEST);
    api_.BindVertexArray(0);
}

void ImGuiGlRenderer::DrawList(const ImDrawList* list, int height) {
    api_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                    list->VtxBuffer.Data, GL_STREAM_DRAW);
    api_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                    list->IdxBuffer.Data, GL_STREAM_DRAW);
    constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
        // Commands that carry a callback are skipped, and the callback is not called.
        if (cmd.UserCallback || cmd.ElemCount == 0) continue;
        const ImVec4& r = cmd.ClipRect;
        if (r.z <= r.x || r.w <= r.y) continue;
        // ImGui measures the clip rectangle from the top, GL from the bottom: in a window 600
        // high, a clip from y 100 to 150 becomes a scissor at y 450, 50 high.
        api_.Scissor(static_cast<GLint>(r.x), static_cast<GLint>(static_cast<float>(height) - r.w),
                     static_cast<GLsizei>(r.z - r.x), static_cast<GLsizei>(r.w - r.y));
        api_.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
        // With an index buffer bound, the pointer argument is a byte offset into it, hence the
        // multiplication by the index size.
        api_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                          reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
    }
}

}  // namespace plat::imgui
