/*
 * Draws a window's controls at the fixed rectangles of its template and collects the user's input,
 * in an ImGui context of its own. The input methods store state in that context between frames;
 * Frame then draws the shown controls and appends the resulting commands and clicks to `out`,
 * after which DrawData returns the picture. Methods called from outside that touch ImGui make the
 * context current first and leave it so. Text comes in and goes out as CP932 but is drawn and
 * edited as UTF-8.
 */
#include "platform/imgui/DebugWindowUi.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/TextCodec.h"
#include "platform/imgui/DebugTextLayout.h"

namespace plat::imgui {
namespace {

constexpr ImU32 kInk = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kFrame = IM_COL32(160, 160, 160, 255);
constexpr ImU32 kEditFrame = IM_COL32(122, 122, 122, 255);
constexpr ImU32 kButtonFace = IM_COL32(225, 225, 225, 255);
constexpr ImU32 kButtonEdge = IM_COL32(173, 173, 173, 255);
constexpr ImU32 kHotFace = IM_COL32(229, 241, 251, 255);
constexpr ImU32 kHotEdge = IM_COL32(0, 120, 215, 255);
constexpr ImU32 kPressedFace = IM_COL32(204, 228, 247, 255);
// Kept free on the left and right of a text, so fitting takes it off the width twice.
constexpr float kTextPad = 2.0f;
constexpr float kGroupCaptionInset = 6.0f;
// How long a frame is at least, for ImGui's timers.
constexpr float kMinFrameSeconds = 0.001f;

// Frame stretches this one ImGui window over the whole display, so nothing about it may be moved,
// resized, scrolled or remembered.
constexpr ImGuiWindowFlags kClientFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoScrollWithMouse |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;

void CopyToEdit(const std::string& utf8, std::array<char, 256>* edit) {
    size_t n = 0;
    while (n < utf8.size()) {
        const size_t len = Utf8CharLength(std::string_view(utf8).substr(n));
        // The buffer of 256 must also hold the terminator. At 253 bytes a three-byte character
        // would make 256, so the text ends at 253 instead of inside the character.
        if (n + len >= edit->size()) break;
        n += len;
    }
    std::memcpy(edit->data(), utf8.data(), n);
    (*edit)[n] = '\0';
}

void SetStyle(ImGuiStyle* style) {
    style->WindowPadding = ImVec2(0, 0);
    style->WindowBorderSize = 0;
    style->WindowRounding = 0;
    style->FrameRounding = 0;
    style->FrameBorderSize = 1;
    ImVec4* c = style->Colors;
    c[ImGuiCol_WindowBg] = ImGui::ColorConvertU32ToFloat4(DebugWindowUi::kBackground);
    c[ImGuiCol_Text] = ImGui::ColorConvertU32ToFloat4(kInk);
    // One colour for all three states, so that a field does not change when hovered or active.
    c[ImGuiCol_FrameBg] = c[ImGuiCol_FrameBgHovered] = c[ImGuiCol_FrameBgActive] =
        ImGui::ColorConvertU32ToFloat4(kWhite);
    c[ImGuiCol_Border] = ImGui::ColorConvertU32ToFloat4(kEditFrame);
    c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_TextSelectedBg] = ImVec4(0.0f, 0.47f, 0.84f, 0.35f);
}

}  // namespace

DebugWindowUi::DebugWindowUi(const DebugWindowTemplate& tmpl, DebugFontAtlas* fonts)
    : fonts_(fonts), fontHeight_(tmpl.fontHeight) {
    // Another window's context may be current; it is put back below, so that creating this window
    // does not divert calls meant for that one.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext(fonts->Atlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigInputTextCursorBlink = false;  // a blinking caret would need frames
    // Each ImGui key maps to itself, so Key can index KeysDown by ImGuiKey value.
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
    SetStyle(&ImGui::GetStyle());
    ImGui::SetCurrentContext(previous);
    for (const DebugControl& d : tmpl.controls) {
        Control c;
        c.def = d;
        c.shown = !d.hidden;
        c.utf8 = Utf8FromCp932(d.text);
        if (d.kind == DebugControlKind::Edit) {
            CopyToEdit(c.utf8, &c.edit);
            hasEdit_ = true;
        }
        controls_.push_back(std::move(c));
    }
}

// The atlas was handed in from outside, so the context does not own it and leaves it alive for the
// other windows.
DebugWindowUi::~DebugWindowUi() { ImGui::DestroyContext(context_); }

void DebugWindowUi::Use() const { ImGui::SetCurrentContext(context_); }

