#include "screens/StageTable.h"

#include "app/StageIds.h"
#include "screens/TUStageEmpty.h"
#include "screens/TUStageLogo.h"
#include "screens/TUStageTitle.h"

std::unique_ptr<TUStage> CreateStage(int id) {
    switch (id) {
    case kStageLogo:
        return std::make_unique<TUStageLogo>();
    case kStageTitle:
        return std::make_unique<TUStageTitle>();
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
