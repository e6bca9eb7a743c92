#pragma once
// A host that does nothing but keep the sub-state the engine asks for
// (never a drawing wait) and name one folder: for fuzz targets and
// benchmarks, which run the engine without a screen.
#include <string>

#include "scenario/PlaySubState.h"
#include "scenario/ScenarioHost.h"

class SceQuietHost : public ScenarioHost {
public:
    explicit SceQuietHost(std::string folder) : folder_(std::move(folder)) {}
    int GetSubState() override { return state_; }
    void RequestSubState(int state) override { state_ = IsDrawWait(state) ? PlaySub::Run : state; }
    void ReturnToTitle() override {}
    void ScenarioEnded() override {}
    // Reads each message's texts, so that a fuzzed image's texts are touched.
    void Message(const SceMessage& m) override {
        for (const char* t : {m.voice, m.speaker, m.text}) {
            if (t) sum_ += static_cast<unsigned char>(t[0]);
        }
    }
    void ClearText(int) override {}
    void FlagChanged(uint8_t, int) override {}
    bool IsCtrlDown() override { return false; }
    void SourceLineReached(int) override {}
    void SaveSystemFile() override {}
    bool SaveSlot(int) override { return true; }
    void WriteSlotThumbnail(int) override {}
    void MessageBox(const std::string&, const std::string&) override {}
    void Report(const std::string&, const std::string&) override {}
    std::string Title() override { return {}; }
    std::string DataFolder() override { return folder_; }
    bool CompileProgress(int) override { return true; }
    bool PictureExists(const std::string&) override { return false; }
    bool VoiceExists(const std::string&) override { return false; }
    bool HasVoiceArchive() override { return false; }
    void Reset() { state_ = 0; }

private:
    std::string folder_;
    int state_ = 0;
    unsigned sum_ = 0;
};