DebugWindowUi::Control* DebugWindowUi::Find(int id) {
    // Controls with id 0 cannot be addressed. Among equal ids the first in template order is
    // found.
    if (id == 0) return nullptr;
    auto it = std::find_if(controls_.begin(), controls_.end(), [id](const Control& c) { return c.def.id == id; });
    return it == controls_.end() ? nullptr : &*it;
}

const DebugWindowUi::Control* DebugWindowUi::Find(int id) const {
    return const_cast<DebugWindowUi*>(this)->Find(id);
}

// False when the id is unknown or a control other than an edit already has this text. An edit is
// set even then, because the user may have typed since and def.text does not follow the typing.
bool DebugWindowUi::SetText(int id, const std::string& textCp932) {
    Control* c = Find(id);
    if (!c) return false;
    // The scenario window sets all its rows at every step of the script.
    if (c->def.kind != DebugControlKind::Edit && c->def.text == textCp932) return false;
    c->def.text = textCp932;
    c->utf8 = Utf8FromCp932(textCp932);
    // An empty list makes DrawLines fit the new text at its next call.
    c->lines.clear();
    if (c->def.kind == DebugControlKind::Edit) {
        CopyToEdit(c->utf8, &c->edit);
        c->reload = true;
    }
    return true;
}

std::string DebugWindowUi::GetText(int id) const {
    const Control* c = Find(id);
    if (!c) return {};
    // ImGui writes typing straight into the edit buffer, so that is where the current text is.
    return c->def.kind == DebugControlKind::Edit ? Cp932FromUtf8(c->edit.data()) : c->def.text;
}

bool DebugWindowUi::ShowControl(int id, bool shown) {
    Control* c = Find(id);
    if (!c || c->shown == shown) return false;
    c->shown = shown;
    return true;
}

void DebugWindowUi::FocusEdit(int id) {
    const Control* c = Find(id);
    // Only noted here, since ImGui can move the focus only while a frame is being built; DrawEdit
    // carries it out. A request for a hidden edit waits until it is shown, and a newer request
    // replaces it.
    if (c && c->def.kind == DebugControlKind::Edit) focusRequest_ = id;
}

void DebugWindowUi::UseClipboard(GetClipboard get, SetClipboard set, void* user) {
    Use();
    ImGuiIO& io = ImGui::GetIO();
    io.GetClipboardTextFn = get;
    io.SetClipboardTextFn = set;
    io.ClipboardUserData = user;
}

void DebugWindowUi::MouseMove(float x, float y) {
    Use();
    ImGui::GetIO().MousePos = ImVec2(x, y);
}

void DebugWindowUi::MouseLeave() {
    Use();
    // ImGui's mark for no mouse: nothing is hovered, and Frame reports no click.
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

void DebugWindowUi::MouseButton(int button, bool down) {
    if (button < 0 || button >= IM_ARRAYSIZE(ImGuiIO::MouseDown)) return;
    Use();
    ImGui::GetIO().MouseDown[button] = down;
}

void DebugWindowUi::Wheel(float notches) {
    Use();
    // Added up, as several turns may arrive before the next frame; ImGui resets the sum at the end
    // of each frame.
    ImGui::GetIO().MouseWheel += notches;
}

void DebugWindowUi::Key(int imguiKey, bool down) {
    if (imguiKey < 0 || imguiKey >= ImGuiKey_COUNT) return;
    Use();
    ImGui::GetIO().KeysDown[imguiKey] = down;
}

void DebugWindowUi::Modifiers(bool ctrl, bool shift, bool alt) {
    Use();
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = ctrl;
    io.KeyShift = shift;
    io.KeyAlt = alt;
}

void DebugWindowUi::Text(const char* utf8) {
    Use();
    ImGui::GetIO().AddInputCharactersUTF8(utf8);
}

void DebugWindowUi::Focus(bool focused) {
    Use();
    ImGui::GetIO().AddFocusEvent(focused);
}

void DebugWindowUi::Frame(int width, int height, float seconds, const DebugWindowProc* procedure,
                          std::vector<Action>* out) {
    Use();
    ImGuiIO& io = ImGui::GetIO();
    // A window shrunk to nothing still gets a display of one pixel.
    io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    // ImGui asserts that time has passed since the last frame, and two frames may fall within one
    // clock tick.
    io.DeltaTime = std::max(seconds, kMinFrameSeconds);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("client", nullptr, kClientFlags);
    // Looked up anew in each frame, since rebuilding the atlas replaces its fonts and an old
    // pointer would dangle.
    ImGui::PushFont(fonts_->Font(fontHeight_));
    // Without repeat, so holding the key down gives one command.
    if (ImGui::IsKeyPressed(ImGuiKey_Escape, false)) out->push_back({Action::Kind::Command, kCancelId});
    // Template order is also painting order: a later control covers an earlier one where they
    // overlap.
    for (Control& c : controls_) {
        if (c.shown) DrawControl(c, procedure, out);
    }
    // Must follow the controls, which tell ImGui whether the mouse is over an item. Only buttons
    // and edits are items; statics, lists and groups are just painted, so a click on them counts
    // as one on the window.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !ImGui::IsAnyItemHovered() &&
        ImGui::IsMousePosValid()) {
        out->push_back({Action::Kind::Click, 0, static_cast<int>(io.MousePos.x), static_cast<int>(io.MousePos.y)});
    }
    ImGui::PopFont();
    ImGui::End();
    ImGui::Render();
}

