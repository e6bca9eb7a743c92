#pragma once
// The title menu: new game, load, configuration, volume screen, gallery,
// flow chart and quit. The first visit of a run fades the menu in.
#include <cstdint>

#include "screens/TUStage.h"

class TUStageTitle : public TUStage {
public:
    enum TitleState : int32_t {
        kBuild = 0,
        kActive = 1,
        kIntro = 2,
        kIntroEnding = 3,
        kQuitBox = 4,
        kLeaving = 5,
        kStarting = 6,   // the two frames after start-up
        kStarting2 = 7,
    };
    // Ids of the menu buttons.
    enum Button : int { kNewGame = 0, kLoad, kConfig, kVolume, kGallery, kFlowChart, kQuit };

    void Init() override { state_ = kStarting; }
    bool Run() override;
    void Build() override;
    void Poll() override {}
    void OnMouseMove() override;
    void OnInput(uint32_t code) override;

    bool MenuShownBefore() const { return shownBefore_ != 0; }

private:
    void Open();
    void StartIntro();
    void EndIntro();
    void PollQuitBox();
    void OnMenuKey(uint32_t key);
    void Activate() override;
    void AskQuit();
    void Quit();
    void NewGame();
    // Leaves for another screen with from code 1.
    void Go(int stage);
    void StopTitleMusic();

    int32_t shownBefore_ = 0;
};
