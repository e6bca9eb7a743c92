/*
 * Runs the game frame by frame and moves it from stage to stage. Each frame lets the current stage
 * work, then advances and draws the layers, and then looks whether the black cover has finished
 * fading in. ChangeStage stores the target and the from code and either switches at once or starts
 * that cover; the switch itself leaves the old screen, enters the new one and then makes it
 * current. Leaving can redirect the target to the play stage when a pending save slot is restored,
 * so it must come before entering.
 */
#include "app/TUSysMain.h"

#include <initializer_list>

#include "app/Globals.h"
#include "graphics/PictureLayer.h"
#include "app/PlayLinks.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"
#include "foundation/DataPaths.h"
#include "foundation/GString.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "media/GDShow.h"
#include "platform/Platform.h"
#include "scenario/PlaySubState.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"
#include "screens/StageTable.h"
#include "screens/TUStagePlay.h"

namespace {

constexpr uint32_t kFadeMs = 200;
constexpr char kThumbnailWorkFile[] = "pSaveThumbChange.png";
// From codes 7-12 come from the save or load screen itself.
constexpr int kLastSaveLoadFrom = 12;

void DeleteGroups(std::initializer_list<int> groups) {
    for (int g : groups) g_Layers.DeleteGroup(g);
}

void ClearTexts(int first, int last) {
    for (int t = first; t <= last; ++t) g_Font.ClearText(t);
}

// The message window's redraw once the screen over it goes.
void RedrawMessageWindow() { g_Message.Redraw(); }

}  // namespace

TUSysMain::TUSysMain() = default;

TUSysMain::~TUSysMain() { DeleteStages(); }

std::string TUSysMain::FolderOf(const std::string& path) {
    // Scan whole characters: a CP932 trail byte may be 0x5C.
    size_t cut = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (GString::IsLeadByte(c) && i + 1 < path.size()) {
            ++i;
        } else if (c == '\\' || c == '/') {
            cut = i;
        }
    }
    // The separator stays on: D:\game\a.exe gives D:\game\, and a bare file name gives an empty
    // folder.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool TUSysMain::Init(const char* commandLine) {
    screenWidth_ = 1024;
    screenHeight_ = 768;
    commandLine_ = commandLine ? commandLine : "";
    // Set before the stages are created, so that a stage's Init can already build paths from it.
    dataFolder_ = FolderOf(plat::Host().ModuleFileName());
    for (int id = 0; id < kStageCount; ++id) {
        stages_[id] = CreateStage(id);
        if (stages_[id]) stages_[id]->Init();
    }
    stage_ = kStageLogo;
    return true;
}

void TUSysMain::DeleteStages() {
    commandLine_.clear();
    for (auto& s : stages_) s.reset();
}

TUStage* TUSysMain::GetStageObject(int id) {
    if (id < 0 || id >= kStageCount) return nullptr;
    return stages_[id].get();
}

std::unique_ptr<TUStage> TUSysMain::ReplaceStage(int id, std::unique_ptr<TUStage> stage) {
    // A bad id hands the new object straight back, so the caller still owns it.
    if (id < 0 || id >= kStageCount) return stage;
    std::swap(stages_[id], stage);
    return stage;
}

bool TUSysMain::RunFrame() {
    for (;;) {
        // A stage change during the frame starts another frame at once, so the caller gets control
        // back after the new stage has run.
        const int started = stage_;
        if (!GetStageObject(started)) return false;
        RunOneFrame();
        if (stage_ == started) return true;
    }
}

void TUSysMain::RunOneFrame() {
    g_GraSystem.BeginFrame();
    // A stage that returns true runs again within the same frame. The current stage is looked up
    // each round because Run may have switched it.
    while (TUStage* s = GetCurrentStage()) {
        if (!s->Run()) break;
    }
    g_Particles.StartRandom(g_Save.GetData()->particleMode);
    g_Movie.Poll();
    g_Particles.Update();
    g_Anime.Update();
    g_Layers.UpdateAndDraw();
    const LayerRecord& fade = g_Layers.GetLayer(kStageCoverLayer);
    // No animation flag left means the fade-in has ended, so the screens are exchanged while the
    // cover hides them.
    if (fade.inUse && fade.animFlags == 0) {
        ExecuteStageChange();
        g_Layers.HideLayer(kStageCoverLayer);
    }
    g_GraSystem.EndFrame();
    TUStage* s = GetCurrentStage();
    if (s && s->GetSubState() == PlaySub::Skipping) ClearTexts(0, 1);
    UpdateBgm(false);
}

