#pragma once
// The text renderer: turns marked-up text into a code stream and a plain
// text, rasterises the plain text into a fresh text texture and gives every
// character a layer of its own (with an optional shadow layer beneath).
// Typewriter display is the layers' delayed fade-in.
#include <cstdint>

#include "graphics/GlyphInfo.h"
#include "graphics/TUTextLayout.h"
#include "graphics/TextRequest.h"
#include "graphics/TUTexture.h"

struct RubyEntry {
    char text[1000];
    int32_t baseWidth;  // pixels of the base text
};

class TUFontControl {
public:
    static constexpr int kRubyCount = 100;
    // Size of a plain-text buffer for LayoutText.
    static constexpr int kPlainSize = 2 * kMaxTextChars + 2;
    // The ruby line's font, layers and group.
    static constexpr int kRubyFontWidth = 6, kRubyFontHeight = 12;
    static constexpr uint32_t kRubyFirstLayer = 4400;
    static constexpr int32_t kRubyGroup = 1;

    TUFontControl();
    virtual ~TUFontControl();
    TUFontControl(const TUFontControl&) = delete;
    TUFontControl& operator=(const TUFontControl&) = delete;

    static void MakeTextRequest(TextRequest& request, const TUColour& textColour,
                                const TUColour& shadowColour, uint8_t shadow, float x, float y,
                                float value1, float value2, float letterSpacing,
                                float lineSpacing, float glyphWidth, float glyphHeight,
                                uint32_t mode);

    // codes holds kMaxTextChars words, plain kPlainSize bytes. Returns the
    // bytes written to the plain text ("@@" not counted).
    int LayoutText(const char* text, uint16_t* codes, char* plain, uint8_t dropJoinedBreaks,
                   int32_t rubyCharWidth);

    // infos holds kMaxTextChars entries. Returns the group, -1 for no codes.
    int32_t DrawText(TextRequest& request, const uint16_t* codes, int32_t group, const char* plain,
                     GlyphInfo* infos, int wrapWidth, uint32_t firstLayer, int fontWidth,
                     int fontHeight, const char* face, uint8_t startCursor, int lineLimit,
                     float topClip, uint32_t delay, uint8_t plainLayout, int unused,
                     uint8_t noHanging);
    // The measuring twin: the same layout, no layer; the bounding box
    // (left, top, right, bottom) goes to `box` when given. Returns the lines.
    int DrawTextB(TextRequest& request, const uint16_t* codes, int32_t group, const char* plain,
                  GlyphInfo* infos, int wrapWidth, uint32_t firstLayer, int fontWidth,
                  int fontHeight, const char* face, uint8_t startCursor, int lineLimit,
                  float topClip, float* box);

    void ClearText(int32_t group);
    // Queues the click-wait cursor to start once the message text has faded in.
    static void QueueClickCursor();
    static int HexDigit(char c);

    void SetDrawFlag(uint8_t on) { rubyDrawing_ = on; }
    uint8_t GetDrawFlag() const { return rubyDrawing_; }
    uint32_t GetRubyCount() const { return rubyCount_; }
    const RubyEntry& GetRuby(uint32_t i) const { return ruby_[i < kRubyCount ? i : 0]; }

private:
    class CodeWriter;
    class LayerSink;
    class MeasureSink;

    const char* LayoutCode(char sel, const char* p, CodeWriter& out, uint8_t dropJoinedBreaks,
                           int32_t rubyCharWidth);
    const char* LayoutRuby(const char* p, CodeWriter& out, int32_t rubyCharWidth);
    void DrawRuby(const TextRequest& outer, float penX, float penY, int index, int fontHeight,
                  float topClip);
    static int CountChars(const char* plain);
    static TextLayoutParams Params(const TextRequest& request, const uint16_t* codes,
                                   const GlyphInfo* infos, int count, int wrapWidth,
                                   int lineLimit, float topClip, bool plainLayout, bool noHanging);

    RubyEntry ruby_[kRubyCount] = {};
    GlyphInfo rubyInfos_[kMaxTextChars];
    uint32_t rubyCount_ = 0;
    uint32_t rubyPos_ = 0;
    uint8_t rubyDrawing_ = 0;
};
