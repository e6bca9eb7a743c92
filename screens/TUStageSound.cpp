/*
 * Lets the player set the volume of each sound group, switch groups on or off and listen to test
 * sounds. The values live in the system record: controls write to it, and every active frame sets
 * the knobs and voice icons from it again. The slider, test button and enable button of a row lie
 * kEnableOffset apart, so one id leads to the others and, through groupOf_, to the sound group.
 * Activate sorts clicks by id range, and DrivenTests says which test sounds a row's slider or
 * enable button affects. Tests are stopped before the screen is left or reset.
 */
#include "screens/TUStageSound.h"

#include <iterator>

#include "app/Globals.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "screens/StageLayers.h"

namespace {

constexpr char kBackground[] = "pVolume";
constexpr char kSheet[] = "pVolumeButton";
constexpr char kInfoSheet[] = "pVolumeInfo";
constexpr uint32_t kCoverMs = 100;
constexpr uint32_t kResetRow = 4;
// Where the screen goes back from, and the codes for the configuration
// screen when it was entered from the title side or from the game.
constexpr int kFromHere = kStageSound;
constexpr int kToConfigFromTitle = 18;
constexpr int kToConfigFromPlay = 17;

// Slider ids 0-7 set these groups; ids 8 and up set groups 9 and up.
constexpr int kGeneralGroups[TUStageSound::kGeneralRows] = {0, 1, 2, 4, 5, 3, 6, 7};
constexpr int kFirstCharacterGroup = 9;

constexpr int kCharacterWidth = 201;
constexpr float kBarSrcX = 285, kBarSrcY = 302;
constexpr int kCheckWidth = 72, kCheckHeight = 20;
constexpr float kCheckSrcY = 236;
constexpr float kTestSrcX = 2, kEnableSrcX = 76;
constexpr int kIconSize = 45;
constexpr int kPercent = 100;

// Test sounds by test id 25-37 (24 is the master test).
constexpr const char* kSamples[] = {"01",       "w000003b", "bbp10",    "bbp10",    "se001",
                                    "lp023",    "se238",    "w000003b", "w000001c", "w000001f",
                                    "w000001a", "w000007e", "w000003g"};
// The last test with a button: the last character row's.
constexpr int kLastTestButton = TUStageSound::kFirstCharacterTest + TUStageSound::kCharacterRows - 1;
// Thirteen samples starting at test id 25 end at 37. A new character row without a sample of its
// own stops the build here.
static_assert(TUStageSound::kMusicTest + std::size(kSamples) - 1 == kLastTestButton);
constexpr int kLastEnable = kLastTestButton + TUStageSound::kEnableOffset;
constexpr int kLastSlider = TUStageSound::kFirstCharacterSlider + TUStageSound::kCharacterRows - 1;
// Groups 9-24 are the characters' (the screen shows the first six).
constexpr int kLastCharacterGroup = 24;
// The general rows' test channels by test id 25-31 (the music and the
// effect channel are the facade's own).
constexpr SoundHandle kGeneralChannels[] = {0, 0x50000, 0x60000, 0x70000, kSeHandle, 0x80000, 0x90000};

// Where control k of a row kind lies: general rows two to a line, the
// character rows three.
struct RowPlace {
    float x, y;
};
// Odd k goes to the right half, and each pair moves 63 down: General(3, 74, 114) is (544, 177).
RowPlace General(int k, float x, float y) { return {x + 470.0f * (k % 2), y + 63.0f * (k / 2)}; }
// Character(4, 74, 480, 76) is the second column of the second line, (384, 556).
RowPlace Character(int k, float x, float y, float dy) { return {x + 310.0f * (k % 3), y + dy * (k / 3)}; }

// The explanation strip for a hovered id, or -1.
int InfoRow(int id) {
    if (id >= 0 && id < TUStageSound::kGeneralRows) return id;
    // Character sliders 8-13 use strips 10-15, because 8 and 9 belong to the filter and voice
    // options.
    if (id >= TUStageSound::kFirstCharacterSlider && id <= kLastSlider) return id + 2;
    if (id >= TUStageSound::kMasterTest && id <= kLastTestButton) return 17;
    if (id >= TUStageSound::kFirstEnable && id <= kLastEnable) return 16;
    switch (id) {
    case TUStageSound::kReset: return 18;
    case TUStageSound::kFilterOff: case TUStageSound::kFilterOn: return 8;
    case TUStageSound::kVoiceStops: case TUStageSound::kVoiceRunsOn: return 9;
    case TUStageSound::kBack: return 20;
    case TUStageSound::kGoConfig: return 19;
    default: return -1;
    }
}

// Hands out the live record, so an assignment through it counts at once; writing it to disk takes
// g_Config.Save.
SystemRecord& Settings() { return *g_Config.GetData(); }

}  // namespace

