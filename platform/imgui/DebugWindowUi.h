#pragma once
// One debug window's controls drawn with Dear ImGui: its own UI context over
// the shared font atlas, the controls' texts and shown states, and the input
// the window received, turned into frames. Knows nothing of SDL or GL.
#include <imgui.h>

#include <array>
#include <string>
#include <vector>

#include "platform/DebugWindows.h"
#include "platform/imgui/DebugFontAtlas.h"

namespace plat::imgui {

class DebugWindowUi {
public:
    // What the user did during a frame.
    struct Action {
        enum class Kind { Command, Click } kind = Kind::Command;
        int id = 0;
        int x = 0;
        int y = 0;
    };
    static constexpr ImU32 kBackground = IM_COL32(240, 240, 240, 255);
    // Escape in a dialog is its cancel button.
    static constexpr int kCancelId = 2;

    DebugWindowUi(const DebugWindowTemplate& tmpl, DebugFontAtlas* fonts);
    ~DebugWindowUi();
    DebugWindowUi(const DebugWindowUi&) = delete;
    DebugWindowUi& operator=(const DebugWindowUi&) = delete;

    // False when nothing changed (no redraw needed).
    bool SetText(int id, const std::string& textCp932);
    std::string GetText(int id) const;
    bool ShowControl(int id, bool shown);
    void FocusEdit(int id);
    bool HasEdit() const { return hasEdit_; }

    // The system's clipboard for the edit fields' copy and paste; without
    // it they share one of ImGui's own.
    using GetClipboard = const char* (*)(void* user);
    using SetClipboard = void (*)(void* user, const char* utf8);
    void UseClipboard(GetClipboard get, SetClipboard set, void* user);

    // Input, between frames. Keys are ImGuiKey_ values.
    void MouseMove(float x, float y);
    void MouseLeave();
    void MouseButton(int button, bool down);
    void Wheel(float notches);
    void Key(int imguiKey, bool down);
    void Modifiers(bool ctrl, bool shift, bool alt);
    void Text(const char* utf8);
    void Focus(bool focused);

    // One frame over the input given so far; appends what the user did.
    void Frame(int width, int height, float seconds, const DebugWindowProc* procedure, std::vector<Action>* out);
    // The last frame's drawing.
    ImDrawData* DrawData();

private:
    struct Control {
        DebugControl def;
        std::string utf8;
        std::vector<std::string> lines;  // fitted to the width; empty: redo
        bool shown = true;
        bool reload = false;             // an edit's text was set from outside
        std::array<char, 256> edit{};
    };

    Control* Find(int id);
    const Control* Find(int id) const;
    void Use() const;
    void DrawControl(Control& c, const DebugWindowProc* procedure, std::vector<Action>* out);
    void DrawStatic(Control& c, bool highlighted);
    void DrawButton(Control& c, std::vector<Action>* out);
    void DrawEdit(Control& c);
    void DrawGroup(Control& c);
    void DrawLines(Control& c, ImVec2 at, ImVec2 size, bool centreX, bool centreY);

    ImGuiContext* context_ = nullptr;
    DebugFontAtlas* fonts_;
    int fontHeight_;
    std::vector<Control> controls_;
    int focusRequest_ = 0;
    bool hasEdit_ = false;
};

}  // namespace plat::imgui
