// Loading: the compile modes, the scrambled image and the check of its
// tables and code.
#include <cstring>

#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "foundation/RecordFile.h"
#include "platform/Platform.h"
#include "scenario/SceTexts.h"
#include "scenario/SceWords.h"
#include "scenario/TUSceCompiler.h"
#include "scenario/TUSceMain.h"

namespace {

using sce::Le32;

// Length of the 0-terminated string at p before `end`, or -1 when it runs
// past the end or the limit.
int64_t StringAt(const uint8_t* data, uint32_t p, uint32_t end, uint32_t limit) {
    // The limit counts text bytes without the 0, and a string of exactly that length still passes:
    // with a limit of 4, "abcd" gives 4 and "abcde" gives -1.
    for (uint32_t q = p; q < end && q - p <= limit; ++q) {
        if (data[q] == 0) return q - p;
    }
    return -1;
}

}  // namespace

bool TUSceMain::Load(const char* name, int mode) {
    log_.StartRun();
    if (!name) return false;
    std::string base = host_->DataFolder() + name;
    std::string source = base + ".txt";
    // Read in every mode, since Compile takes its source from scanner_; a missing source matters
    // only in mode 2. Mode 3 then goes on with the existing .dat and leaves lastCompile_ as it
    // was.
    bool haveSource = scanner_.Load(source.c_str()) == 0;
    if (mode == 2 || mode == 3) {
        if (!haveSource) {
            if (mode == 2) {
                lastCompile_ = CompileResult::Failed;
                log_.WriteFileProblem(std::string(name) + ".txt", SceText::SourceUnreadable);
                return false;
            }
        } else {
            bool ok = Compile(name);
            lastCompile_ = ok ? CompileResult::Ok : CompileResult::Failed;
            // A failed compile in mode 3 ends here too, so an older .dat is not run in place of
            // the broken source.
            if (!ok || mode == 2) return false;
        }
    }
    GFileMem file;
    GFileMem plain;
    GSecretFile codec;
    if (file.LoadWholeFile((base + ".dat").c_str(), sce::kImageLimit + GSecret::kHeaderSize) != 0) {
        host_->MessageBox(SceTextOf(SceText::NoImage), SceTextOf(SceText::System));
        return false;
    }
    // LoadImage sees the buffer only after a successful decode. It is also what clears the old
    // image, so a failed read or decode leaves the earlier one loaded.
    if (codec.DecodeMem(&file, &plain) != 0 || !LoadImage(plain.GetMemBuffer(), plain.GetMemSize())) {
        host_->MessageBox(SceTextOf(SceText::BadImage), SceTextOf(SceText::System));
        return false;
    }
    debugMode_ = (mode == 1 || mode == 5 || mode == 6) ? 1 : 0;
    if (debugMode_) LoadDebugTables(source);
    return true;
}

// The source must already be in scanner_, as Load arranges. The image is written before the debug
// records, so a failure on the second file returns false with the new .dat already on disk.
bool TUSceMain::Compile(const char* name) {
    TUSceCompiler compiler(scanner_, log_, *host_);
    compiler.SetCheckLevel(checkLevel_);
    if (!compiler.Compile()) return false;
    const std::string folder = host_->DataFolder();
    const std::vector<uint8_t>& image = compiler.Image();
    if (!WriteRecordFile(folder + name + ".dat", image.data(), image.size())) {
        log_.WriteFileProblem(std::string(name) + ".dat", SceText::CannotWrite);
        return false;
    }
    const std::vector<uint8_t>& debug = compiler.DebugRecords();
    GFileMem records;
    records.Alloc(static_cast<uint32_t>(debug.size()));
    records.WriteMem(debug.data(), static_cast<uint32_t>(debug.size()));
    if (records.SaveToFileAtomic((folder + "tudebug.bin").c_str(), 0) != 0) {
        log_.WriteFileProblem("tudebug.bin", SceText::CannotWrite);
        return false;
    }
    compiler.ListUnusedFiles(folder);
    log_.Close();
    return true;
}

