#pragma once
// Shared pieces of the scenario tests: a host that records what the engine
// asks of the rest of the program, and compile helpers over real source
// text (UTF-8 in the tests, CP932 for the compiler).
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"

#include "app/EngineReset.h"
#include "app/Globals.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "foundation/GFileAnalyzeCpp.h"
#include "platform/TextCodec.h"
#include "scenario/SceCompileLog.h"
#include "scenario/SceWords.h"
#include "scenario/ScenarioHost.h"
#include "scenario/TUSceCompiler.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"

namespace scetest {

inline std::string Sjis(const std::string& utf8) { return plat::Cp932FromUtf8(utf8); }
inline std::string Utf8(const std::string& sjis) { return plat::Utf8FromCp932(sjis); }

struct RecordedCall {
    uint8_t opcode = 0;
    bool scan = false;
    uint32_t offset = 0;
    std::vector<int32_t> values;
    std::vector<std::string> texts;  // "" for numbers
};

class RecordingHost : public ScenarioHost {
public:
    int subState = 0;
    std::vector<int> requests;
    std::vector<RecordedCall> calls;
    std::vector<int> clears;
    std::vector<std::pair<int, int>> flagsChanged;
    bool ctrl = false;
    int systemSaves = 0;
    std::vector<int> slots;
    std::vector<int> thumbnails;
    std::vector<std::string> boxes;
    std::vector<std::string> reports;
    int ended = 0;
    int titles = 0;
    std::vector<int> sourceLines;
    std::set<std::string> pictures;
    std::set<std::string> voices;
    bool archive = false;
    std::string folder;
    int progressLeft = -1;  // words until the window "closes"; -1 never

    int GetSubState() override { return subState; }
    void RequestSubState(int state) override {
        requests.push_back(state);
        subState = state;
    }
    void ReturnToTitle() override { ++titles; }
    void ScenarioEnded() override { ++ended; }
    // The typed calls the tests look at, kept in operand order: numbers in
    // `values` (0 for a text), texts in `texts` ("" for a number).
    void Message(const SceMessage& m) override {
        std::vector<const char*> parts;
        for (const char* t : {m.voice, m.speaker, m.text}) {
            if (t) parts.push_back(t);
        }
        Record(m.at, parts, {m.serial});
    }
    void Choices(const SceChoices& c) override {
        std::vector<int32_t> count{static_cast<int32_t>(c.texts.size())};
        Record(c.at, {}, count);
        calls.back().texts.insert(calls.back().texts.end(), c.texts.begin(), c.texts.end());
        calls.back().values.resize(calls.back().texts.size());
    }
    void Wait(const SceNumber& n) override { Record(n.at, {}, {n.value}); }
    void CgFull(const SceCg& cg) override { Record(cg.at, {cg.name}, {}); }
    void AmbientPlay(const SceSound& s) override { Record(s.at, {s.name}, {s.channel}); }
    void AnimeStart(const SceAnime& a) override { Record(a.at, {a.name}, {a.slot, a.x, a.y, a.a, a.b}); }
    void ClearText(int group) override { clears.push_back(group); }
    void FlagChanged(uint8_t kind, int number) override { flagsChanged.emplace_back(kind, number); }
    bool IsCtrlDown() override { return ctrl; }
    void SourceLineReached(int line) override { sourceLines.push_back(line); }
    void SaveSystemFile() override { ++systemSaves; }
    bool SaveSlot(int slot) override {
        slots.push_back(slot);
        g_Save.GetRecords()[slot] = *g_Save.GetData();
        return true;
    }
    void WriteSlotThumbnail(int slot) override { thumbnails.push_back(slot); }
    void MessageBox(const std::string& text, const std::string&) override { boxes.push_back(Utf8(text)); }
    void Report(const std::string&, const std::string& text) override { reports.push_back(Utf8(text)); }
    std::string Title() override { return "Brambleway Ver 1.00.00"; }
    std::string DataFolder() override { return folder; }
    bool CompileProgress(int) override { return progressLeft < 0 || progressLeft-- > 0; }
    bool PictureExists(const std::string& name) override { return pictures.count(name) > 0; }
    bool VoiceExists(const std::string& name) override { return voices.count(name) > 0; }
    bool HasVoiceArchive() override { return archive; }

