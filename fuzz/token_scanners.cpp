// The token scanners, number readers and the text line reader on arbitrary
// text; the first byte picks the destination size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/GFileAnalyzeCpp.h"
#include "foundation/GFileText.h"

namespace {

// Gives the scanner its own copy of the input. The copy is skipped for zero bytes because memcpy
// needs valid pointers even when it moves nothing.
template <typename File>
void Fill(File* file, const uint8_t* data, size_t size) {
    file->Alloc(static_cast<uint32_t>(size));
    if (size) std::memcpy(file->GetMemBuffer(), data, size);
}

// The destination with a guard byte behind it.
void CheckWords(GFileAnalyze* scanner, int32_t maximum) {
    // The scanner is told of maximum bytes while the buffer has one more, so a write one past the
    // limit changes the '#'. With maximum 4 a token may hold three characters and its zero.
    std::vector<char> out(static_cast<size_t>(maximum) + 1, '#');
    uint32_t last = 0;
    while (scanner->NextToken(out.data(), maximum) == 0) {
        if (out[static_cast<size_t>(maximum)] != '#' || std::strlen(out.data()) >= static_cast<size_t>(maximum)) std::abort();
        // The cursor may rest exactly on the end but not beyond it, and the line number may stand
        // still between tokens but not fall.
        if (scanner->GetCursor() > scanner->GetMemSize() || scanner->GetLine() < last) std::abort();
        last = scanner->GetLine();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Gives 1 to 64: byte 63 yields 64, byte 64 yields 1 again.
    int32_t maximum = 1 + data[0] % 64;
    ++data, --size;

    GFileAnalyze plain;
    Fill(&plain, data, size);
    CheckWords(&plain, maximum);
    GFileAnalyzeCpp cpp;
    Fill(&cpp, data, size);
    CheckWords(&cpp, maximum);

    GFileAnalyzeCpp numbers;
    Fill(&numbers, data, size);
    std::vector<char> word(GFileAnalyze::kWordSize + 1, '#');
    // The readers take turns on one cursor, so each starts where a different one stopped. The cap
    // of 200 calls ends the loop even if the status stays 0.
    for (int i = 0; numbers.GetNumberStatus() == 0 && i < 200; ++i) {
        switch (i % 5) {
            case 0: numbers.ReadInt(word.data()); break;
            case 1: numbers.ReadUInt(word.data()); break;
            case 2: numbers.ReadHex(word.data()); break;
            case 3: numbers.ReadHex8(word.data()); break;
            case 4: numbers.ReadFloat(word.data()); break;
        }
        if (word[GFileAnalyze::kWordSize] != '#') std::abort();
    }

    GFileText text;
    Fill(&text, data, size);
    std::vector<char> line(static_cast<size_t>(maximum) + 1, '#');
    while (text.GetCursor() < text.GetMemSize()) {
        uint32_t before = text.GetCursor();
        text.ReadLine(line.data(), maximum);
        if (line[static_cast<size_t>(maximum)] != '#' || text.GetCursor() > text.GetMemSize()) std::abort();
        // Each call must move the cursor, or this loop would not end. A one-byte destination has
        // room for the terminator alone, so it is exempt and gets a single call.
        if (text.GetCursor() == before && maximum > 1) std::abort();
        if (maximum == 1) break;
    }
    text.GetLineCount();
    text.GetColumn();
    return 0;
}