void TUSysMain::ChangeStage(int next, int from, bool immediate) {
    next_ = next;
    from_ = from;
    if (next == kStageSave || next == kStageLoad) {
        // Between the save and load screens the earlier picture of the scene is kept; a new one
        // would show the save screen.
        if (from < kStageSave || from > kLastSaveLoadFrom) CaptureThumbnail();
    } else {
        FreeThumbnails();
        DeleteThumbnailFile();
    }
    if (immediate) {
        // A cover left from an earlier request would end its fade later and run the switch a
        // second time.
        CancelFade();
        ExecuteStageChange();
        return;
    }
    StartFade();
}

void TUSysMain::CaptureThumbnail() {
    ChoiceView choices{.count = g_Select.GetChoiceCount(), .y = {}};
    for (int i = 0; i < g_Select.GetShownCount(); ++i) choices.y.push_back(static_cast<int>(g_Select.GetChoice(i).y));
    thumbnail_.Capture(choices);
}

bool TUSysMain::WriteSlotThumbnail(uint32_t slot) { return thumbnail_.WriteSlot(slot); }

void TUSysMain::SetWait(uint32_t ms) { waitDeadline_ = plat::Time().TimeGetTime() + ms; }

bool TUSysMain::IsWaiting() const { return plat::Time().TimeGetTime() <= waitDeadline_; }

void TUSysMain::DeleteThumbnailFile() { plat::Files().Remove(DataPath(dataFolder_, DataKind::Picture, kThumbnailWorkFile)); }

void TUSysMain::StartFade() {
    SetPictureLayer({.number = kStageCoverLayer, .group = kGroupStage, .width = 1024, .height = 768, .srcWidth = 1024,
                     .srcHeight = 768, .alpha = 0, .colour = {0, 0, 0, 0}});
    g_Layers.FadeInLayer(kStageCoverLayer, kFadeMs);
}

void TUSysMain::CancelFade() {
    if (g_Layers.GetLayer(kStageCoverLayer).inUse) g_Layers.HideLayer(kStageCoverLayer);
}

// LeaveStage needs the exact from code, the entered stage just the screen behind it: 14 becomes
// play, 15 the title, 9 becomes 23, while 7 and 10 pass unchanged.
int TUSysMain::RemapFrom(int from) {
    switch (from) {
    case 8: case 11: case 13: case 14: case 16: case 17:
        return kStagePlay;
    case 15: case 18:
        return kStageTitle;
    case 9: case 12:
        return 23;
    default:
        return from;
    }
}

void TUSysMain::ExecuteStageChange() {
    LeaveStage();
    const int remapped = RemapFrom(from_);
    EnterStage(remapped);
    stage_ = next_;
    if (next_ != kStageQuit) {
        if (TUStage* s = GetStageObject(next_)) s->SetPrevStage(static_cast<uint32_t>(remapped));
    }
    // Keys and clicks meant for the old screen must not act on the new one.
    g_Input.ClearKey();
    g_Input.ResetMouse();
}

bool TUSysMain::RestorePendingSlot() {
    const int slot = pendingLoad_;
    // Cleared before the attempt, so a slot that fails to restore is not tried again at the next
    // switch.
    pendingLoad_ = -1;
    return g_Save.RestoreGame(slot);
}

// The stage objects outlive the switch, so a state not set here would carry over into the next
// visit. Layer groups and texts are removed by number, so a screen that gains a new one must list
// it here too.
void TUSysMain::LeaveStage() {
    auto stage = [this](int id) -> TUStage* { return GetStageObject(id); };
    auto setState = [&](int id, int state) {
        if (TUStage* s = stage(id)) s->SetState(state);
    };
    switch (from_) {
    case 0: case 1:
        setState(from_, 0);
        DeleteGroups({kGroupStage});
        break;
    case 3:
        setState(kStageArt, 1);
        DeleteGroups({kGroupStage, 115, 114, 122});
        break;
    case 6:
        if (TUStage* play = stage(kStagePlay)) play->SetMode(next_ == kStageTitle ? PlayMode::Fresh : PlayMode::Back);
        DeleteGroups({kGroupCharacterSelect});
        break;
    case 7: case 8: case 9:
        setState(kStageSave, 0);
        DeleteGroups({kGroupStage, 119, 118});
        g_Font.ClearText(10);
        if (from_ == 7) RedrawMessageWindow();
        break;
    case 10: case 11: case 12:
        LeaveLoadScreen();
        break;
    case 13: case 14: case 15:
        setState(kStageConfig, 0);
        DeleteGroups({kGroupStage});
        ClearTexts(10, 15);
        DeleteGroups({70, 71, 72, 73, 74, 75});
        if (next_ != kStageTitle && from_ == 13) RedrawMessageWindow();
        break;
    case 16: case 17: case 18:
        setState(kStageSound, 1);
        DeleteGroups({kGroupStage, 120, 124});
        ClearTexts(10, 15);
        DeleteGroups({70, 71, 72, 73, 74, 75});
        // Entering the sound screen stopped the music and ambient loops but left their names in
        // the save record; they start again from there, unless the title comes next.
        if (next_ != kStageTitle) {
            if (from_ == 16) RedrawMessageWindow();
            RestoreSounds();
        }
        break;
    case 19: case 20: case 21:
        LeaveFlowChart();
        break;
    default:
        break;
    }
}

