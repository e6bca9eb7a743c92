// The debug modes' tables: the debug line records and the source lines.
#include <algorithm>
#include <cstring>

#include "foundation/GFileAnalyze.h"
#include "foundation/GFileMem.h"
#include "scenario/SceTexts.h"
#include "scenario/SceWords.h"
#include "scenario/TUSceMain.h"

using sce::Le32;

void TUSceMain::LoadDebugTables(const std::string& source) {
    debugLines_.clear();
    sourceLines_.clear();
    GFileMem records;
    // One record at most per byte of code.
    if (records.LoadWholeFile((host_->DataFolder() + "tudebug.bin").c_str(), sce::kImageLimit * sce::kDebugRecordSize) == 0) {
        const uint8_t* d = records.GetMemBuffer();
        for (uint32_t p = 0; p + sce::kDebugRecordSize <= records.GetMemSize() && debugLines_.size() < sce::kDebugRecordLimit;
             p += sce::kDebugRecordSize) {
            debugLines_.emplace_back(Le32(d + p), static_cast<int32_t>(Le32(d + p + 4)));
        }
    }
    GFileAnalyze lines;
    if (lines.Load(source.c_str()) != 0) return;
    lines.SetSeparators("\n");
    std::vector<char> line(static_cast<size_t>(lines.GetMemSize()) + 2);
    while (lines.NextToken(line.data(), static_cast<int32_t>(line.size() - 1)) == 0) {
        std::string text(line.data(), std::min<size_t>(std::strlen(line.data()), 1023));
        sourceLines_.push_back(std::to_string(sourceLines_.size() + 1) + " " + text);
        if (static_cast<int>(sourceLines_.size()) >= kSourceLineLimit) {
            host_->MessageBox(SceTextOf(SceText::DebugLinesFull), SceTextOf(SceText::System));
            break;
        }
    }
}

int TUSceMain::DebugLineAt(uint32_t after) const {
    for (const auto& [offset, line] : debugLines_) {
        if (offset == 0) break;
        if (offset == after) return line;
    }
    return -2;
}

const char* TUSceMain::GetSourceLine(int i) const {
    return i >= 0 && i < static_cast<int>(sourceLines_.size()) ? sourceLines_[static_cast<size_t>(i)].c_str() : nullptr;
}