// The old image and tables go first, so a refused image leaves IsLoaded false.
bool TUSceMain::LoadImage(const uint8_t* data, uint32_t size) {
    image_.clear();
    codeEnd_ = 0;
    labelNames_.clear();
    labelOffsets_.clear();
    texts_.clear();
    // 11 bytes is the least possible: two 4-byte offsets, the end marker and the 0 that closes
    // each table.
    if (!data || size < 11 || size > sce::kImageLimit) return false;
    uint32_t labels = Le32(data);
    uint32_t texts = Le32(data + 4);
    // The order matters: the offsets are proved to lie inside the data before the byte at labels -
    // 1 is read. The smallest image has labels 9, texts 10 and size 11.
    if (labels <= sce::kCodeStart || labels >= texts || texts >= size || data[labels - 1] != sce::kOpEnd) return false;
    image_.assign(data, data + size);
    // ParseImage reads codeEnd_ as both the start of the label table and the end of the code, so
    // it is set first and taken back on failure.
    codeEnd_ = labels;
    if (ParseImage()) return true;
    image_.clear();
    codeEnd_ = 0;
    labelNames_.clear();
    labelOffsets_.clear();
    texts_.clear();
    return false;
}

// Appends to the label and text tables, so they must be empty on entry, as LoadImage leaves them.
bool TUSceMain::ParseImage() {
    const uint8_t* data = image_.data();
    const uint32_t size = static_cast<uint32_t>(image_.size());
    const uint32_t textsAt = Le32(data + 4);
    uint32_t p = codeEnd_;
    for (;;) {
        int64_t n = StringAt(data, p, textsAt, sce::kStringLimit);
        if (n < 0) return false;
        if (n == 0) break;
        // An entry is the name, its 0 and a 4-byte code offset: "ab" takes 2 + 5 = 7 bytes.
        if (GetLabelCount() + 1 >= sce::kLabelLimit || textsAt - p < n + 5) return false;
        labelNames_.emplace_back(reinterpret_cast<const char*>(data + p), static_cast<size_t>(n));
        labelOffsets_.push_back(Le32(data + p + n + 1));
        p += static_cast<uint32_t>(n) + 5;
    }
    // The closing empty name must be the last byte before the texts; a gap is refused.
    if (p + 1 != textsAt) return false;
    for (p = textsAt;;) {
        int64_t n = StringAt(data, p, size, sce::kStringLimit);
        if (n < 0) return false;
        if (n == 0) break;
        if (GetTextCount() + 1 >= sce::kTextLimit) return false;
        texts_.emplace_back(reinterpret_cast<const char*>(data + p), static_cast<size_t>(n));
        p += static_cast<uint32_t>(n) + 1;
    }
    if (p + 1 != size) return false;
    // Walk the code: every instruction fits, names its texts and jumps to
    // instruction starts, and the last one is the end marker.
    starts_.assign(codeEnd_, 0);
    // Jumps may go forward, so targets wait here until the walk has marked every instruction
    // start.
    std::vector<uint32_t> targets;
    uint32_t last = 0;
    for (p = sce::kCodeStart; p < codeEnd_; p += length_) {
        if (!Decode(p)) return false;
        starts_[p] = 1;
        last = p;
        for (const sce::SceOperandRef& r : refs_) {
            // These operands index texts_, which is why the texts are parsed before the code. The
            // value is unsigned, so -1 fails as too large.
            if ((r.letter == 't' || r.letter == 'c' || r.letter == 's') && Le32(data + r.at) >= texts_.size()) return false;
            if (r.letter == 'l') targets.push_back(Le32(data + r.at));
        }
    }
    // The marker byte must be an instruction of its own, not the tail of an operand: with codeEnd_
    // 20, a last instruction at 17 that is 3 long also ends at 20 but is refused.
    if (last != codeEnd_ - 1) return false;
    for (uint32_t t : targets) {
        // The range test guards the index. Offsets below the code start were never marked, so a
        // jump into the header fails too.
        if (t >= codeEnd_ || !starts_[t]) return false;
    }
    pos_ = sce::kCodeStart;
    halted_ = false;
    return true;
}
