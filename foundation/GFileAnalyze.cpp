/*
 * Splits a text held in memory into words. NextToken skips the separators at the cursor, then
 * copies bytes up to the next separator; both halves go through the virtual SkipSeparators and
 * ReadToken, so a derived scanner can change them while the loops stay shared. Cursor and line
 * count move together as bytes are passed. A zero byte at the cursor when NextToken starts is the
 * end of the text.
 */
#include "foundation/GFileAnalyze.h"

#include <cstring>

GFileAnalyze::GFileAnalyze() { SetDefaultSeparators(); }
GFileAnalyze::~GFileAnalyze() = default;

// memchr works by length, so the NUL can be a member of the set when count covers it. A null or
// empty set matches nothing.
bool GFileAnalyze::IsIn(uint8_t c, const char* set, int32_t count) {
    return set && count > 0 && std::memchr(set, c, static_cast<size_t>(count)) != nullptr;
}

void GFileAnalyze::SkipLoop(const char* set, int32_t count, bool comments) {
    while (!AtEnd()) {
        if (comments) SkipComments();
        // SkipComments may have run to the end, so AtEnd is tested again before Here reads the
        // buffer.
        if (AtEnd() || !IsIn(Here(), set, count)) return;
        Advance();
    }
}

void GFileAnalyze::SkipComments() {
    // A comment needs two bytes to be recognised, so a slash in the last byte stays text. The loop
    // goes round again for a comment that directly follows another.
    while (cursor_ + 1 < size_ && Here() == '/') {
        uint8_t next = buffer_[cursor_ + 1];
        if (next == '/') {
            cursor_ += 2;
            while (!AtEnd() && Here() != 0) {
                bool lineEnd = Here() == '\n';
                Advance();
                // The line feed belongs to the comment, but passes through Advance first so that
                // it is counted.
                if (lineEnd) break;
            }
        } else if (next == '*') {
            cursor_ += 2;
            while (!AtEnd() && Here() != 0) {
                if (Here() == '*' && cursor_ + 1 < size_ && buffer_[cursor_ + 1] == '/') {
                    cursor_ += 2;
                    break;
                }
                Advance();
            }
        } else {
            return;
        }
    }
}

char* GFileAnalyze::QuotedWord(char* out, int32_t maximum) {
    ++cursor_;  // the opening quote
    int32_t n = 0;
    // A string longer than the destination is cut; the rest of it is
    // passed over, so that it cannot be taken for further words.
    while (!AtEnd() && Here() != '"' && Here() != 0) {
        // The limit keeps a byte for the NUL while the cursor goes on: with maximum 4, a quoted
        // abcdef gives abc.
        if (n < maximum - 1) out[n++] = static_cast<char>(Here());
        Advance();
    }
    // A string without a closing quote leaves the cursor on the zero byte or at the end, where the
    // next NextToken returns kEnd.
    if (!AtEnd() && Here() == '"') ++cursor_;  // the closing quote
    out[n] = '\0';
    return out + n;
}

char* GFileAnalyze::WordLoop(const char* set, int32_t count, char* out, int32_t maximum, bool cpp) {
    if (!out || maximum < 1) return out;
    // The separators as a table: a word's every byte is tested against them.
    bool separator[256] = {};
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    for (int32_t i = 0; set && i < count; ++i) separator[static_cast<uint8_t>(set[i])] = true;
    int32_t n = 0;
    while (!AtEnd()) {
        uint8_t c = Here();
        if (cpp && c == '/') {
            SkipComments();
            if (AtEnd()) break;
            // Read again, because the cursor now stands behind the comment, or still on a slash
            // that opens none. A comment does not end a word: ab, a block comment and cd give
            // abcd.
            c = Here();
        }
        if (cpp && c == '"') {
            if (n == 0) return QuotedWord(out, maximum);
            break;  // the quote begins the next word
        }
        // With maximum 4 the word abcdef gives abc and the cursor stays on d.
        if (separator[c] || n == maximum - 1) break;
        out[n++] = static_cast<char>(c);
        Advance();
    }
    out[n] = '\0';
    return out + n;
}

void GFileAnalyze::SkipSeparators(const char* set, int32_t count) {
    if (buffer_) SkipLoop(set, count, false);
}

char* GFileAnalyze::ReadToken(const char* set, int32_t count, char* out, int32_t maximum) {
    if (!buffer_) {
        if (out && maximum > 0) out[0] = '\0';
        return out;
    }
    return WordLoop(set, count, out, maximum, false);
}

char* GFileAnalyze::ReadToken(const char* set, int32_t count, char* out) {
    return ReadToken(set, count, out, kWordSize);
}

uint32_t GFileAnalyze::Load(const char* name) {
    line_ = 0;
    // Reset here because Alloc keeps the old cursor when the new file has the size of the old
    // buffer.
    cursor_ = 0;
    return LoadFromFile(name, 0);
}

uint32_t GFileAnalyze::SetSeparators(const char* set) {
    if (!set) return GFileStatus::kNullArgument;
    separators_ = set;
    return GFileStatus::kOk;
}

uint32_t GFileAnalyze::SetDefaultSeparators() { return SetSeparators("\r\n\t ,"); }

uint32_t GFileAnalyze::NextToken(char* out, int32_t maximum) {
    if (!out || maximum < 1) return GFileStatus::kNullArgument;
    out[0] = '\0';
    if (maximum < 2) return GFileStatus::kNullArgument;  // no room for a byte: no progress
    if (!buffer_) return GFileStatus::kNotReady;
    // The set's NUL is a separator too.
    const char* set = separators_.c_str();
    auto count = static_cast<int32_t>(separators_.size() + 1);
    // Has to come before the skip, which takes the NUL as one more separator and would step over
    // it. The cursor stays put, so further calls return kEnd again.
    if (AtEnd() || Here() == 0) return GFileStatus::kEnd;
    SkipSeparators(set, count);
    if (AtEnd() || Here() == 0) return GFileStatus::kEnd;
    ReadToken(set, count, out, maximum);
    return GFileStatus::kOk;
}

uint32_t GFileAnalyze::NextToken(char* out) { return NextToken(out, kWordSize); }

uint32_t GFileAnalyze::GetLine() const { return line_; }
void GFileAnalyze::SetLine(uint32_t line) { line_ = line; }