// groupOf_ is filled once and read by sliders, tests and enable buttons alike. Slider 5 sets group
// 3, for instance, and slider 8 sets group 9.
TUStageSound::TUStageSound() {
    ResetHover();
    for (int id = 0; id < kSliderIds; ++id)
        groupOf_[id] = id < kGeneralRows ? kGeneralGroups[id] : kFirstCharacterGroup + id - kGeneralRows;
}

// Expects a test from kMusicTest up; the master test would index before the table. Character
// channels carry on after the general ones: test 32 gives 10 << 16, which is 0xA0000. The music
// entry of 0 is only a filler, as callers ask GetBgmChannel instead.
SoundHandle TUStageSound::ChannelOf(int test) {
    if (test < kFirstCharacterTest) return kGeneralChannels[test - kMusicTest];
    return static_cast<SoundHandle>(test - 22) << 16;
}

// A character's voice is scaled by the general voice volume as well: 80 with voice at 50 gives 80
// * 50 / 100 = 40. Multiplying first keeps the integer division from losing the value; 55 at 50
// gives 27.
int TUStageSound::TestPercent(int test) const {
    const int own = Settings().volume[groupOf_[test - kEnableOffset]];
    if (test < kFirstCharacterTest) return own;
    return own * Settings().volume[kSoundGroupVoice] / kPercent;
}

// ---- frames -------------------------------------------------------------------

bool TUStageSound::Run() {
    // The first call goes on to Open in the same frame. While the reset question is open neither
    // branch runs, so icons, knobs and strip stay as they are.
    if (state_ == kFirst) state_ = kBuild;
    if (state_ == kBuild) {
        Open();
    } else if (state_ == kActive) {
        UpdateFrame();
    }
    return false;
}

void TUStageSound::Open() { OpenScreen(kBackground, kCoverMs, kActive); }

void TUStageSound::UpdateFrame() {
    // The icons are made anew each frame, so last frame's must go first.
    g_Layers.DeleteGroup(kGroupStageIcons);
    DrawIcons();
    SetKnobs();
    ShowInfoLine(kInfoSheet, InfoRow(hovered_));
}

void TUStageSound::DrawIcons() {
    for (int k = 0; k < kCharacterRows; ++k) {
        const RowPlace at = Character(k, 71, 433, 79);
        const bool muted = Settings().mute[kFirstCharacterGroup + k] == 1;
        // Each character has its own column on the sheet, 47 apart, with the muted picture at 302
        // and the normal one at 349.
        ShowStagePicture({.layer = kVoiceIconLayer + static_cast<uint32_t>(k), .texture = kSheet, .x = at.x,
                          .y = at.y, .width = kIconSize, .height = kIconSize,
                          .srcX = static_cast<uint32_t>(2 + 47 * k), .srcY = muted ? 302u : 349u,
                          .group = kGroupStageIcons});
    }
}

// Works from the record, not from the controls, so a value changed elsewhere, such as by a reset,
// shows on the next active frame.
void TUStageSound::SetKnobs() {
    for (int id = 0; id <= kLastSlider; ++id)
        g_Ui.SetSliderScaled(id, Settings().volume[groupOf_[id]], kPercent);
}

// ---- building -------------------------------------------------------------------

void TUStageSound::BuildButtons(int firstId, int count, bool general, float srcX) {
    // The first id tells the two kinds apart. Enable buttons stand 77 to the right of the test
    // button of the same row, which is 72 wide.
    const bool enable = firstId >= kFirstEnable;
    const float dx = enable ? 77 : 0;
    for (int k = 0; k < count; ++k) {
        const RowPlace at = general ? General(k, 329 + dx, 92) : Character(k, 130 + dx, 456, 79);
        const int id = firstId + k;
        // A rebuild (a display-mode switch) keeps a sounding test's button
        // on; the first build finds every test silent.
        const bool on = enable ? Settings().mute[groupOf_[id - kFirstEnable]] != 1
                               : id != kMasterTest && IsTestPlaying(id);
        // The master test is kept away from IsTestPlaying, as it has no channel of its own, so its
        // button starts switched off.
        const int toggle = on ? 1 : 0;
        g_Ui.CreateButton({.id = id, .x = at.x, .y = at.y, .width = kCheckWidth, .height = kCheckHeight,
                           .srcX = srcX, .srcY = kCheckSrcY, .texture = kSheet, .toggle = toggle});
    }
}

