/*
 * Turns a word-based definition source into a stream of typed little-endian records, and fills the
 * lookup tables from such a stream. Load drives both halves: CompileDefine takes words from the
 * scanner, CompileKeyword writes records through Writer, and the saved file is then decoded and
 * handed to ParseRecords, which refills the tables the getters read. The two halves share no code
 * for a record's shape, so field order and limits must agree between CompileKeyword, ParseRecord
 * and RecordLayout. Every parse clears the tables first, so pointers and references taken from
 * them do not outlive a reload.
 */
#include "scenario/TUSceSystem.h"

#include <cstring>

#include "app/AppGlobals.h"
#include "app/PlayStateRecord.h"
#include "app/TUSysSave.h"
#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "foundation/RecordFile.h"
#include "scenario/SceDefaultHost.h"
#include "scenario/SceTexts.h"
#include "scenario/SceWords.h"

namespace {

// The tag that opens each record in the stream. The numbers are part of the file format, so
// changing one makes files already compiled unreadable for that type.
enum RecordType : uint32_t {
    kCgName = 2,
    kAnime = 4,
    kComment = 5,
    kMemory = 6,
    kScene = 7,
    kBalloon = 8,
    kThought = 9,
    kColour = 10,
    kFlowXY = 11,
    kFlowText = 12,
};

// Text limits count characters without the closing 0, and both the compiler and the parser apply
// them. A name of 511 characters therefore just fits the 512-byte field of an animation.
constexpr uint32_t kCgNameLimit = 267;
constexpr uint32_t kLongText = 999;
constexpr uint32_t kBalloonName = 499;
constexpr uint32_t kShortText = 399;
constexpr uint32_t kAnimeName = 511;
constexpr uint32_t kAnimePicture = 259;
// Byte offsets inside the fixed animation block, which leave no gaps: the name takes 512 bytes,
// the picture 260 (to 772), seven values 28 (to 800), then repeat and count. The frame list has
// 500 slots of 4 bytes, 808 to 2808, for 499 frames and the end mark; the mode fills the last 4 of
// the 2812 bytes.
constexpr uint32_t kAnimeNameAt = 0;
constexpr uint32_t kAnimePictureAt = 512;
constexpr uint32_t kAnimeValuesAt = 772;
constexpr uint32_t kAnimeRepeatAt = 800;
constexpr uint32_t kAnimeCountAt = 804;
constexpr uint32_t kAnimeFramesAt = 808;
constexpr uint32_t kAnimeModeAt = 2808;
constexpr uint32_t kFrameEnd = 0xFFFFFFFFu;

// Alpha, red, green, blue from the top byte down, the order in which FukiColor builds its value.
// They fill the first seven slots; the others start as opaque white.
constexpr uint32_t kDefaultColours[7] = {0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                         0xFFFF00FF, 0xFF00FFFF, 0xFFFFFF00};
// The bit for each filter in record order. The order is not ascending, so a filter's bit must be
// looked up here and not worked out by shifting.
constexpr uint32_t kFilterBit[10] = {0x20, 0x01, 0x02, 0x40, 0x04, 0x80, 0x08, 0x100, 0x10, 0x200};

using sce::Le32;

// The fields of each record type in order: i a u32, t a 0-ended text, a the
// bytes of an animation; none for a type that is not ours.
std::string_view RecordLayout(uint32_t type) {
    switch (type) {
    case kCgName:
    case kFlowText: return "it";
    case kAnime: return "a";
    case kComment: return "tt";
    case kMemory: return "iit";
    case kScene: return "iiiiiiiiiiiiiitt";  // index, route, two values, ten filters, title, text
    case kBalloon: return "ttiii";
    case kThought: return "ttiiii";
    case kColour: return "ii";
    case kFlowXY: return "iiii";
    }
    // An empty layout is how ParseRecords recognises an unknown type, so a new record type needs
    // its row here as well as in ParseRecord.
    return {};
}

}  // namespace

