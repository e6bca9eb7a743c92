#pragma once
// A stage that shows an empty screen: the slot holder of every screen whose
// own behaviour is not there yet.
#include "screens/TUStage.h"

class TUStageEmpty : public TUStage {
public:
    void Init() override { state_ = 0; }
    void SetState(int state) override { state_ = state; }
};
