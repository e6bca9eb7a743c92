/*
 * Builds and reads lines of text at one cursor in a memory buffer. The writers check for room
 * before each write, and both saving and line counting cover the bytes before the cursor. The line
 * count is cached and taken again on demand once the cursor or text has changed.
 */
#include "foundation/GFileText.h"

#include <cstring>

void GFileText::CountLines() {
    if (!buffer_) return;
    uint32_t lines = 0;
    for (uint32_t i = 0; i < cursor_; ++i) {
        uint8_t c = buffer_[i];
        // c still holds the CR after this skip, so the pair adds one line.
        if (c == '\r' && i + 1 < cursor_ && buffer_[i + 1] == '\n') ++i;
        if (c == '\r' || c == '\n') ++lines;
    }
    lineCount_ = lines;
    countedAt_ = cursor_;
}

uint32_t GFileText::Create(uint32_t size) {
    Alloc(size);
    lineCount_ = kUnknown;
    return Fill(0);
}

uint32_t GFileText::Save(const char* name) { return SaveToFile(name, cursor_); }

uint32_t GFileText::Load(const char* name) {
    lineCount_ = kUnknown;
    return LoadFromFile(name, 0);
}

uint32_t GFileText::SetCursor(uint32_t position) {
    lineCount_ = kUnknown;
    return Seek(position);
}

void GFileText::Put(const char* bytes, uint32_t count) {
    std::memcpy(buffer_.get() + cursor_, bytes, count);
    cursor_ += count;
    lineCount_ = kUnknown;
}

uint32_t GFileText::WriteString(const char* text) {
    if (!buffer_) return GFileStatus::kNoBuffer;
    if (!text) return GFileStatus::kNullArgument;
    size_t n = std::strlen(text);
    // With size 10 and cursor 6, three bytes fit and four do not.
    if (!Fits(n)) return GFileStatus::kEnd;
    Put(text, static_cast<uint32_t>(n));
    return GFileStatus::kOk;
}

uint32_t GFileText::WriteLine(const char* text) {
    uint32_t status = WriteString(text);
    if (status) return status;
    if (!Fits(2)) return GFileStatus::kEnd;
    Put("\r\n", 2);
    return GFileStatus::kOk;
}

uint32_t GFileText::WriteNewlines(int32_t count) {
    if (!buffer_) return GFileStatus::kNoBuffer;
    if (count <= 0) return GFileStatus::kOk;
    // The 64-bit product cannot wrap, and one check up front means all line ends are written or
    // none.
    if (!Fits(2ull * static_cast<uint32_t>(count))) return GFileStatus::kEnd;
    for (int32_t i = 0; i < count; ++i) Put("\r\n", 2);
    return GFileStatus::kOk;
}

uint32_t GFileText::PadToColumn(int32_t column) {
    if (!buffer_) return GFileStatus::kNoBuffer;
    uint32_t target = column > 0 ? static_cast<uint32_t>(column) : 0;
    uint32_t c = GetColumn();
    if (target > c) {
        if (!Fits(target - c)) return GFileStatus::kEnd;
        std::memset(buffer_.get() + cursor_, ' ', target - c);
        cursor_ += target - c;
    } else {
        // Going from column 8 to 3 steps back five bytes and erases nothing.
        cursor_ -= c - target;
    }
    return GFileStatus::kOk;
}

char* GFileText::ReadLine(char* out, int32_t maximum) {
    if (!buffer_ || !out || maximum < 1) return nullptr;
    uint32_t n = 0;
    // A maximum of 4 copies three bytes, and a longer line continues on the next call.
    while (n + 1 < static_cast<uint32_t>(maximum) && cursor_ < size_) {
        uint8_t c = buffer_[cursor_];
        if (c == '\r' || c == '\n') {
            ++cursor_;
            if (c == '\r' && cursor_ < size_ && buffer_[cursor_] == '\n') ++cursor_;
            break;
        }
        out[n++] = static_cast<char>(c);
        ++cursor_;
    }
    // At the buffer's end the result is an empty string, not null.
    out[n] = '\0';
    return out;
}

uint32_t GFileText::GetLineCount() {
    if (!buffer_) return 0;
    // PadToColumn moves the cursor without dropping the count, so the position is compared too.
    if (lineCount_ == kUnknown || countedAt_ != cursor_) CountLines();
    return lineCount_;
}

uint32_t GFileText::GetColumn() {
    if (!buffer_) return 0;
    uint32_t i = cursor_;
    while (i > 0 && buffer_[i - 1] != '\n') --i;
    return cursor_ - i;
}
