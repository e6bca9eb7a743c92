#pragma once
// Shared fixtures of the application tests: a temporary data folder with
// the platform fakes installed, and the engine brought up on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "lib/TempDataFolder.h"
#include "platform/Image.h"
#include "platform/Platform.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWindow.h"
#include "screens/TUStage.h"

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { realPlatform_ ? plat::UseReal() : plat::UseFakes(); }

    plat::FakeClock& Clock() { return static_cast<plat::FakeClock&>(plat::Time()); }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    std::vector<char> ReadBytes(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::string& name, const std::vector<char>& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // A plain picture in cg/ of the data folder.
    void WritePicture(const std::string& name, int width, int height);
    // Compiles scenario source (UTF-8 lines) in the data folder and loads it.
    void UseScenario(const std::string& utf8Lines);

    TempDataFolder data_;
    const std::string folder_ = data_.Path();
    // Set before SetUp: the real window, display and device in place of the fakes.
    bool realPlatform_ = false;
};

// A stage that writes what is done to it into a shared log.
class ProbeStage : public TUStage {
public:
    ProbeStage(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

    void Init() override {}
    bool Run() override {
        ++runs;
        Note("run");
        if (onRun) onRun();
        return false;
    }
    int GetMode() override { return mode; }
    int GetSubState() override { return -1; }
    void SetMode(int m) override { Note("mode " + std::to_string(m)); }
    void SetState(int s) override { Note("state " + std::to_string(s)); }
    void SetPrevStage(uint32_t id) override {
        TUStage::SetPrevStage(id);
        Note("prev " + std::to_string(id));
    }
    void Build() override { Note("build"); }
    void OnMouseMove() override { Note("move"); }
    void OnInput(uint32_t code) override { Note("input " + std::to_string(code)); }
    void OnRelease() override { Note("release"); }

    void ForceState(int state) { state_ = state; }

    int runs = 0;
    int mode = -1;
    std::function<void()> onRun;

private:
    void Note(const std::string& what) { log_->push_back(name_ + " " + what); }

    std::string name_;
    std::vector<std::string>* log_;
};

// The engine on the fakes: application object with probe stages in every
// stage slot, a shown and focused window, a device, empty layer and UI
// tables.
class EngineTest : public DataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    plat::FakeWindow& Window() { return static_cast<plat::FakeWindow&>(plat::Win()); }
    ProbeStage& Stage(int id) { return *static_cast<ProbeStage*>(g_SysMain.GetStageObject(id)); }
    // Runs frames 16 ms apart until the stage changes or `limitMs` passes;
    // the milliseconds that took.
    uint32_t FramesUntilStageChanges(uint32_t limitMs);

    std::vector<std::string> log_;
};
