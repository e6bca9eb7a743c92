#pragma once
// The first screen: the logo for three seconds with a sound, then the title.
// Any key or click ends the current wait at once.
#include <cstdint>

#include "screens/TUStage.h"

class TUStageLogo : public TUStage {
public:
    enum LogoState : uint32_t { kBuild = 0, kRunning = 1, kAskTitle = 2, kDone = 3 };

    void Init() override;
    bool Run() override;
    void SetState(int state) override { logoState_ = static_cast<uint32_t>(state); }
    void OnInput(uint32_t code) override;

    uint32_t GetLogoState() const { return logoState_; }

private:
    void Sequence();

    uint32_t deadline_ = 0;
    uint32_t step_ = 0;
    uint32_t logoState_ = kBuild;
};
