#pragma once
// A stage that shows an empty screen: the slot holder of every screen whose
// own behaviour is not there yet. The right button or Esc goes back where
// the player came from, so the screen never traps them.
#include <cstdint>

#include "screens/TUStage.h"

class TUStageEmpty : public TUStage {
public:
    explicit TUStageEmpty(int id) : id_(id) {}
    void Init() override { state_ = kShown; }
    void SetState(int state) override { state_ = state; }
    void OnInput(uint32_t code) override;

private:
    static constexpr int32_t kShown = 0;
    static constexpr int32_t kLeaving = 1;
    int id_;
};