void TUStageSound::BuildSliders() {
    for (int id = 0; id <= kLastSlider; ++id) {
        const bool general = id < kGeneralRows;
        const RowPlace at = general ? General(id, 74, 114) : Character(id - kGeneralRows, 74, 480, 76);
        const int width = general ? kLongSliderWidth : kCharacterWidth;
        // Steps equal the width in pixels, so general and character sliders differ in range; the
        // scaled calls bring both to 0-100.
        g_Ui.CreateSlider({.id = id, .x = at.x, .y = at.y, .width = width, .height = kSliderHeight, .srcX = kBarSrcX,
                           .srcY = kBarSrcY, .steps = width, .texture = kSheet},
                          kKnobWidth, kKnobHeight, kKnobSrcX, kKnobSrcY);
    }
}

void TUStageSound::BuildOptions() {
    const SystemRecord& r = Settings();
    struct Option {
        int id;
        float x, srcX;
        int group;
        bool on;
    };
    // Each pair tests one flag for zero and non-zero, so exactly one button of a radio group
    // starts switched on.
    const Option options[] = {
        {kFilterOff, 70, 2, 2, r.voiceFilter == 0},    {kFilterOn, 206, 130, 2, r.voiceFilter != 0},
        {kVoiceStops, 540, 258, 1, r.voiceRunsOn == 0}, {kVoiceRunsOn, 676, 386, 1, r.voiceRunsOn != 0},
    };
    for (const Option& o : options) {
        g_Ui.CreateButton({.id = o.id, .x = o.x, .y = 371, .width = kOptionWidth, .height = kOptionHeight, .srcX = o.srcX, .srcY = 158,
                           .texture = kSheet, .toggle = o.on ? 1 : 0, .radioGroup = o.group});
    }
    struct Plain {
        int id;
        float x, y, srcX;
    };
    for (const Plain& p : {Plain{kReset, 739, 31, 2}, Plain{kGoConfig, 454, 687, 258}, Plain{kBack, 739, 687, 514}}) {
        g_Ui.CreateButton({.id = p.id, .x = p.x, .y = p.y, .width = kWideButtonWidth, .height = kWideButtonHeight, .srcX = p.srcX, .srcY = 2,
                           .texture = kSheet});
    }
}

// Sliders must exist before SetKnobs can place their knobs, and the old controls must be gone
// before the same ids are used again.
void TUStageSound::Build() {
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    BuildButtons(kMasterTest, kGeneralRows, true, kTestSrcX);
    BuildButtons(kFirstCharacterTest, kCharacterRows, false, kTestSrcX);
    BuildButtons(kFirstEnable, kGeneralRows, true, kEnableSrcX);
    BuildButtons(kFirstEnable + kGeneralRows, kCharacterRows, false, kEnableSrcX);
    BuildSliders();
    SetKnobs();
    BuildOptions();
    g_Ui.Update(-1);
}

// ---- controls -------------------------------------------------------------------

void TUStageSound::Activate() {
    // The click comes first because ToggleTest and OnEnable ask IsOn for the state the button has
    // after it.
    const int id = ClickHovered();
    if (id < 0) return;
    if (id <= kLastSlider) {
        OnSlider(id);
    } else if (id >= kMasterTest && id <= kLastTestButton) {
        ToggleTest(id);
    } else if (id >= kFirstEnable && id <= kLastEnable) {
        OnEnable(id);
    } else {
        OnConfirmed(id);
    }
}