ImDrawData* DebugWindowUi::DrawData() {
    Use();
    // Belongs to the context and holds until its next Frame.
    return ImGui::GetDrawData();
}

void DebugWindowUi::DrawControl(Control& c, const DebugWindowProc* procedure, std::vector<Action>* out) {
    switch (c.def.kind) {
        case DebugControlKind::Static:
            // Asked again in each frame, so the highlight follows the procedure's state. Statics
            // without an id are never highlighted, nor is any when there is no procedure.
            DrawStatic(c, procedure && c.def.id != 0 && procedure->IsHighlighted(c.def.id));
            break;
        case DebugControlKind::Button: DrawButton(c, out); break;
        case DebugControlKind::Edit: DrawEdit(c); break;
        case DebugControlKind::List: {
            const DebugWindowRect& r = c.def.rect;
            ImDrawList* dl = ImGui::GetWindowDrawList();
            const ImVec2 p0(static_cast<float>(r.x), static_cast<float>(r.y));
            const ImVec2 p1(p0.x + static_cast<float>(r.width), p0.y + static_cast<float>(r.height));
            dl->AddRectFilled(p0, p1, kWhite);
            dl->AddRect(p0, p1, kEditFrame);
            // The list is plain text from the top left corner, with no selection or scrolling;
            // rows beyond the box are clipped.
            DrawLines(c, p0, ImVec2(p1.x - p0.x, p1.y - p0.y), false, false);
            break;
        }
        case DebugControlKind::Group: DrawGroup(c); break;
    }
}

void DebugWindowUi::DrawStatic(Control& c, bool highlighted) {
    const DebugWindowRect& r = c.def.rect;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 p0(static_cast<float>(r.x), static_cast<float>(r.y));
    const ImVec2 p1(p0.x + static_cast<float>(r.width), p0.y + static_cast<float>(r.height));
    // The fill goes first, or it would cover the frame and the text.
    if (highlighted) dl->AddRectFilled(p0, p1, kWhite);
    if (c.def.bordered) dl->AddRect(p0, p1, kFrame);
    DrawLines(c, p0, ImVec2(p1.x - p0.x, p1.y - p0.y), c.def.centred, c.def.bordered);
}

void DebugWindowUi::DrawButton(Control& c, std::vector<Action>* out) {
    const DebugWindowRect& r = c.def.rect;
    const ImVec2 p0(static_cast<float>(r.x), static_cast<float>(r.y));
    // ImGui asserts on an invisible button without size, so each side is at least one pixel.
    const ImVec2 size(static_cast<float>(std::max(r.width, 1)), static_cast<float>(std::max(r.height, 1)));
    ImGui::SetCursorScreenPos(p0);
    // Every button has the same label, so the control's address tells them apart. It stays the
    // same between press and release because controls_ does not grow after the constructor.
    ImGui::PushID(&c);
    // Reports the click when the mouse is released over the button. The queries below refer to
    // this item, so no other may come between.
    if (ImGui::InvisibleButton("button", size)) out->push_back({Action::Kind::Command, c.def.id});
    const bool active = ImGui::IsItemActive();
    const bool hot = ImGui::IsItemHovered();
    ImGui::PopID();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 p1(p0.x + size.x, p0.y + size.y);
    // Painted after the item, whose state picks the colours; pressed wins over hovered.
    dl->AddRectFilled(p0, p1, active ? kPressedFace : hot ? kHotFace : kButtonFace);
    dl->AddRect(p0, p1, active || hot ? kHotEdge : kButtonEdge);
    DrawLines(c, p0, size, true, true);
}

