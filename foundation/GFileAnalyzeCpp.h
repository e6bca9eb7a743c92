#pragma once
// The scanner with C++-style comments (// to the line end, /* to */),
// double-quoted strings as single words, and readers that turn the next
// word into a number.
#include "foundation/GFileAnalyze.h"

class GFileAnalyzeCpp : public GFileAnalyze {
public:
    void SkipSeparators(const char* set, int32_t count) override;
    // A quote at the start of a word makes the quoted text (without quotes,
    // no escapes) the word; a quote later in a word ends it. A string longer
    // than the destination is cut and the rest of it passed over.
    char* ReadToken(const char* set, int32_t count, char* out, int32_t maximum) override;
    using GFileAnalyze::ReadToken;

    // Each reads the next word into `word` (GFileAnalyze::kWordSize bytes)
    // and converts it from its first byte up to the first byte that does not
    // fit the form; 0 when no word was read (see GetNumberStatus).
    // Values wrap in 32 bits.
    // 0x1A hex; 0b1*0- bits; a word starting with o O x X is a bit pattern of
    // * o O (one) and - x X (zero); else decimal with an optional '-'.
    virtual int32_t ReadInt(char* word);
    // As ReadInt, but a word starting with * - o O x X is a bit pattern and
    // any other is unsigned decimal.
    virtual uint32_t ReadUInt(char* word);
    virtual uint32_t ReadHex(char* word);  // optional 0x, hex digits
    virtual double ReadFloat(char* word);  // optional '-', digits, one '.'
    virtual uint32_t ReadHex8(char* word);  // at most 8 hex digits, no prefix

    // The status of the word the last number reader read (0: read).
    uint32_t GetNumberStatus() const { return numberStatus_; }

private:
    bool NextWord(char* word);

    uint32_t numberStatus_ = 0;
};
