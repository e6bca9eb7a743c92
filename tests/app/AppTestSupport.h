#pragma once
// Shared fixtures of the application tests: a temporary data folder with
// the platform fakes installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "platform/Platform.h"
#include "platform/fake/FakeClock.h"

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::UseFakes();
        char tmpl[] = "/tmp/bw-app-XXXXXX";
        folder_ = mkdtemp(tmpl);
        g_SysMain.SetDataFolder(folder_ + "/");
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        g_SysMain.SetDataFolder("");
    }

    plat::FakeClock& Clock() { return static_cast<plat::FakeClock&>(plat::Time()); }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    std::vector<char> ReadBytes(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::string& name, const std::vector<char>& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string folder_;
};
