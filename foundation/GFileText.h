#pragma once
// Short CR LF text files built and read in a fixed memory buffer. Every
// write keeps the buffer's last byte free, so a created buffer always ends
// in a NUL.
#include "foundation/GFileMem.h"

class GFileText : public GFileMem {
public:
    // Recounts the line ends before the cursor: CR LF, a lone CR and a lone
    // LF each count once.
    virtual void CountLines();
    // A zeroed buffer of size bytes.
    virtual uint32_t Create(uint32_t size);
    // The bytes before the cursor (none: 2, the file is left empty).
    virtual uint32_t Save(const char* name);
    virtual uint32_t Load(const char* name);
    virtual uint32_t SetCursor(uint32_t position);
    // 16 (and nothing of the line end written) when it does not fit.
    virtual uint32_t WriteLine(const char* text);
    // 16 (nothing written) when cursor + length reaches the size.
    virtual uint32_t WriteString(const char* text);
    virtual uint32_t WriteNewlines(int32_t count);
    // Spaces up to the column, or the cursor back to it.
    virtual uint32_t PadToColumn(int32_t column);
    // Copies up to the line end, the buffer's end or maximum - 1 bytes into
    // out (size maximum), and moves past the line end. Null without a
    // buffer or out.
    virtual char* ReadLine(char* out, int32_t maximum);
    // Both 0 without a buffer.
    virtual uint32_t GetLineCount();
    virtual uint32_t GetColumn();

private:
    static constexpr uint32_t kUnknown = 0xFFFFFFFF;
    bool Fits(uint64_t count) const { return static_cast<uint64_t>(cursor_) + count < size_; }
    void Put(const char* bytes, uint32_t count);

    // The count is known for the cursor it was taken at.
    uint32_t lineCount_ = kUnknown;
    uint32_t countedAt_ = 0;
};
