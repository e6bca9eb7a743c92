#pragma once
// How one text is to be drawn: colours, origin, spacing, sizes, fade mode.
#include <cstdint>

#include "graphics/TUColour.h"

struct TextRequest {
    TUColour textColour;   // 0..1
    TUColour unused[4];    // zero, not read
    TUColour shadowColour;
    uint8_t shadow = 0;    // 1: a shadow layer one pixel right and down
    uint8_t second = 0;    // always 0
    float x = 0, y = 0;    // origin; a character lies at x + pen x, y + pen y - height
    float value1 = 0, value2 = 0;  // not read by the renderer
    float letterSpacing = 0;
    float lineSpacing = 0;
    float glyphWidth = 0;   // used by the wrap test
    float glyphHeight = 0;  // height of a line and of a character's layer
    uint32_t mode = 0;      // 0 show at once, 2 fade every character in
    uint32_t baseDelay = 0; // ms added to every character's delay
    uint32_t lastLayer = 0; // written: the last character layer set
};

// Codes of the stream LayoutText makes from markup.
enum TextCode : uint16_t {
    CodeChar = 0x0000,
    CodeLineBreak = 0xFF01,
    CodeNoSpeaker = 0xFF02,
    CodeNameEnd = 0xFF03,
    CodeLeftMargin = 0xFF04,
    CodeName = 0xFF05,
    CodeHalfLine = 0xFF06,
    CodeTextColour = 0xFF07,
    CodeShadowColour = 0xFF08,
    CodeGlyphWidth = 0xFF09,
    CodeGlyphHeight = 0xFF0A,
    CodeReset = 0xFF0B,
    CodeRuby = 0xFF0C,
    CodeEnd = 0xFFFE,
};
