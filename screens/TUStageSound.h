#pragma once
// The volume screen: a slider, a test and an enable (mute) button for each
// sound group, the per-character voice rows with their icons, the two voice
// options and the reset. A test plays its row's sample looping on the row's
// own channel while its button is on, so every change is heard at once; the
// system file is written only when the screen is left by back.
#include <cstdint>
#include <vector>

#include "app/TUSysMain.h"
#include "screens/TUStage.h"

class TUStageSound : public TUStage {
public:
    enum SoundState : int32_t {
        kFirst = 0,
        kBuild = 1,  // also set by the stage switch when the screen is left
        kActive = 3,
        kLeaving = 4,
        kResetAsk = 5,
    };
    // Control ids.
    static constexpr int kGeneralRows = 8;
    static constexpr int kCharacterRows = 6;
    static constexpr int kFirstCharacterSlider = 8;
    static constexpr int kSliderIds = 24;  // ids that may name a slider
    static constexpr int kMasterTest = 24;
    static constexpr int kMusicTest = 25;
    static constexpr int kVoiceTest = 26;
    static constexpr int kSeTest = 29;
    static constexpr int kFirstCharacterTest = 32;
    static constexpr int kLastTest = 47;
    static constexpr int kEnableOffset = 24;  // enable button = test id + 24
    static constexpr int kFirstEnable = 48;
    static constexpr int kReset = 78;
    static constexpr int kFilterOff = 79;  // voices of the filtered characters played
    static constexpr int kFilterOn = 80;
    static constexpr int kVoiceStops = 81;
    static constexpr int kVoiceRunsOn = 82;
    static constexpr int kBack = 83;
    static constexpr int kGoConfig = 84;

    TUStageSound();

    void Init() override { state_ = kFirst; }
    bool Run() override;
    void Build() override;
    void OnMouseMove() override;
    void OnInput(uint32_t code) override;

    // The sound group a slider (and its test and enable button) sets.
    int GroupOf(int slider) const { return groupOf_[slider]; }
    // The channel test t plays on, and the percentage it plays at.
    static SoundHandle ChannelOf(int test);
    int TestPercent(int test) const;

private:
    void Open();
    void UpdateFrame();
    void DrawIcons();
    void SetKnobs();
    void BuildButtons(int firstId, int count, bool general, float srcX);
    void BuildSliders();
    void BuildOptions();

    void Activate() override;
    void OnSlider(int id);
    void OnEnable(int id);
    void OnConfirmed(int id);
    // The tests a slider or enable button of row `slider` acts on.
    static std::vector<int> DrivenTests(int slider);
    void ToggleTest(int test);
    void PlayTest(int test);
    void StopTest(int test);
    void MasterOn();
    void MasterOff();
    bool IsTestPlaying(int test);
    void UpdateTestVolume(int test);
    void StopAllTests();

    void Back();
    void GoConfig();
    void Leave(int stage, int from);
    void ResetVolumes();
    void OnKey();
    void OnDrag();

    int32_t groupOf_[kSliderIds] = {};
};
