#include "app/TUSysMain.h"

#include "screens/StageTable.h"


TUSysMain::TUSysMain() = default;

TUSysMain::~TUSysMain() { DeleteStages(); }

std::string TUSysMain::FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool TUSysMain::Init(const char* commandLine) {
    screenWidth_ = 1024;
    screenHeight_ = 768;
    commandLine_ = commandLine ? commandLine : "";
    title_ = "Brambleway Ver 1.00.00";
    discLabel_ = "BRAMBLWY";
    wavePack_ = "brw_wave.pck";
    for (int id = 0; id < kStageCount; ++id) {
        stages_[id] = CreateStage(id);
        if (stages_[id]) stages_[id]->Init();
    }
    stage_ = kStageLogo;
    return true;
}

void TUSysMain::DeleteStages() {
    commandLine_.clear();
    for (auto& s : stages_) s.reset();
}

TUStage* TUSysMain::GetStageObject(int id) {
    if (id < 0 || id >= kStageCount) return nullptr;
    return stages_[id].get();
}

std::unique_ptr<TUStage> TUSysMain::ReplaceStage(int id, std::unique_ptr<TUStage> stage) {
    if (id < 0 || id >= kStageCount) return stage;
    std::swap(stages_[id], stage);
    return stage;
}

int TUSysMain::RemapFrom(int from) {
    switch (from) {
    case 8: case 11: case 13: case 14: case 16: case 17:
        return kStagePlay;
    case 15: case 18:
        return kStageTitle;
    case 9: case 12:
        return 23;
    default:
        return from;
    }
}