void TUStageSound::OnConfirmed(int id) {
    SystemRecord& r = Settings();
    switch (id) {
    case kReset:
        // Without a box there is no answer to wait for, so the reset happens at once; otherwise
        // kHitYes below does it.
        if (!ConfirmBox(kResetRow, kResetAsk)) ResetVolumes();
        break;
    case kFilterOff: case kFilterOn: r.voiceFilter = id == kFilterOn ? 1 : 0; break;
    case kVoiceStops: case kVoiceRunsOn: r.voiceRunsOn = id == kVoiceRunsOn ? 1 : 0; break;
    case kBack: Back(); break;
    case kGoConfig: GoConfig(); break;
    case kHitYes:
        // The reset is the only question this screen asks, so yes needs no look at state_.
        g_SystemBox.Clear();
        ResetVolumes();
        break;
    case kHitNo: CloseBox(kActive); break;
    default: break;
    }
}

void TUStageSound::OnSlider(int id) {
    // The value is at most 100 and fits the byte. It must be stored before the tests are updated,
    // because TestPercent reads it back from the record.
    Settings().volume[groupOf_[id]] = static_cast<uint8_t>(g_Ui.GetSliderScaled(id, kPercent));
    for (int test : DrivenTests(id)) UpdateTestVolume(test);
}

void TUStageSound::OnEnable(int id) {
    const int row = id - kFirstEnable;
    const bool on = g_Ui.IsOn(id);
    Settings().mute[groupOf_[row]] = on ? 0 : 1;
    for (int test : DrivenTests(row)) {
        if (on) {
            // ToggleTest starts the sound only if its test button is on as well. Switching a row
            // off stops the sound but leaves that button alone, so the test resumes when the row
            // is enabled again.
            ToggleTest(test);
        } else {
            StopTest(test);
        }
    }
}

std::vector<int> TUStageSound::DrivenTests(int slider) {
    std::vector<int> tests;
    // The master row drives every test from the music on, the voice row its own test and all
    // character tests, any other row just its own. kSoundGroupVoice is a group number compared
    // with a slider id, which agrees only for rows 0, 1, 2, 6 and 7 of kGeneralGroups.
    if (slider == 0 || slider == kSoundGroupVoice) {
        if (slider == kSoundGroupVoice) tests.push_back(kVoiceTest);
        for (int t = slider == 0 ? kMusicTest : kFirstCharacterTest; t <= kLastTest; ++t) tests.push_back(t);
    } else {
        tests.push_back(slider + kEnableOffset);
    }
    return tests;
}

// ---- test sounds --------------------------------------------------------------------

void TUStageSound::ToggleTest(int test) {
    if (!g_Ui.IsOn(test)) {
        StopTest(test);
    } else if (g_Ui.IsOn(test + kEnableOffset)) {
        PlayTest(test);
    }
}

void TUStageSound::PlayTest(int test) {
    if (test == kMasterTest) {
        MasterOn();
    } else if (test == kMusicTest) {
        g_SysMain.PlayBgmFade(kSamples[0]);
    } else if (test == kSeTest) {
        g_SysMain.PlaySeLoop(kSamples[test - kMusicTest]);
    } else if (test > kMusicTest && test <= kLastTestButton) {
        g_SysMain.PlayTestSound(kSamples[test - kMusicTest], ChannelOf(test), TestPercent(test));
    }
}

void TUStageSound::StopTest(int test) {
    if (test == kMasterTest) {
        MasterOff();
    } else if (test == kMusicTest) {
        // A test track queued behind a fading one must not start later.
        g_SysMain.ClearNextBgm();
        g_SysMain.StopBgm(false);
    } else if (test == kSeTest) {
        g_SysMain.StopSe();
    } else if (test > kMusicTest && test <= kLastTest) {
        g_SysMain.StopHandle(ChannelOf(test));
    }
}

// The master test switches every enabled row on and starts what is not
// playing yet, and switches every row off and stops it again, so that the
// row buttons always say what is heard.
void TUStageSound::MasterOn() {
    for (int test = kMusicTest; test < kFirstCharacterTest; ++test) {
        if (!g_Ui.IsOn(test + kEnableOffset)) continue;
        // Click flips the button, so it is used only on one that is still off.
        if (!g_Ui.IsOn(test)) g_Ui.Click(test);
        // A test already playing goes on without a restart. The loop starts above kMasterTest, so
        // PlayTest cannot come back into MasterOn.
        if (!IsTestPlaying(test)) PlayTest(test);
    }
    g_Ui.Update(-1);
}

void TUStageSound::MasterOff() {
    for (int test = kMusicTest; test < kFirstCharacterTest; ++test) {
        // Disabled rows are included here, since their test buttons may be on while nothing
        // sounds.
        g_Ui.SwitchOff(test);
        StopTest(test);
    }
    g_Ui.Update(-1);
}

