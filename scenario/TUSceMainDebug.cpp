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
        IndexDebugRecords(records.GetMemBuffer(), records.GetMemSize());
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

// Sorted by offset, so that a step finds its line without a walk through
// every record; the first record of an offset is the one that counts.
void TUSceMain::IndexDebugRecords(const uint8_t* d, uint32_t size) {
    for (uint32_t p = 0; p + sce::kDebugRecordSize <= size; p += sce::kDebugRecordSize) {
        const uint32_t offset = Le32(d + p);
        if (offset == 0) break;  // the end of the records
        debugLines_.emplace_back(offset, static_cast<int32_t>(Le32(d + p + 4)));
    }
    std::stable_sort(debugLines_.begin(), debugLines_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
    debugLines_.erase(std::unique(debugLines_.begin(), debugLines_.end(), same), debugLines_.end());
}

int TUSceMain::DebugLineAt(uint32_t after) const {
    auto it = std::lower_bound(debugLines_.begin(), debugLines_.end(), after,
                               [](const auto& record, uint32_t offset) { return record.first < offset; });
    return it != debugLines_.end() && it->first == after ? it->second : -2;
}

const char* TUSceMain::GetSourceLine(int i) const {
    return i >= 0 && i < static_cast<int>(sourceLines_.size()) ? sourceLines_[static_cast<size_t>(i)].c_str() : nullptr;
}
