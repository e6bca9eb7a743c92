#include "screens/StageTable.h"

#include "app/StageIds.h"
#include "screens/TUStageEmpty.h"

std::unique_ptr<TUStage> CreateStage(int id) {
    switch (id) {
    case kStageLogo:
    case kStageTitle:
    case kStageArt:
    case kStagePlay:
    case kStageSave:
    case kStageLoad:
    case kStageConfig:
    case kStageSound:
    case kStageFlow:
        return std::make_unique<TUStageEmpty>();
    default:
        return nullptr;
    }
}
