#pragma once
// The definition tables: gallery picture names, flow-chart scenes and
// positions, save comments by label, frame animations, and the balloon,
// colour and text tables. Compiled from "brw_define.txt" into the record
// file "brw_define.dat" and read back at start-up.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GFileAnalyzeCpp.h"
#include "foundation/GString.h"
#include "scenario/SceCompileLog.h"

class ScenarioHost;

class TUSceSystem {
public:
    static constexpr int kCgLimit = 800;
    static constexpr int kFlowLimit = 1000;
    static constexpr int kSceneLimit = 200;
    static constexpr int kCommentLimit = 6000;
    static constexpr int kMemoryLimit = 200;
    static constexpr int kFlowTextLimit = 1000;
    static constexpr int kBalloonLimit = 300;
    static constexpr int kColourCount = 30;
    static constexpr uint32_t kAnimeSize = 2812;
    static constexpr uint32_t kFrameLimit = 499;
    static constexpr uint32_t kRecordLimit = 3000000;

    struct CgEntry {
        GString name;
        int32_t number = 0;
        int32_t group = 0;
    };
    struct FlowPosition {
        uint32_t value[4] = {};
        uint8_t used = 0;
    };
    struct Scene {
        int32_t route = 0;
        int32_t value[2] = {};
        int32_t filter[10] = {};
        uint32_t filterBits = 0;
        std::string title;
        std::string description;
        uint8_t used = 0;
    };
    struct SaveComment {
        std::string label;
        std::string text;
    };
    struct MemoryText {
        std::string text;
        uint32_t value = 0;
        uint8_t used = 0;
    };
    struct Balloon {
        std::string first;
        std::string second;
        uint32_t value1 = 0;
        int32_t value[3] = {};
    };
    // One frame animation as the animation player takes it.
    struct Anime {
        std::array<uint8_t, kAnimeSize> bytes{};
        std::string Name() const;
        std::string Picture() const;
        uint32_t FrameCount() const;
        uint32_t Frame(uint32_t i) const;
        uint32_t Mode() const;
        // The seven timing and sheet values in source order, and the repeat count.
        uint32_t Value(uint32_t k) const;
        int32_t Repeat() const;
    };

    TUSceSystem();
    virtual ~TUSceSystem();

    void SetHost(ScenarioHost* host) { host_ = host; }
    // Where the compiler writes the records it refuses.
    SceCompileLog& Log() { return log_; }

    // Compiles in modes 2, 3 and 4 when the source exists, then reads the
    // compiled file. Mode 4 ends after compiling (false) with the result in
    // LastCompileOk().
    bool Load(const char* name, int mode);
    bool LastCompileOk() const { return compileOk_; }
    // Compiles the source held by the scanner into "<data>brw_define.dat".
    bool CompileDefine();
    // Reads the records held in the record buffer; false for a damaged file
    // (the tables are then left empty).
    bool ParseDefine();
    // Reads a decoded record stream (tests and the fuzz target).
    bool ParseRecords(const uint8_t* data, uint32_t size);
    GFileAnalyzeCpp& SourceScanner() { return scanner_; }
    // The record stream that CompileDefine wrote.
    const std::vector<uint8_t>& Records() const { return records_; }

    const char* GetCgName(int32_t i) const;
    int32_t GetCgCount() const { return cgCount_; }
    int32_t GetCgGroup(int32_t i) const;
    void SetSceneTitleForLabel(const char* label);

    int GetFlowCount() const { return flowCount_; }
    const FlowPosition& GetFlowPosition(int i) const { return flow_[static_cast<size_t>(i)]; }
    int GetSceneCount() const { return sceneCount_; }
    // Scene record n (0-199), or null outside the table.
    const Scene* GetScene(int n) const;
    const char* GetSceneTitle(int n) const;
    int GetSaveCommentCount() const { return static_cast<int>(comments_.size()); }
    const SaveComment& GetSaveComment(int i) const { return comments_[static_cast<size_t>(i)]; }
    int GetAnimeCount() const { return static_cast<int>(animes_.size()); }
    const Anime& GetAnime(int i) const { return animes_[static_cast<size_t>(i)]; }
    const Anime* FindAnime(const char* name) const;
    uint32_t GetColour(int i) const { return colours_[static_cast<size_t>(i)]; }
    const MemoryText& GetMemoryText(int i) const { return memory_[static_cast<size_t>(i)]; }
    const std::string& GetFlowText(int i) const { return flowTexts_[static_cast<size_t>(i)]; }
    int GetBalloonCount(bool thought) const { return static_cast<int>((thought ? thoughts_ : balloons_).size()); }
    const Balloon& GetBalloon(bool thought, int i) const { return (thought ? thoughts_ : balloons_)[static_cast<size_t>(i)]; }

private:
    class Reader;
    class Writer;

    ScenarioHost& Host();
    void ClearTables();
    std::string Word();
    int32_t Int();
    uint32_t UInt();
    bool CompileKeyword(const std::string& word, Writer& out);
    bool CompileAnime(Writer& out);
    bool ParseRecord(uint32_t type, Reader& in);
    bool ParseAnime(Reader& in);
    void LogSkippedRecord(uint32_t type, uint32_t offset);
    static uint32_t FilterBits(const int32_t filter[10]);

    GFileAnalyzeCpp scanner_;
    std::vector<uint8_t> records_;
    std::vector<char> word_;
    bool ended_ = false;
    bool compileOk_ = false;
    // Records counted while compiling, against their tables' sizes.
    int pictures_ = 0;
    int commentRecords_ = 0;
    int balloonRecords_ = 0;
    int thoughtRecords_ = 0;
    int flowRecords_ = 0;
    int cgCount_ = 0;
    std::unique_ptr<CgEntry[]> cg_;
    int flowCount_ = 0;
    std::vector<FlowPosition> flow_;
    int sceneCount_ = 0;
    std::vector<Scene> scenes_;
    std::vector<SaveComment> comments_;
    std::vector<MemoryText> memory_;
    int flowTextCount_ = 0;
    std::vector<std::string> flowTexts_;
    std::vector<Balloon> balloons_;
    std::vector<Balloon> thoughts_;
    std::array<uint32_t, kColourCount> colours_{};
    std::vector<Anime> animes_;
    SceCompileLog log_;
    std::unique_ptr<ScenarioHost> ownHost_;
    ScenarioHost* host_ = nullptr;
};