void DebugWindowUi::DrawEdit(Control& c) {
    const DebugWindowRect& r = c.def.rect;
    ImGui::SetCursorScreenPos(ImVec2(static_cast<float>(r.x), static_cast<float>(r.y)));
    ImGui::PushID(&c);
    // ImGui makes a field as high as its font plus twice this padding: for a height of 23 and a
    // font of 13 it is 5. A box lower than the font gets 0 and the field sticks out of it.
    const float padY = std::max(0.0f, (static_cast<float>(r.height) - ImGui::GetFontSize()) / 2);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(kTextPad, padY));
    ImGui::SetNextItemWidth(static_cast<float>(r.width));
    // The text changed under an active field: ImGui keeps its own copy then.
    if (c.reload && ImGui::GetActiveID() == ImGui::GetID("##edit")) ImGui::ClearActiveID();
    // Reset for an inactive field too, which shows the buffer as it is.
    c.reload = false;
    if (focusRequest_ == c.def.id) {
        // Applies to the next widget, so it must come right before the InputText.
        ImGui::SetKeyboardFocusHere();
        focusRequest_ = 0;
    }
    ImGui::InputText("##edit", c.edit.data(), c.edit.size(), ImGuiInputTextFlags_AutoSelectAll);
    ImGui::PopStyleVar();
    ImGui::PopID();
}

void DebugWindowUi::DrawGroup(Control& c) {
    const DebugWindowRect& r = c.def.rect;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float half = ImGui::GetFontSize() / 2;
    const ImVec2 p0(static_cast<float>(r.x), static_cast<float>(r.y));
    // The top edge runs through the middle of the caption: with a font of 12 and y at 10 it lies
    // at 16, while the caption spans 10 to 22.
    dl->AddRect(ImVec2(p0.x, p0.y + half), ImVec2(p0.x + static_cast<float>(r.width), p0.y + static_cast<float>(r.height)),
                kFrame);
    if (c.utf8.empty()) return;
    const ImVec2 at(p0.x + kGroupCaptionInset, p0.y);
    const ImVec2 text = ImGui::CalcTextSize(c.utf8.c_str());
    // Painted in the window's own colour to break the frame line behind the caption, with a pad on
    // either side.
    dl->AddRectFilled(at, ImVec2(at.x + text.x + 2 * kTextPad, at.y + text.y), kBackground);
    dl->AddText(ImVec2(at.x + kTextPad, at.y), kInk, c.utf8.c_str());
}

void DebugWindowUi::DrawLines(Control& c, ImVec2 at, ImVec2 size, bool centreX, bool centreY) {
    ImFont* font = ImGui::GetFont();
    const float fontSize = ImGui::GetFontSize();
    const float room = std::max(0.0f, size.x - 2 * kTextPad);
    // Fitting measures character by character, so the result is kept until SetText clears it.
    // FitLines returns at least one line even for empty text, so an empty list can only mean not
    // fitted yet.
    if (c.lines.empty()) {
        // Wrapping wins when a control asks for both.
        const Overflow overflow = c.def.multiline ? Overflow::Wrap
                                  : c.def.ellipsis ? Overflow::Ellipsis
                                                   : Overflow::Clip;
        c.lines = FitLines(c.utf8, room, overflow, [font, fontSize](std::string_view s) {
            return font->CalcTextSizeA(fontSize, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
        });
    }
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Cuts what fitting leaves too large: whole lines under Clip, and wrapped lines below the
    // bottom edge.
    dl->PushClipRect(at, ImVec2(at.x + size.x, at.y + size.y), true);
    const float total = fontSize * static_cast<float>(c.lines.size());
    // Three lines of 12 in a height of 60 make 36 and start 12 down. Text higher than the control
    // starts at its top, so the first lines stay visible.
    float y = centreY ? at.y + std::max(0.0f, (size.y - total) / 2) : at.y;
    for (const std::string& line : c.lines) {
        const char* b = line.data();
        const char* e = b + line.size();
        float x = at.x + kTextPad;
        if (centreX) x = at.x + std::max(kTextPad, (size.x - font->CalcTextSizeA(fontSize, FLT_MAX, 0, b, e).x) / 2);
        // Whole pixels keep the glyphs sharp, where a centred line could start on a half.
        dl->AddText(font, fontSize, ImVec2(std::floor(x), std::floor(y)), kInk, b, e);
        y += fontSize;
    }
    dl->PopClipRect();
}

}  // namespace plat::imgui
