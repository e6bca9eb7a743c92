/*
 * Builds a new stage object on each call and hands its ownership to the caller, so nothing held in
 * a stage object carries over from one call to the next.
 */
#include "screens/StageTable.h"

#include "app/StageIds.h"
#include "screens/TUStageArt.h"
#include "screens/TUStageConfig.h"
#include "screens/TUStageFlow.h"
#include "screens/TUStageLoad.h"
#include "screens/TUStageLogo.h"
#include "screens/TUStagePlay.h"
#include "screens/TUStageSave.h"
#include "screens/TUStageSound.h"
#include "screens/TUStageTitle.h"

std::unique_ptr<TUStage> CreateStage(int id) {
    switch (id) {
    case kStageLogo:
        return std::make_unique<TUStageLogo>();
    case kStageTitle:
        return std::make_unique<TUStageTitle>();
    case kStageSave:
        return std::make_unique<TUStageSave>();
    case kStageLoad:
        return std::make_unique<TUStageLoad>();
    case kStageArt:
        return std::make_unique<TUStageArt>();
    case kStageConfig:
        return std::make_unique<TUStageConfig>();
    case kStageFlow:
        return std::make_unique<TUStageFlow>();
    case kStagePlay:
        return std::make_unique<TUStagePlay>();
    case kStageSound:
        return std::make_unique<TUStageSound>();
    // Callers must check for null. A new screen needs its own case above, or its id ends up here.
    default:
        return nullptr;
    }
}
