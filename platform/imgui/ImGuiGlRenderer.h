#pragma once
// Draws ImGui's draw lists with our own GL 3.3 entry points (ImGui's own GL
// backend brings a loader that does not work on EGL). One renderer serves
// every debug window: they share one GL context and one font texture.
// Every call needs that context current; what it makes goes with the
// context.
#include <imgui.h>

#include "platform/gl/GlApi.h"

namespace plat::imgui {

class ImGuiGlRenderer {
public:
    // Loads the entry points and makes the program; false when the context
    // cannot (nothing is drawn then).
    bool Init();
    // The atlas's alpha as the font texture; its id goes into the atlas.
    void UploadAtlas(ImFontAtlas* atlas);
    // Clears to the colour and draws the lists into a drawable of this size.
    void Render(const ImDrawData* data, int width, int height, ImU32 clear);

private:
    bool MakeProgram();
    void SetState(int width, int height);
    void DrawList(const ImDrawList* list, int height);

    gl::Api api_;
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLuint fontTexture_ = 0;
    GLint scaleAt_ = -1;
    GLint textureAt_ = -1;
    bool ready_ = false;
};

}  // namespace plat::imgui
