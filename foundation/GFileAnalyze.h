#pragma once
// The word scanner of the compilers: a whole source file in memory, read
// one word at a time between separator bytes, counting lines on the way.
#include <cstdint>
#include <string>

#include "foundation/GFileMem.h"

class GFileAnalyze : public GFileMem {
public:
    // The destination size the forms without a maximum assume: such a word
    // is cut after kWordSize - 1 bytes.
    static constexpr int32_t kWordSize = 1000;

    GFileAnalyze();
    ~GFileAnalyze() override;

    // `count` bytes of `set` are separators (the NUL included when count is
    // its length + 1).
    virtual void SkipSeparators(const char* set, int32_t count);
    // Copies one word into out (at most maximum - 1 bytes, NUL-terminated)
    // and returns the end of the copy. A cut word leaves the cursor at the cut.
    virtual char* ReadToken(const char* set, int32_t count, char* out, int32_t maximum);
    virtual char* ReadToken(const char* set, int32_t count, char* out);
    // Line 0, cursor 0, the whole file.
    virtual uint32_t Load(const char* name);
    virtual uint32_t SetSeparators(const char* set);
    virtual uint32_t SetDefaultSeparators();  // CR, LF, tab, space, comma
    // The next word into out (size maximum): 3 for no out or a maximum
    // below 2, 5 without text,
    // 16 at the end of the text (out is then empty).
    virtual uint32_t NextToken(char* out, int32_t maximum);
    virtual uint32_t NextToken(char* out);
    // Line feeds the scanner has moved past; each is counted once.
    virtual uint32_t GetLine() const;
    virtual void SetLine(uint32_t line);

protected:
    bool AtEnd() const { return cursor_ >= size_; }
    uint8_t Here() const { return buffer_[cursor_]; }
    // Moves past one byte, counting it when it is a line feed.
    void Advance() {
        if (Here() == '\n') ++line_;
        ++cursor_;
    }
    static bool IsIn(uint8_t c, const char* set, int32_t count);
    void SkipLoop(const char* set, int32_t count, bool comments);
    char* WordLoop(const char* set, int32_t count, char* out, int32_t maximum, bool cpp);
    // Skips line and block comments at the cursor.
    void SkipComments();
    char* QuotedWord(char* out, int32_t maximum);

private:
    uint32_t line_ = 0;
    std::string separators_;
};
