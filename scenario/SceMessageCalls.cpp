#include "scenario/SceMessageCalls.h"

#include <algorithm>

#include "app/AppGlobals.h"
#include "graphics/GraphicsGlobals.h"
#include "scenario/ScenarioGlobals.h"
#include "app/PlayLinks.h"
#include "app/TUInputControl.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"

namespace {

// Lines with a speaker use the window with a name field (kind 0).
void WindowStep(int kind, int bracket) {
    g_Message.CreateWindowLayers(kind, bracket);
    g_Message.SetWindowVisible(true);
}

void FillChoices(const SceChoices& c, int count) {
    g_Message.RegisterButtons(false);
    g_Select.SetCount(count);
    for (size_t k = 0; k < c.texts.size(); ++k) g_Select.AddChoice(int(k), c.texts[k]);
}

void Choices(const SceChoices& c) {
    // More choices than the window holds are cut to its five.
    FillChoices(c, std::clamp(static_cast<int>(c.texts.size()), 0, TUSysSelect::kMaxChoices));
    g_Select.ShowChoices(true);
    g_Message.CreateWindowLayers(0, 0);
    g_Message.SetWindowVisible(true);
}

void CharacterSelect(const SceChoices& c) {
    FillChoices(c, TUSysSelect::kCharacterSelect);
    g_Select.ShowCharacterSelect();
    g_Layers.DeleteGroup(TUSysMessage::kWindowGroup);
}

}  // namespace

namespace sce {

void ShowMessage(const SceMessage& m) {
    if (m.at.scan) return;
    // Each line of a block replaces the one before it.
    if (m.inBlock) {
        g_Font.ClearText(TUSysMessage::kTextGroup);
        g_Font.ClearText(TUFontControl::kRubyGroup);
    }
    g_Message.SetMessage(m.voice, m.speaker, m.text);
    if (m.voice) playlink::PlayVoice(m.voice);
    // A block's lines follow one another in one step; its window is the one
    // already on screen.
    if (!m.inBlock) WindowStep(m.speaker ? 0 : 1, m.bracket);
}

void ShowChoices(const SceChoices& c) {
    if (c.at.scan) return;
    if (c.card) {
        CharacterSelect(c);
    } else {
        Choices(c);
    }
}

void SetMessageMode(const SceNumber& n) {
    g_Message.SetMessageMode(n.value);
    g_Message.SetWindowVisible(true);
}

void ShowWindow(const SceNumber& n) {
    if (n.at.scan) return;
    if (n.value == 1) {
        g_Message.SetWindowVisible(true);
        return;
    }
    g_Message.SetWindowVisible(false);
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
}

void SetFontSize(const SceNumber& n) { g_Save.GetData()->fontSize = n.value; }

void StartWait(const SceNumber& n) {
    if (!n.at.scan) g_SysMain.SetWait(uint32_t(std::max(n.value, 0)));
}

}  // namespace sce