    // Texts first, then numbers: the layouts of the recorded calls.
    void Record(const SceAt& at, const std::vector<const char*>& texts, const std::vector<int32_t>& values) {
        RecordedCall r{at.opcode, at.scan, at.offset, {}, {}};
        for (const char* t : texts) {
            r.texts.push_back(t ? t : "");
            r.values.push_back(0);
        }
        for (int32_t v : values) {
            r.texts.push_back("");
            r.values.push_back(v);
        }
        calls.push_back(std::move(r));
    }

    // Calls of one opcode, in order.
    std::vector<RecordedCall> Calls(uint8_t opcode) const {
        std::vector<RecordedCall> out;
        for (const RecordedCall& c : calls) {
            if (c.opcode == opcode) out.push_back(c);
        }
        return out;
    }
};

// A fresh folder per test for the log and the compiled files, named as
// the engine names its files: the folder with its separator, then the name.
class SceFolder : public ::TempFolder {
public:
    std::string Folder() const { return Path() + "/"; }
    std::string File(const std::string& name) const { return Host(name); }
    std::string Read(const std::string& name) const { return Get(name); }
    void Write(const std::string& name, const std::string& bytes) const { Put(name, bytes); }
};

inline void LoadScanner(GFileAnalyzeCpp& scanner, const std::string& bytes) {
    scanner.Free();  // a buffer of the same size would keep its old cursor
    scanner.Alloc(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) scanner.WriteMem(bytes.data(), static_cast<uint32_t>(bytes.size()));
    scanner.Seek(0);
    scanner.SetLine(0);
}

struct Compiled {
    bool ok = false;
    std::vector<uint8_t> image;
    std::vector<uint8_t> debug;
    std::string log;  // UTF-8
    int messages = 0;
};

// Compiles source bytes (CP932) with the host; the log goes to `folder`.
inline Compiled CompileBytes(const std::string& source, RecordingHost& host, const SceFolder& folder,
                             int level = 3) {
    GFileAnalyzeCpp scanner;
    LoadScanner(scanner, source);
    SceCompileLog log;
    log.SetPath(folder.File("compile.log"));
    TUSceCompiler compiler(scanner, log, host);
    compiler.SetCheckLevel(level);
    Compiled out;
    out.ok = compiler.Compile();
    if (out.ok) log.Close();
    out.image = compiler.Image();
    out.debug = compiler.DebugRecords();
    out.log = Utf8(folder.Read("compile.log"));
    out.messages = compiler.MessageCount();
    return out;
}

// The same from UTF-8 source text.
inline Compiled CompileText(const std::string& utf8, RecordingHost& host, const SceFolder& folder, int level = 2) {
    return CompileBytes(Sjis(utf8), host, folder, level);
}

inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return sce::Le32(b.data() + at); }

// Compile-then-run fixture: clean records, a recording host, an engine of
// its own, and definition tables of its own.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineForTest();
        std::memset(g_Config.GetData(), 0, sizeof(SystemRecord));
        g_Config.GetData()->skipUnread = 1;
        g_Save.ResetState();
        host_ = RecordingHost();
        defs_.SetHost(&host_);
        sce_ = std::make_unique<TUSceMain>();
        sce_->SetHost(&host_);
        sce_->SetDefinitions(&defs_);
        sce_->Log().SetPath(folder_.File("compile.log"));
        host_.folder = folder_.Folder();
    }

    // Compiles and loads; fails the test when either step fails.
    void Start(const std::string& utf8) {
        Compiled c = CompileText(utf8, host_, folder_);
        ASSERT_TRUE(c.ok) << c.log;
        ASSERT_TRUE(sce_->LoadImage(c.image.data(), static_cast<uint32_t>(c.image.size())));
        image_ = c.image;
    }

    // Texts of the messages shown so far (0xc8-0xcb in play mode).
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const RecordedCall& c : host_.calls) {
            if (c.opcode >= 0xc8 && c.opcode <= 0xcb && !c.scan) out.push_back(Utf8(c.texts[c.texts.size() - 2]));
        }
        return out;
    }

    int32_t& Local(int n) { return g_Save.GetData()->localFlags[n]; }
    int32_t& Global(int n) { return g_Config.GetData()->globalFlags[n]; }

    SceFolder folder_;
    RecordingHost host_;
    TUSceSystem defs_;
    std::unique_ptr<TUSceMain> sce_;
    std::vector<uint8_t> image_;
};

}  // namespace scetest