void TUSysMain::LeaveLoadScreen() {
    g_Font.ClearText(10);
    bool redraw = true;
    if (pendingLoad_ >= 0) {
        TUStage* play = GetStageObject(kStagePlay);
        // The restore runs first, whatever the play stage's mode. When it fails, or play is
        // leaving, next_ stays as requested.
        if (RestorePendingSlot() && play && play->GetMode() != PlayMode::Leaving) {
            next_ = kStagePlay;
            play->SetMode(PlayMode::Resumed);
        }
    } else if (next_ == 1 || next_ == 2) {
        redraw = false;
    }
    if (TUStage* load = GetStageObject(kStageLoad)) load->SetState(0);
    DeleteGroups({kGroupStage, 119, 118});
    if (redraw && from_ == 10) RedrawMessageWindow();
}

void TUSysMain::LeaveFlowChart() {
    if (TUStage* flow = GetStageObject(kStageFlow)) flow->SetState(0);
    DeleteGroups({kGroupStage, 123});
    g_Font.ClearText(10);
    DeleteGroups({70});
    g_Anime.StopSlot(95);
    if (pendingLoad_ >= 0) {
        // A scene replays with full transitions whatever the setting.
        SystemRecord* config = g_Config.GetData();
        const uint8_t transition = config->transition;
        config->transition = 0;
        const bool restored = RestorePendingSlot();
        // Put back after success and failure alike, or the player's own setting would be lost.
        config->transition = transition;
        if (restored) {
            next_ = kStagePlay;
            if (TUStage* play = GetStageObject(kStagePlay)) play->SetMode(PlayMode::Resumed);
            RedrawMessageWindow();
        }
    }
    if (from_ == 20) RedrawMessageWindow();
}

void TUSysMain::EnterStage(int remappedFrom) {
    // The cases fall through three levels: ids 1-5 and the sound screen stop music, ambient loops
    // and voice; save, load, configuration and flow chart stop just the voice, so the music plays
    // on; 22 and 23 stop nothing. All of these hide the play screen's overlays.
    switch (next_) {
    case 1: case 2: case 3: case 4: case 5: case kStageSound:
        StopAllSounds();
        [[fallthrough]];
    case kStageSave: case kStageLoad: case kStageConfig: case kStageFlow:
        StopVoice();
        [[fallthrough]];
    case 22: case 23:
        HideScreenOverlays(remappedFrom);
        break;
    case kStagePlay:
        if (g_Select.HasChoices()) g_Message.CreateWindowLayers(0, 0);
        g_Message.SetWindowVisible(true);
        if (g_Select.HasChoices()) g_Message.RegisterButtons(true);
        break;
    default:
        break;
    }
}

void TUSysMain::HideScreenOverlays(int remappedFrom) {
    playlink::StopAnimeSlot(playlink::kModeMarkSlot);
    playlink::StopAnimeSlot(playlink::kCursorSlot);
    playlink::CancelPendingAnime();
    g_Message.SetWindowVisible(false);
    DeleteGroups({0, 1, 2, 3, 4, 7, 112});
    // Hiding the window registers its buttons again; the screen entered
    // builds its own, and none of the last screen's may stay on it.
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    // Compares the remapped code, so 13 counts as coming from play and 15, the title, does not.
    if (remappedFrom == kStagePlay) {
        if (TUStage* play = GetStageObject(kStagePlay)) play->Refresh();
    }
}
