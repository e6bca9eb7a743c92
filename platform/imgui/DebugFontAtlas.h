#pragma once
// The glyphs of the debug windows: the installed Japanese Gothic face at the
// pixel heights the windows ask for, every character CP932 can encode, in
// one atlas that all the windows' UI contexts share.
#include <imgui.h>

#include <map>
#include <string>

namespace plat::imgui {

class DebugFontAtlas {
public:
    ImFontAtlas* Atlas() { return &atlas_; }
    // Adds a height; true when the atlas must be built (and uploaded) again.
    bool Want(int pixelHeight);
    // Builds the atlas for every height wanted so far; false when no face
    // can be loaded (ImGui's own font is used then).
    bool Build();
    // The font of this height; ImGui's default before Build.
    ImFont* Font(int pixelHeight) const;

private:
    bool AddFace(const std::string& path, int index, int pixelHeight);

    ImFontAtlas atlas_;
    std::map<int, ImFont*> fonts_;
    ImVector<ImWchar> ranges_;
};

}  // namespace plat::imgui
