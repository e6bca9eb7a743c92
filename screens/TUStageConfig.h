#pragma once
// The configuration screen: the system record's settings as radio buttons
// and sliders, written into the record as soon as a control is used, the
// installed faces for the message text, the defaults, the clearing of read
// and seen marks, and the way to the volume screen. The system file is
// written when the screen is left by its back button or key only.
#include <cstdint>

#include "screens/ConfigFontList.h"
#include "screens/TUStage.h"

class TUStageConfig : public TUStage {
public:
    enum ConfigState : int32_t {
        kEnter = 0,
        kBuild = 1,
        kActive = 2,
        kLeaving = 3,
        kDefaultsAsk = 5,
        kClearAsk = 7,
    };
    // Control ids.
    static constexpr int kWindow = 0, kFullScreen = 1, kWide = 2;
    static constexpr int kTextSpeed = 14, kAutoWait = 19, kWindowAlpha = 29;
    static constexpr int kFaceSample = 45, kFirstFontRow = 46;
    static constexpr int kFontUp = 58, kFontDown = 59;
    static constexpr int kDefaults = 39, kClearMarks = 40, kBack = 41, kToVolume = 42;

    TUStageConfig() { ResetHover(); }

    void Init() override { state_ = kEnter; }
    bool Run() override;
    void Build() override;
    void OnMouseMove() override;
    void OnInput(uint32_t code) override;

    const ConfigFontList& FontList() const { return fonts_; }
    const char* SelectedFace() const { return selectedFace_; }

private:
    void Enter();
    void UpdateFrame();
    void SetKnobs();
    // The record's value from a slider's knob.
    void StoreSlider(int id);

    void Activate() override;
    void ActOn(int id);
    void OnKey();
    void OnDrag();
    void Confirm(uint32_t message, int32_t state);
    void OnConfirmed();

    // The configured face as the list spells it, and the list's first row on it.
    void LocateConfiguredFace(bool keepTopWhenMissing);
    void RedrawFonts();
    void PickRow(int id);
    void ScrollFonts(int delta);

    void Back();
    void GoVolume();
    void Leave(int stage, int from);

    ConfigFontList fonts_;
    char selectedFace_[132] = {};
};
