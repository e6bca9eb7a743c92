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
#include "scenario/SceOpcodeTable.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"

namespace {

constexpr uint8_t kOpWait = 0x82, kOpShowWindow = 0x88, kOpMessageMode = 0x67, kOpFontSize = 0x92;

const char* Text(const SceCall& c, size_t k) { return k < c.texts.size() ? c.texts[k] : nullptr; }
int32_t Value(const SceCall& c, size_t k) { return k < c.values.size() ? c.values[k] : 0; }

// Lines with a speaker use the window with a name field (kind 0).
void WindowStep(int kind, const char* text) {
    g_Message.CreateWindowLayers(kind, g_SceMain.GetBracketKind(text));
    g_Message.SetWindowVisible(true);
}

void Message(const SceCall& c) {
    const char* voice = nullptr;
    const char* speaker = nullptr;
    size_t textAt = 0;
    switch (c.opcode) {
    case sce::kOpVoicedMessage: voice = Text(c, 0), speaker = Text(c, 1), textAt = 2; break;
    case sce::kOpSpeakerMessage: speaker = Text(c, 0), textAt = 1; break;
    case sce::kOpVoiceMessage: voice = Text(c, 0), textAt = 1; break;
    default: break;
    }
    const char* text = Text(c, textAt);
    g_Message.SetMessage(voice, speaker, text);
    if (voice) playlink::PlayVoice(voice);
    // A block's lines follow one another in one step; its window is the one
    // already on screen.
    if (!c.inBlock) WindowStep(speaker ? 0 : 1, text);
}

void FillChoices(const SceCall& c, int count) {
    g_Message.RegisterButtons(false);
    g_Select.SetCount(count);
    for (size_t k = 1; k < c.texts.size(); ++k) g_Select.AddChoice(int(k) - 1, Text(c, k));
}

void Choices(const SceCall& c) {
    // More choices than the window holds are cut to its five.
    FillChoices(c, std::clamp(Value(c, 0), 0, TUSysSelect::kMaxChoices));
    g_Select.ShowChoices(true);
    g_Message.CreateWindowLayers(0, 0);
    g_Message.SetWindowVisible(true);
}

void CharacterSelect(const SceCall& c) {
    FillChoices(c, TUSysSelect::kCharacterSelect);
    g_Select.ShowCharacterSelect();
    g_Layers.DeleteGroup(TUSysMessage::kWindowGroup);
}

void ShowWindow(int32_t show) {
    if (show == 1) {
        g_Message.SetWindowVisible(true);
        return;
    }
    g_Message.SetWindowVisible(false);
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
}

}  // namespace

bool PerformMessageCall(const SceCall& c) {
    switch (c.opcode) {
    case kOpMessageMode:
        g_Message.SetMessageMode(Value(c, 0));
        g_Message.SetWindowVisible(true);
        return true;
    case kOpFontSize:
        g_Save.GetData()->fontSize = Value(c, 0);
        return true;
    default: break;
    }
    const bool known = c.opcode == sce::kOpVoicedMessage || c.opcode == sce::kOpSpeakerMessage ||
                       c.opcode == sce::kOpVoiceMessage || c.opcode == sce::kOpPlainMessage ||
                       c.opcode == sce::kOpSelect || c.opcode == sce::kOpCardSelect || c.opcode == kOpShowWindow ||
                       c.opcode == kOpWait;
    if (!known || c.scan) return known;
    switch (c.opcode) {
    case sce::kOpSelect: Choices(c); break;
    case sce::kOpCardSelect: CharacterSelect(c); break;
    case kOpShowWindow: ShowWindow(Value(c, 0)); break;
    case kOpWait: g_SysMain.SetWait(uint32_t(std::max(Value(c, 0), 0))); break;
    default: Message(c); break;
    }
    return true;
}
