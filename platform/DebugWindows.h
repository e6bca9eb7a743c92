#pragma once
// The debug windows beside the game window: modeless windows built from a
// control template, each answering through a procedure of its own. Their
// keys, mouse and close box never reach the game window's queue.
//
// Who calls what:
//   plat::DebugWindowView* v = plat::DebugWins().Create(tmpl, &procedure);
//   ... place it (v->SetRect), fill it (v->SetText), v->ShowWindow(true) ...
//   every frame, after the game's present: plat::DebugWins().Draw();
//   plat::DebugWins().Destroy(v);   // at shutdown, or from OnClose
// The procedure is called only from inside Draw(), on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DebugWindowView.h"

namespace plat {

enum class DebugControlKind : uint8_t {
    Static,  // text; clicks on it reach OnClick
    Button,  // OnCommand(id) when pressed
    Edit,    // one line the user types into; GetText reads it back
    List,    // lines separated by '\n', bordered
    Group,   // a frame with its text as caption; no input
};

struct DebugControl {
    int id = 0;  // 0: a caption nobody addresses
    DebugControlKind kind = DebugControlKind::Static;
    DebugWindowRect rect;  // client pixels
    std::string text;      // CP932
    bool bordered = false;
    bool centred = false;
    // Text too wide for the control ends in "..." at a word.
    bool ellipsis = false;
    // Text too wide breaks onto further lines (a narrow button's caption
    // then reads top to bottom).
    bool multiline = false;
    bool hidden = false;   // starts hidden
};

struct DebugWindowTemplate {
    std::string caption;   // CP932
    int clientWidth = 0;
    int clientHeight = 0;
    int fontHeight = 12;   // pixels
    std::vector<DebugControl> controls;
};

class DebugWindowProc {
public:
    virtual ~DebugWindowProc() = default;
    virtual void OnCommand(int id) = 0;
    // Left button down on no button or edit field, in client pixels.
    virtual void OnClick(int x, int y) = 0;
    // The close box: the window is hidden already; it stays until Destroy.
    virtual void OnClose() = 0;
    // Statics drawn on white, asked at every redraw.
    virtual bool IsHighlighted(int /*id*/) const { return false; }
};

class DebugWindows {
public:
    virtual ~DebugWindows() = default;
    // A new window, hidden, its client area of the template's size at the
    // desktop's top left. Null when it cannot be made (no display).
    virtual DebugWindowView* Create(const DebugWindowTemplate& tmpl, DebugWindowProc* procedure) = 0;
    // Safe from inside a procedure; a view not made here is ignored.
    virtual void Destroy(DebugWindowView* window) = 0;
    // Takes the debug windows' input, calls their procedures and redraws
    // those whose content or input changed. Leaves the game's GL context
    // current.
    virtual void Draw() = 0;
};

}  // namespace plat