bool TUStageSound::IsTestPlaying(int test) {
    // The music channel is asked for on each call instead of being taken from the table.
    return g_SysMain.IsSoundPlaying(test == kMusicTest ? g_SysMain.GetBgmChannel() : ChannelOf(test));
}

void TUStageSound::UpdateTestVolume(int test) {
    if (test == kMasterTest) {
        for (int t = kMusicTest; t < kFirstCharacterTest; ++t) UpdateTestVolume(t);
    } else if (test == kMusicTest) {
        // The music volume is touched only while a track is playing; the other channels are set
        // either way.
        if (IsTestPlaying(test)) g_SysMain.SetSoundVolume(g_SysMain.GetBgmChannel(), TestPercent(test));
    } else if (test > kMusicTest && test <= kLastTest) {
        g_SysMain.SetSoundVolume(ChannelOf(test), TestPercent(test));
    }
}

void TUStageSound::StopAllTests() {
    // Goes up to kLastTest, as DrivenTests and StopTest do, and not just to the last button.
    for (int test = kMusicTest; test <= kLastTest; ++test) StopTest(test);
}

// ---- leaving and the reset ----------------------------------------------------------------

void TUStageSound::Back() {
    // The test sounds would otherwise play on after the screen has gone.
    StopAllTests();
    g_Config.Save();
    Leave(static_cast<int>(prevStage_), kFromHere);
}

// Unlike Back, this does not call g_Config.Save; the changed values go along in the record in
// memory.
void TUStageSound::GoConfig() {
    StopAllTests();
    Leave(kStageConfig, IsTitleSide(prevStage_) ? kToConfigFromTitle : kToConfigFromPlay);
}

// Removes the two picture groups that UpdateFrame keeps filled, then hands over with kLeaving, the
// state in which mouse and key input is ignored.
void TUStageSound::Leave(int stage, int from) {
    g_Layers.DeleteGroup(kGroupStageIcons);
    g_Layers.DeleteGroup(kGroupStageInfo);
    LeaveFor(stage, from, kLeaving);
}

void TUStageSound::ResetVolumes() {
    SystemRecord& r = Settings();
    g_Config.ApplyVolumePreset(0);
    for (int g = 0; g <= kLastCharacterGroup; ++g) {
        // Clears groups 0-7 and 9-24 and leaves group 8, which no slider sets. Characters without
        // a row on the screen are switched on too.
        if (g < kGeneralRows || g >= kFirstCharacterGroup) r.mute[g] = 0;
    }
    r.voiceRunsOn = 0;
    r.voiceFilter = 0;
    state_ = kActive;
    // BuildButtons takes a test button's state from IsTestPlaying, so the tests must be silent
    // before the screen is refreshed.
    StopAllTests();
    Refresh();
}

// ---- input --------------------------------------------------------------------------

void TUStageSound::OnMouseMove() {
    if (state_ != kLeaving) TrackMouse();
}

void TUStageSound::OnInput(uint32_t code) {
    if (state_ == kLeaving) return;
    g_Input.SetKey(code);
    g_Input.UpdateRepeat();
    // Drags are sorted out before the question is considered; OnDrag checks the state itself.
    if (code == kInputDrag) {
        OnDrag();
    } else if (state_ == kResetAsk) {
        OnBoxKey(code, kActive);
    } else {
        OnKey();
    }
}

void TUStageSound::OnKey() {
    const uint32_t key = g_Input.GetKey();
    switch (key) {
    case kInputLeftButton: case kVkReturn: Activate(); break;
    case kInputRightButton: case kVkEscape: Back(); break;
    case 'C': GoConfig(); break;
    default:
        // A key that switches the display mode is used up; other keys only pick the button under
        // the mouse.
        if (!SwitchScreenMode(key)) PickUnderMouse();
        break;
    }
}

void TUStageSound::OnDrag() {
    const bool slider = hovered_ >= 0 && hovered_ <= kLastSlider;
    // DragKnob is called in every case and told whether a drag may count, which needs a hovered
    // slider and no open question. Only when it reports a change is the value stored and passed on
    // to the sounding tests.
    if (DragKnob(slider && state_ == kActive)) OnSlider(hovered_);
}
