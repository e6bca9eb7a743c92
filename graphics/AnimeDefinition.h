#pragma once
// One named frame animation as the definition tables hold it: where its
// frames lie in the picture sheet, its timing and its frame list.
#include <cstdint>
#include <string>
#include <vector>

struct AnimeDefinition {
    static constexpr uint32_t kFrameEnd = 0xFFFFFFFFu;
    // Mode: 0 and 3, frames in rows with a 2-texel gap after each; 1, the
    // frame number is a texel offset right of sheet x; 2, it counts frames
    // down from sheet y.
    enum Mode : uint32_t { kRows = 0, kOffsetRight = 1, kDownwards = 2, kRowsToo = 3 };

    std::string picture;
    uint32_t sheetX = 0, sheetY = 0;
    uint32_t frameWidth = 0, frameHeight = 0;
    uint32_t loopWait = 0;    // ms before the first change and after each pass
    uint32_t loopJitter = 0;  // ms: a random 0..jitter-1 is added to each loop wait
    uint32_t frameWait = 0;   // ms per frame
    int32_t repeat = 0;       // < 0 endless; n passes; 500 one pass
    uint32_t mode = kRows;
    std::vector<uint32_t> frames;  // ends with kFrameEnd
};