// Bounded reads over the record stream: every read fails past its end.
class TUSceSystem::Reader {
public:
    Reader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    uint32_t Pos() const { return pos_; }
    // Takes any position unchecked; the reads that follow compare it with the size themselves.
    void Seek(uint32_t pos) { pos_ = pos; }
    // Passes over one record's fields whatever their values; false when the
    // record runs past the end.
    bool Skip(std::string_view layout) {
        for (char field : layout) {
            const uint32_t n = field == 'i' ? 4 : field == 'a' ? kAnimeSize : 0;
            // The position is compared first because the sizes are unsigned: past the end, size_ -
            // pos_ would wrap to a huge number and pass the test.
            if (n && (pos_ > size_ || size_ - pos_ < n)) return false;
            pos_ += n;
            if (field != 't') continue;
            // Looks for the closing 0 up to the end of the data with no length limit, so a record
            // refused for an over-long text can still be stepped over.
            const void* end = pos_ < size_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
            if (!end) return false;
            pos_ = uint32_t(static_cast<const uint8_t*>(end) - data_) + 1;
        }
        return true;
    }
    bool U32(uint32_t* v) {
        // When pos_ lies past the end the subtraction wraps and the first test lets it through;
        // the second one catches that case.
        if (size_ - pos_ < 4 || pos_ > size_) return false;
        *v = Le32(data_ + pos_);
        pos_ += 4;
        return true;
    }
    bool I32(int32_t* v) {
        uint32_t u = 0;
        bool ok = U32(&u);
        *v = static_cast<int32_t>(u);
        return ok;
    }
    // Accepts at most limit characters before the 0: with a limit of 399 the 0 may stand at index
    // 399 but not at 400. On failure neither the position nor the output changes.
    bool Text(std::string* out, uint32_t limit) {
        for (uint32_t q = pos_; q < size_ && q - pos_ <= limit; ++q) {
            if (data_[q] != 0) continue;
            out->assign(reinterpret_cast<const char*>(data_ + pos_), q - pos_);
            pos_ = q + 1;
            return true;
        }
        return false;
    }
    bool Bytes(uint8_t* out, uint32_t n) {
        if (size_ - pos_ < n || pos_ > size_) return false;
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t pos_ = 0;
};

// The record stream being compiled.
class TUSceSystem::Writer {
public:
    // Clears the target at once, so the previous record stream is gone even if the compile then
    // fails.
    explicit Writer(std::vector<uint8_t>& out) : out_(out) { out_.clear(); }
    void U32(uint32_t v) {
        uint8_t b[4];
        PutLe32(b, v);
        Bytes(b, 4);
    }
    void Text(const std::string& s) {
        Bytes(s.data(), static_cast<uint32_t>(s.size()));
        uint8_t zero = 0;
        Bytes(&zero, 1);
    }
    void Bytes(const void* p, uint32_t n) {
        // A piece that does not fit is dropped and full_ stays set. The callers go on writing, so
        // the stream has a hole from here on and must not be used; CompileDefine asks Full() once
        // at the end.
        if (out_.size() + n > kRecordLimit) {
            full_ = true;
            return;
        }
        const auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    bool Full() const { return full_; }

private:
    std::vector<uint8_t>& out_;
    bool full_ = false;
};

// Reads up to the first 0 with no bound of its own; ParseAnime has checked that both names end
// inside their fields.
std::string TUSceSystem::Anime::Name() const {
    return std::string(reinterpret_cast<const char*>(bytes.data() + kAnimeNameAt));
}
std::string TUSceSystem::Anime::Picture() const {
    return std::string(reinterpret_cast<const char*>(bytes.data() + kAnimePictureAt));
}
uint32_t TUSceSystem::Anime::FrameCount() const { return Le32(bytes.data() + kAnimeCountAt); }
// The index is not checked. Frame(FrameCount()) is allowed and yields the end mark.
uint32_t TUSceSystem::Anime::Frame(uint32_t i) const { return Le32(bytes.data() + kAnimeFramesAt + 4 * i); }
uint32_t TUSceSystem::Anime::Mode() const { return Le32(bytes.data() + kAnimeModeAt); }
uint32_t TUSceSystem::Anime::Value(uint32_t k) const { return k < 7 ? Le32(bytes.data() + kAnimeValuesAt + 4 * k) : 0; }
int32_t TUSceSystem::Anime::Repeat() const { return static_cast<int32_t>(Le32(bytes.data() + kAnimeRepeatAt)); }

// The picture table has its full size from the start, and clearing gives every table its defaults,
// so the getters have slots to read before anything is loaded.
TUSceSystem::TUSceSystem() : cg_(std::make_unique<CgEntry[]>(kCgLimit)) { ClearTables(); }

// Defined here because the header only declares ScenarioHost, and deleting ownHost_ needs the
// complete type.
TUSceSystem::~TUSceSystem() = default;

// A host given to SetHost is borrowed and goes first; otherwise a default one is made on first use
// and owned here.
ScenarioHost& TUSceSystem::Host() {
    if (host_) return *host_;
    if (!ownHost_) ownHost_ = std::make_unique<SceDefaultHost>();
    return *ownHost_;
}

// Tables addressed by an index in the record are refilled to full size with unused entries, so a
// valid index can be read even if no record set it. Comments, balloons, thoughts and animations
// grow by appending and start empty.
void TUSceSystem::ClearTables() {
    cgCount_ = 0;
    for (int i = 0; i < kCgLimit; ++i) cg_[i] = CgEntry{};
    flowCount_ = 0;
    flow_.assign(kFlowLimit, FlowPosition{});
    sceneCount_ = 0;
    scenes_.assign(kSceneLimit, Scene{});
    comments_.clear();
    memory_.assign(kMemoryLimit, MemoryText{});
    flowTextCount_ = 0;
    flowTexts_.assign(kFlowTextLimit, std::string());
    balloons_.clear();
    thoughts_.clear();
    colours_.fill(0xFFFFFFFF);
    std::copy(std::begin(kDefaultColours), std::end(kDefaultColours), colours_.begin());
    animes_.clear();
}

// ---- loading ------------------------------------------------------------

bool TUSceSystem::Load(const char* name, int mode) {
    compileOk_ = false;
    // From here on false can mean a failed compile, an undecodable file or simply mode 4;
    // LastCompileOk tells the compile result apart.
    if (!name) return false;
    std::string base = Host().DataFolder() + name;
    bool compileMode = mode == 2 || mode == 3 || mode == 4;
    if (compileMode) log_.StartRun();
    // In modes 2 and 3 a source that cannot be loaded is no error: the compiled file is read as it
    // stands.
    if (compileMode && scanner_.Load((base + ".txt").c_str()) == 0) {
        compileOk_ = CompileDefine();
        if (!compileOk_) return false;
        // The tables are filled from the saved file below, not from this buffer, so both ways into
        // the tables use the same decoding.
        records_.clear();
        if (mode == 4) return false;
    } else if (mode == 4) {
        // Nothing to compile: the compile mode still ends, and says why.
        log_.WriteFileProblem(std::string(name) + ".txt", SceText::SourceUnreadable);
        return false;
    }
    GFileMem file;
    GFileMem plain;
    GSecretFile codec;
    // A compiled file that cannot be loaded still gives true, and the tables keep what they held.
    // The size limit allows for the largest record stream plus the header of its encoded form.
    if (file.LoadWholeFile((base + ".dat").c_str(), kRecordLimit + GSecret::kHeaderSize) != 0) return true;
    // ParseRecords fails only for null data with a size, so the message box in practice reports a
    // failed decode. Single bad records are logged and do not end up here.
    if (codec.DecodeMem(&file, &plain) != 0 || !ParseRecords(plain.GetMemBuffer(), plain.GetMemSize())) {
        Host().MessageBox(SceTextOf(SceText::DefineBadFile), SceTextOf(SceText::System));
        return false;
    }
    return true;
}

// Needs the buffer CompileDefine filled; after Load has compiled successfully it is empty, and
// parsing it just clears the tables.
bool TUSceSystem::ParseDefine() { return ParseRecords(records_.data(), static_cast<uint32_t>(records_.size())); }

bool TUSceSystem::ParseRecords(const uint8_t* data, uint32_t size) {
    ClearTables();
    if (!data && size) return false;
    Reader in(data, size);
    while (!in.AtEnd()) {
        const uint32_t at = in.Pos();
        uint32_t type = 0;
        // Fails when fewer than 4 bytes are left. The type is still 0 then, and the log line shows
        // it so.
        if (!in.U32(&type)) {
            LogSkippedRecord(type, at);  // a few bytes after the last record
            break;
        }
        // ParseRecord may give up halfway through a record, so the start of its fields is kept for
        // Skip to begin from.
        const uint32_t fields = in.Pos();
        if (ParseRecord(type, in)) continue;
        // A type that is not ours is passed over: the next u32 is the next
        // type. A bad record of ours is skipped whole, with a line for it;
        // one cut off by the end of the file ends the tables.
        in.Seek(fields);
        const std::string_view layout = RecordLayout(type);
        if (layout.empty()) continue;
        LogSkippedRecord(type, at);
        // Ending here still returns true, and the records read before the cut stay in the tables.
        if (!in.Skip(layout)) break;
    }
    return true;
}

void TUSceSystem::LogSkippedRecord(uint32_t type, uint32_t offset) {
    log_.Write(SceTextOf(SceText::DefineSkippedOpen) + std::to_string(type) + SceTextOf(SceText::DefineSkippedAt) +
               std::to_string(offset) + SceTextOf(SceText::DefineSkippedClose));
}

// Reads a record whole before it stores anything, so false leaves the tables untouched. It refuses
// records cut short, over-long texts, indexes outside the table and additions to a full table.
bool TUSceSystem::ParseRecord(uint32_t type, Reader& in) {
    uint32_t index = 0;
    std::string text;
    switch (type) {
    case kCgName:
        if (!in.U32(&index) || !in.Text(&text, kCgNameLimit) || index >= kCgLimit || cgCount_ >= kCgLimit)
            return false;
        cg_[index].name = GString(text.c_str());
        cg_[index].number = static_cast<int32_t>(index);
        cg_[index].group = 0;
        // Counts records, not distinct slots: a second record with the same index overwrites the
        // entry and is counted again.
        ++cgCount_;
        return true;
    case kAnime: return ParseAnime(in);
    case kComment: {
        SaveComment c;
        if (!in.Text(&c.label, kLongText) || !in.Text(&c.text, kLongText)) return false;
        if (static_cast<int>(comments_.size()) >= kCommentLimit) return false;
        comments_.push_back(std::move(c));
        return true;
    }
    case kMemory: {
        uint32_t value = 0;
        if (!in.U32(&index) || !in.U32(&value) || !in.Text(&text, kShortText) || index >= kMemoryLimit) return false;
        memory_[index] = {text, value, 1};
        return true;
    }
    case kScene: {
        int32_t i = 0;
        Scene s;
        bool ok = in.I32(&i) && in.I32(&s.route) && in.I32(&s.value[0]) && in.I32(&s.value[1]);
        for (int k = 0; ok && k < 10; ++k) ok = in.I32(&s.filter[k]);
        ok = ok && in.Text(&s.title, kLongText) && in.Text(&s.description, kLongText);
        if (!ok || i < 0 || i >= kSceneLimit) return false;
        // The ten filters are also packed into one mask, kept beside the single values.
        s.filterBits = FilterBits(s.filter);
        s.used = 1;
        scenes_[static_cast<size_t>(i)] = std::move(s);
        // Scenes may be set in any order, so the count is no bound for the index: a single record
        // for scene 150 gives a count of 1.
        ++sceneCount_;
        return true;
    }
    case kBalloon:
    case kThought: {
        Balloon b;
        bool ok = in.Text(&b.first, kBalloonName) && in.Text(&b.second, kBalloonName) && in.U32(&b.value1) &&
                  in.I32(&b.value[0]) && in.I32(&b.value[type == kBalloon ? 2 : 1]);
        if (type == kBalloon) b.value[1] = b.value[0];
        if (type == kThought) ok = ok && in.I32(&b.value[2]);
        std::vector<Balloon>& table = type == kBalloon ? balloons_ : thoughts_;
        if (!ok || static_cast<int>(table.size()) >= kBalloonLimit) return false;
        table.push_back(std::move(b));
        return true;
    }
    case kColour: {
        uint32_t colour = 0;
        if (!in.U32(&index) || !in.U32(&colour) || index >= kColourCount) return false;
        colours_[index] = colour;
        return true;
    }
    case kFlowXY: {
        FlowPosition f;
        for (uint32_t& v : f.value) {
            if (!in.U32(&v)) return false;
        }
        if (flowCount_ >= kFlowLimit) return false;
        f.used = 1;
        // These records carry no index; their place in the stream decides the slot.
        flow_[static_cast<size_t>(flowCount_++)] = f;
        return true;
    }
    case kFlowText:
        if (!in.U32(&index) || !in.Text(&text, kShortText) || index >= kFlowTextLimit) return false;
        flowTexts_[index] = text;
        ++flowTextCount_;
        return true;
    }
    return false;  // a type that is not ours
}

// Takes the block as one piece and checks what the Anime accessors rely on, since they read
// without bounds.
bool TUSceSystem::ParseAnime(Reader& in) {
    Anime a;
    if (!in.Bytes(a.bytes.data(), kAnimeSize)) return false;
    // Both names end inside their fields; the frame list ends with its mark.
    if (std::memchr(a.bytes.data() + kAnimeNameAt, 0, 512) == nullptr) return false;
    if (std::memchr(a.bytes.data() + kAnimePictureAt, 0, 260) == nullptr) return false;
    uint32_t mode = a.Mode();
    uint32_t n = a.FrameCount();
    // The count must be tested before Frame(n) is read: at the largest count, 499, the mark sits
    // in the last slot, at byte 2804, just before the mode.
    if (mode > 3 || n < 1 || n > kFrameLimit || a.Frame(n) != kFrameEnd) return false;
    animes_.push_back(a);
    return true;
}

// Only values above 0 set a bit; 0 and negative ones leave it clear. Filters 0 and 3 set to 1 give
// 0x20 | 0x40 = 0x60.
uint32_t TUSceSystem::FilterBits(const int32_t filter[10]) {
    uint32_t bits = 0;
    for (int k = 0; k < 10; ++k) {
        if (filter[k] > 0) bits |= kFilterBit[k];
    }
    return bits;
}

// ---- the compiler -----------------------------------------------------------

std::string TUSceSystem::Word() {
    // Emptied first so that once the source has ended each further call returns an empty string
    // instead of the last word again.
    word_[0] = '\0';
    if (!ended_ && scanner_.NextToken(word_.data(), static_cast<int32_t>(word_.size() - 1)) != 0) ended_ = true;
    return std::string(word_.data());
}

// Int and UInt hand the scanner the same buffer Word uses, which is why Word returns a copy and
// not a pointer into it.
int32_t TUSceSystem::Int() { return scanner_.ReadInt(word_.data()); }
uint32_t TUSceSystem::UInt() { return scanner_.ReadUInt(word_.data()); }

bool TUSceSystem::CompileDefine() {
    // Sized from the whole source, so even a source that is one single word fits with its closing
    // 0.
    word_.assign(static_cast<size_t>(scanner_.GetMemSize()) + 2, '\0');
    ended_ = false;
    pictures_ = commentRecords_ = balloonRecords_ = thoughtRecords_ = flowRecords_ = 0;
    Writer out(records_);
    while (!ended_ && scanner_.GetCursor() < scanner_.GetMemSize()) {
        std::string word = Word();
        // CompileKeyword returns true for words it does not know, so false means a refused record.
        // The first one stops the compile before anything is saved.
        if (word.empty() || CompileKeyword(word, out)) continue;
        log_.WriteAtLine(SceTextOf(SceText::FlagWordOpen) + word + SceTextOf(SceText::DefineBadRecord),
                        static_cast<int>(scanner_.GetLine()) + 1);
        return false;
    }
    // Checked before the file is written, so a stream with dropped pieces does not replace the
    // compiled file.
    if (out.Full()) {
        log_.Write(SceTextOf(SceText::DefineFull));
        return false;
    }
    if (WriteRecordFile(Host().DataFolder() + "brw_define.dat", records_.data(), records_.size())) return true;
    log_.WriteFileProblem("brw_define.dat", SceText::CannotWrite);
    return false;
}

// Reads the words of one record and writes it; false for a value outside
// its table or field. Words that are no keyword are skipped.
bool TUSceSystem::CompileKeyword(const std::string& word, Writer& out) {
    using sce::SameNoCase;
    // Takes the next word even when it is too long, and only then reports whether it fits the
    // limit.
    auto text = [&](uint32_t limit, std::string* t) {
        *t = Word();
        return t->size() <= limit;
    };
    std::string a;
    std::string b;
    if (SameNoCase(word, "FlagCGNameSet") || SameNoCase(word, "FCGNS")) {
        out.U32(kCgName);
        // The source gives no index: pictures are numbered from 0 in the order they appear. The
        // tag and number are written before the checks, which is harmless because a refusal
        // abandons the whole stream.
        out.U32(static_cast<uint32_t>(pictures_));
        if (!text(kCgNameLimit, &a) || ++pictures_ > kCgLimit) return false;
        out.Text(a);
    } else if (SameNoCase(word, "SetAnime") || SameNoCase(word, "SA")) {
        return CompileAnime(out);
    } else if (SameNoCase(word, "SaveComment")) {
        // The tests run left to right and each text call takes a word, so their order is the order
        // of the fields in the source.
        if (!text(kLongText, &a) || !text(kLongText, &b) || ++commentRecords_ > kCommentLimit) return false;
        out.U32(kComment);
        out.Text(a);
        out.Text(b);
    } else if (SameNoCase(word, "MemoryText")) {
        uint32_t index = UInt();
        uint32_t value = UInt();
        if (!text(kShortText, &a) || index >= kMemoryLimit) return false;
        out.U32(kMemory);
        out.U32(index);
        out.U32(value);
        out.Text(a);
    } else if (SameNoCase(word, "SceneSet")) {
        int32_t v[14];
        // Fourteen numbers in the order of the scene record: index, route, two values, ten
        // filters. Only the index is checked here.
        for (int32_t& x : v) x = Int();
        if (!text(kLongText, &a) || !text(kLongText, &b) || v[0] < 0 || v[0] >= kSceneLimit) return false;
        out.U32(kScene);
        for (int32_t x : v) out.U32(static_cast<uint32_t>(x));
        out.Text(a);
        out.Text(b);
    } else if (SameNoCase(word, "FukiMid") || SameNoCase(word, "FukiMidMind")) {
        bool thought = SameNoCase(word, "FukiMidMind");
        if (!text(kBalloonName, &a) || !text(kBalloonName, &b)) return false;
        int& count = thought ? thoughtRecords_ : balloonRecords_;
        if (++count > kBalloonLimit) return false;
        out.U32(thought ? kThought : kBalloon);
        out.Text(a);
        out.Text(b);
        out.U32(UInt());
        // The number of values must match what ParseRecord reads for the same type, or the parser
        // loses its place in the stream.
        for (int k = 0; k < (thought ? 3 : 2); ++k) out.U32(static_cast<uint32_t>(Int()));
    } else if (SameNoCase(word, "FukiColor")) {
        uint32_t index = UInt();
        uint32_t r = UInt();
        uint32_t g = UInt();
        uint32_t bl = UInt();
        if (index >= kColourCount) return false;
        out.U32(kColour);
        out.U32(index);
        // Alpha is fixed at full: 255, 128, 0 gives 0xFFFF8000.
        out.U32(0xFF000000u | r << 16 | g << 8 | bl);
    } else if (SameNoCase(word, "FlowXYSet")) {
        // The 1000th position is accepted and the next one refused, in step with the parser's own
        // limit.
        if (++flowRecords_ > kFlowLimit) return false;
        out.U32(kFlowXY);
        for (int k = 0; k < 4; ++k) out.U32(UInt());
    } else if (SameNoCase(word, "FlowText")) {
        uint32_t index = UInt();
        if (!text(kShortText, &a) || index >= kFlowTextLimit) return false;
        out.U32(kFlowText);
        out.U32(index);
        out.Text(a);
    }
    return true;
}

// Builds the whole block in memory and writes it only after the checks, so a refused animation
// adds nothing to the stream. The mode comes second in the source but is stored at the end of the
// block.
bool TUSceSystem::CompileAnime(Writer& out) {
    Anime a;
    std::string name = Word();
    uint32_t mode = UInt();
    std::string picture = Word();
    if (name.size() > kAnimeName || picture.size() > kAnimePicture) return false;
    // Copied without a closing 0: the block starts zeroed and the lengths were checked, so at
    // least one 0 remains after each name.
    std::memcpy(a.bytes.data() + kAnimeNameAt, name.data(), name.size());
    std::memcpy(a.bytes.data() + kAnimePictureAt, picture.data(), picture.size());
    for (uint32_t k = 0; k < 7; ++k) PutLe32(a.bytes.data() + kAnimeValuesAt + 4 * k, UInt());
    PutLe32(a.bytes.data() + kAnimeRepeatAt, static_cast<uint32_t>(Int()));
    uint32_t n = UInt();
    if (n < 1 || n > kFrameLimit || mode > 3) return false;
    PutLe32(a.bytes.data() + kAnimeCountAt, n);
    PutLe32(a.bytes.data() + kAnimeModeAt, mode);
    uint8_t* frames = a.bytes.data() + kAnimeFramesAt;
    // Modes 0 and 2 list a number for every frame; modes 1 and 3 give one step, and the list is
    // worked out from it. A step of 3 with 4 frames gives 0, 3, 6, 9.
    if (mode == 0 || mode == 2) {
        for (uint32_t k = 0; k < n; ++k) PutLe32(frames + 4 * k, UInt());
    } else {
        uint32_t step = static_cast<uint32_t>(Int());
        for (uint32_t k = 0; k < n; ++k) PutLe32(frames + 4 * k, k * step);
    }
    // Goes into the slot after the last frame, where ParseAnime looks for it; the limit of 499
    // frames keeps that slot free.
    PutLe32(frames + 4 * n, kFrameEnd);
    out.U32(kAnime);
    out.Bytes(a.bytes.data(), kAnimeSize);
    return true;
}

// ---- tables -------------------------------------------------------------------

const char* TUSceSystem::GetCgName(int32_t i) const {
    return i >= 0 && i < kCgLimit ? cg_[i].name.GetBuffer() : "";
}

int32_t TUSceSystem::GetCgGroup(int32_t i) const { return i >= 0 && i < kCgLimit ? cg_[i].group : 0; }

// A slot no record has set is returned as well, with used at 0; null means only that n is outside
// the table.
const TUSceSystem::Scene* TUSceSystem::GetScene(int n) const {
    return n >= 0 && n < kSceneLimit ? &scenes_[static_cast<size_t>(n)] : nullptr;
}

const char* TUSceSystem::GetSceneTitle(int n) const {
    const Scene* s = GetScene(n);
    return s ? s->title.c_str() : "";
}

// The first animation with the name wins, ignoring case, and a null name finds nothing. The
// pointer leads into the table and is invalid after the next parse.
const TUSceSystem::Anime* TUSceSystem::FindAnime(const char* name) const {
    for (const Anime& a : animes_) {
        if (name && sce::SameNoCase(a.Name(), name)) return &a;
    }
    return nullptr;
}

// Puts the text of the first comment with this label into the play state's status text. Without a
// match the old text stays.
void TUSceSystem::SetSceneTitleForLabel(const char* label) {
    if (!label) return;
    for (const SaveComment& c : comments_) {
        if (!sce::SameNoCase(c.label, label)) continue;
        PlayStateRecord& play = *g_Save.GetData();
        // The field is zeroed whole and at most its size less one is copied, so a long text is
        // cut, the last byte stays 0 and nothing of a longer earlier text remains.
        std::memset(play.statusText, 0, sizeof play.statusText);
        std::memcpy(play.statusText, c.text.data(), std::min(c.text.size(), sizeof play.statusText - 1));
        return;
    }
}
