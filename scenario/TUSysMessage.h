#pragma once
// The message window of the play screen: its picture layers and row of
// buttons, the message on screen (speaker, text, voice) handed to the text
// renderer with its markup, and the backlog of the last 100 messages with
// its screen.
#include <cstdint>
#include <string>

#include "graphics/GlyphInfo.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TUFontControl.h"
#include "scenario/TUBacklog.h"

class TUSysMessage {
public:
    static constexpr int kWindowGroup = kGroupMessageWindow;
    static constexpr uint32_t kWindowLayer = 2310;
    static constexpr uint32_t kButtonPanelLayer = 2311;
    static constexpr uint32_t kHoverLayer = 2312;
    static constexpr int kTextGroup = 0;
    // Window buttons the play stage acts on.
    enum Button : int {
        kSave = 0, kLoad = 1, kFlow = 2, kConfig = 3, kVolume = 4, kTitle = 5, kBacklog = 6,
        kAuto = 7, kSkip = 8, kHide = 9, kQuickSave = 10, kQuickLoad = 11, kReplayVoice = 12, kQuit = 14,
    };

    TUSysMessage() = default;
    virtual ~TUSysMessage() = default;
    TUSysMessage(const TUSysMessage&) = delete;
    TUSysMessage& operator=(const TUSysMessage&) = delete;

    void Init() { Clear(); }
    void Clear() { ClearBacklog(); }
    void ClearBacklog();

    // Shows a message; voice and name may be null.
    void SetMessage(const char* voice, const char* name, const char* text);
    // Draws the current text again at once, without the click-wait cursor.
    void Redraw();
    void AddBacklog(const char* voice, const char* name, const char* text) { backlog_.Add(voice, name, text); }
    const std::string& GetCurrentText() const { return current_; }

    // Kind 1 is the window without a speaker; a negative size makes the
    // window layer empty.
    void CreateWindowLayers(int kind, int size);
    void SetWindowVisible(bool visible);
    bool IsWindowVisible();
    void HoverButton(int id);
    // Gives back the hover overlay's picture and hides it.
    void DropHoverOverlay();
    void ShowModeButtonOverlay();
    void RegisterButtons(bool withChoices);
    void SetMessageMode(int mode);
    int GetMessageMode();
    // One line of choice text (group 112).
    void DrawTextLine(const char* text, float x, float y);

    // The backlog screen.
    void ShowBacklogBackground() { backlog_.ShowBackground(); }
    void OpenBacklog() { backlog_.Open(); }
    void CreateBacklogUI() { backlog_.CreateUI(); }
    void DrawBacklog(int) { backlog_.Draw(); }
    void CloseBacklog() { backlog_.Close(); }
    void PlayBacklogVoice(int entry) { backlog_.PlayVoice(entry); }
    bool HasBacklog() const { return backlog_.HasEntries(); }
    TUBacklog& Backlog() { return backlog_; }

private:
    void DrawCurrent(uint32_t mode, float x, bool cursor);
    void ShowHoverOverlay(uint32_t srcX, uint32_t srcY);
    static int PlaySubState();

    TUBacklog backlog_;
    std::string current_;
    uint16_t codes_[kMaxTextChars] = {};
    char plain_[TUFontControl::kPlainSize] = {};
    GlyphInfo infos_[kMaxTextChars];
};
