/*
 * Turns marked-up text into screen layers, in two steps. LayoutText splits the text into a code
 * stream and plain characters, and files the small ruby texts in a list; DrawText renders the
 * characters into one texture and runs the layout, which calls a sink back for each character and
 * ruby it places. The sink decides the outcome: layers for drawing, a bounding box for measuring.
 * The ruby list is shared state: it is filled in text order and used up in the same order by
 * drawing and measuring alike, until ClearText empties it.
 */
#include "graphics/TUFontControl.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "foundation/GString.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGlyphPacker.h"
#include "graphics/TUTextLayout.h"
#include "graphics/TUTextureControl.h"
#include "platform/Platform.h"

namespace {

// The click-wait cursor's opening, started once the text has faded in.
const char kCursorOpening[] = "CursorAnime1";
constexpr float kCursorX = 840, kCursorY = 685;
constexpr int32_t kCursorSize = 32;

constexpr int kRubyTextSize = int(sizeof(RubyEntry::text));
constexpr int kTextSpeedFloor = 5;  // speeds up to this show every character at once

int CharBytes(const char* p) {
    if (!*p) return 0;
    if (GString::IsLeadByte(*p)) return p[1] ? 2 : 0;  // a lone lead byte ends the text
    return 1;
}

TUColour To255(const TUColour& c) { return {c.r * 255, c.g * 255, c.b * 255, c.a * 255}; }

// Up to `count` hex digits at p (fewer at the end of the text); p moves on.
uint32_t ReadHex(const char*& p, int count) {
    uint32_t v = 0;
    // A character that is no hex digit is still consumed and counts as 0, so a code must carry its
    // full number of digits: "1G" read with count 2 gives 16, and a letter of the following text
    // would be swallowed the same way.
    for (int i = 0; i < count && *p; ++i) v = v << 4 | uint32_t(TUFontControl::HexDigit(*p++));
    return v;
}

}  // namespace

// Appends to the code stream and the plain text while room is left for the
// end code; once out of room it takes nothing more.
class TUFontControl::CodeWriter {
public:
    // end_ keeps one word back for the end code. The plain buffer gets at most two bytes per code
    // word, so it must hold 2 * (kMaxTextChars - 1) + 1 bytes with its terminator.
    CodeWriter(uint16_t* codes, char* plain)
        : out_(codes), end_(codes + kMaxTextChars - 1), plain_(plain) {}
    bool Ok() const { return ok_; }
    void Code(std::initializer_list<uint16_t> words) {
        // A code goes in whole or not at all, so a colour never loses its second half. After one
        // refusal shorter codes are refused as well; otherwise the text would go on with a gap.
        if (!ok_ || out_ + words.size() > end_) {
            ok_ = false;
            return;
        }
        for (uint16_t w : words) *out_++ = w;
    }
    // A character of the plain text with its code; literals are not counted.
    void Char(const char* p, int bytes, bool counted = true) {
        // The code goes first: if it is refused the bytes are not written either, and the stream
        // and the plain text keep the same number of characters.
        Code({CodeChar});
        if (!ok_) return;
        std::memcpy(plain_, p, size_t(bytes));
        plain_ += bytes;
        if (counted) counted_ += bytes;
    }
    // Returns bytes, not characters: "A@@B" leaves "A@B" in the plain text and returns 2, while
    // one double-byte character alone also returns 2.
    int Finish() {
        *out_ = CodeEnd;
        *plain_ = 0;
        return counted_;
    }

private:
    uint16_t* out_;
    uint16_t* end_;
    char* plain_;
    int counted_ = 0;
    bool ok_ = true;
};

// Sets the layers of the characters the layout places.
class TUFontControl::LayerSink : public TUTextLayout::Sink {
public:
    LayerSink(TUFontControl& font, TextRequest& request, int32_t group, uint32_t firstLayer,
              TUTexture* texture, uint32_t delay, int fontHeight, float topClip)
        : font_(font), req_(request), group_(group), first_(firstLayer), texture_(texture),
          delay_(delay), fontHeight_(fontHeight), topClip_(topClip) {}

    void Character(const TUTextLayout::Placement& p) override {
        if (!texture_) return;  // measuring only
        const uint32_t k = uint32_t(p.index);
        // With a shadow each character asks for two numbers, the shadow taking the lower one
        // because higher numbers lie on top: from layer 200 on, character 3 asks for 206 and 207.
        // A number in use moves the layer to a free one.
        if (req_.shadow) {
            SetLayer(first_ + 2 * k, p, p.x + 1, p.y + 1, p.shadow);
            req_.lastLayer = SetLayer(first_ + 2 * k + 1, p, p.x, p.y, p.colour);
        } else {
            req_.lastLayer = SetLayer(first_ + k, p, p.x, p.y, p.colour);
        }
    }

    void Ruby(float penX, float penY, int index) override {
        if (!texture_) {
            ++font_.rubyPos_;  // keep the entries in step while measuring
            return;
        }
        font_.DrawRuby(req_, penX, penY, index, fontHeight_, topClip_);
    }

private:
    uint32_t SetLayer(uint32_t number, const TUTextLayout::Placement& p, float x, float y,
                      const TUColour& colour) {
        LayerRecord r;
        r.number = number;
        r.group = group_;
        r.takeNextFree = 1;
        r.x = x;
        r.y = y;
        // Held at 0 first, because converting a negative float to an unsigned type is undefined.
        r.width = uint32_t(std::max(0.0f, p.width));
        r.height = uint32_t(std::max(0.0f, p.height));
        r.srcX = uint32_t(std::max(0, p.glyph->x));
        r.srcY = uint32_t(std::max(0, p.glyph->y));
        r.srcWidth = uint32_t(std::max(0, p.glyph->width));
        r.srcHeight = uint32_t(std::max(0, p.glyph->rowHeight));
        r.texture = texture_;
        r.colour = To255(colour);
        if (req_.mode == 2) {
            Fade(r, uint32_t(p.index));
        } else {
            r.visible = 1;
            r.alpha = 1;
        }
        // A layer that was not stored takes no reference, since no slot would ever give it back;
        // lastLayer then keeps its earlier value.
        if (!g_Layers.SetLayer(r)) return req_.lastLayer;
        g_Textures.AddRef(texture_);  // every layer holds the text texture
        return r.number;
    }

    // A given delay holds for the whole text, which then appears together. Otherwise the text
    // speed is a time per character above the floor: speed 20 delays character 3 by 15 * 3 = 45 ms
    // plus baseDelay. At or below the floor only baseDelay counts, and the fade of 10 ms is a
    // single tick.
    void Fade(LayerRecord& r, uint32_t k) const {
        r.visible = 0;
        r.alpha = 0;
        r.animFlags = AnimAlpha | AnimDelayed | AnimFadeIn;
        r.targetAlpha = 1;
        r.startTime = plat::Time().TimeGetTime();
        const int speed = gralink::TextSpeed();
        if (delay_ > 0) {
            r.delay = delay_;
            r.endTime = 200;
        } else if (speed > kTextSpeedFloor) {
            r.delay = uint32_t(speed - kTextSpeedFloor) * k + req_.baseDelay;
            r.endTime = 200;
        } else {
            r.delay = req_.baseDelay;
            r.endTime = 10;
        }
    }

    TUFontControl& font_;
    TextRequest& req_;
    int32_t group_;
    uint32_t first_;
    TUTexture* texture_;
    uint32_t delay_;
    int fontHeight_;
    float topClip_;
};

// Collects the bounding box of the placed characters.
class TUFontControl::MeasureSink : public TUTextLayout::Sink {
public:
    explicit MeasureSink(TUFontControl& font) : font_(font) {}
    void Character(const TUTextLayout::Placement& p) override {
        // The first character sets the box; growing it from the initial zeros would pull it out to
        // the screen's origin. The order is left, top, right, bottom, and without characters it
        // stays 0.
        if (!any_) {
            box_[0] = p.x, box_[1] = p.y, box_[2] = p.x + p.width, box_[3] = p.y + p.height;
            any_ = true;
            return;
        }
        box_[0] = std::min(box_[0], p.x);
        box_[1] = std::min(box_[1], p.y);
        box_[2] = std::max(box_[2], p.x + p.width);
        box_[3] = std::max(box_[3], p.y + p.height);
    }
    void Ruby(float, float, int) override { ++font_.rubyPos_; }
    const float* Box() const { return box_; }

private:
    TUFontControl& font_;
    float box_[4] = {0, 0, 0, 0};
    bool any_ = false;
};

TUFontControl::TUFontControl() = default;
TUFontControl::~TUFontControl() = default;

// Starts from a fresh request, so values not passed here, such as baseDelay and lastLayer, do not
// carry over from an earlier use.
void TUFontControl::MakeTextRequest(TextRequest& request, const TUColour& textColour,
                                    const TUColour& shadowColour, uint8_t shadow, float x,
                                    float y, float value1, float value2, float letterSpacing,
                                    float lineSpacing, float glyphWidth, float glyphHeight,
                                    uint32_t mode) {
    request = TextRequest();
    request.textColour = textColour;
    request.shadowColour = shadowColour;
    request.shadow = shadow;
    request.x = x;
    request.y = y;
    request.value1 = value1;
    request.value2 = value2;
    request.letterSpacing = letterSpacing;
    request.lineSpacing = lineSpacing;
    request.glyphWidth = glyphWidth;
    request.glyphHeight = glyphHeight;
    request.mode = mode;
}

int TUFontControl::HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// The codes and the plain text are two views of one text: each character has a CodeChar in the
// stream, while the control codes stand in the stream only. A null text gives an empty result, and
// a text too long is cut at the last code that fits.
int TUFontControl::LayoutText(const char* text, uint16_t* codes, char* plain,
                              uint8_t dropJoinedBreaks, int32_t rubyCharWidth) {
    CodeWriter out(codes, plain);
    const char* p = text ? text : "";
    while (*p && out.Ok()) {
        if (*p != '@') {
            // Both bytes of a double-byte character are taken together, so a second byte that
            // equals '@' is not mistaken for a code.
            const int bytes = CharBytes(p);
            if (!bytes) break;
            out.Char(p, bytes);
            p += bytes;
            continue;
        }
        const char sel = p[1];
        if (!sel) break;  // a trailing at sign
        p += 2;
        p = LayoutCode(sel, p, out, dropJoinedBreaks, rubyCharWidth);
    }
    return out.Finish();
}

const char* TUFontControl::LayoutCode(char sel, const char* p, CodeWriter& out,
                                      uint8_t dropJoinedBreaks, int32_t rubyCharWidth) {
    switch (sel) {
        case 'n': {
            // With dropJoinedBreaks "a@nlb" becomes "ab" with no break between; "a@nb" keeps its
            // break.
            const bool joined = *p == 'l';  // "@nl": a break the backlog joins
            if (joined) ++p;
            if (!(joined && dropJoinedBreaks)) out.Code({CodeLineBreak});
            break;
        }
        case 'k': out.Code({CodeNoSpeaker}); break;
        case 'm': out.Code({CodeNameEnd}); break;
        case 'l': out.Code({CodeLeftMargin}); break;
        case 'a': out.Code({CodeName}); break;
        case 'b': out.Code({CodeHalfLine}); break;
        case 'r': out.Code({CodeReset}); break;
        case 'c':
        case 's': {
            const uint32_t argb = ReadHex(p, 8);
            // A colour takes three words, the code and then the high and low half: FF804020 is
            // stored as FF80 and 4020.
            out.Code({sel == 'c' ? CodeTextColour : CodeShadowColour, uint16_t(argb >> 16),
                      uint16_t(argb)});
            break;
        }
        case 'w':
        case 'h': {
            const uint16_t value = uint16_t(ReadHex(p, 2));
            out.Code({sel == 'w' ? CodeGlyphWidth : CodeGlyphHeight, value});
            break;
        }
        case '@': out.Char("@", 1, false); break;  // the literal's code is 0
        case '[': return LayoutRuby(p, out, rubyCharWidth);
        default: break;  // an unknown code vanishes with its letter
    }
    return p;
}

// Reads "base:ruby]" from behind the opening bracket. The base goes into the text like other
// characters, the ruby only into the entry list. A base without a colon still gets an entry, with
// empty text, because its CodeRuby will ask for one.
const char* TUFontControl::LayoutRuby(const char* p, CodeWriter& out, int32_t rubyCharWidth) {
    // Past the last entry the base shows without its ruby.
    const bool ruby = rubyCount_ < kRubyCount && (out.Code({CodeRuby}), out.Ok());
    int32_t base = 0;
    while (*p && *p != ':' && *p != ']' && out.Ok()) {
        const int bytes = CharBytes(p);
        if (!bytes) return p;
        out.Char(p, bytes);
        base += rubyCharWidth;
        p += bytes;
    }
    size_t n = 0;
    char* dest = ruby ? ruby_[rubyCount_].text : nullptr;
    if (*p == ':') {
        for (++p; *p && *p != ']';) {
            const int bytes = CharBytes(p);
            if (!bytes) break;
            // Leaves room for the terminator and cuts a long ruby between characters. The reading
            // goes on to the bracket regardless, so the rest does not show up as normal text.
            if (dest && n + size_t(bytes) < size_t(kRubyTextSize)) {
                std::memcpy(dest + n, p, size_t(bytes));
                n += size_t(bytes);
            }
            p += bytes;
        }
    }
    if (*p == ']') ++p;
    if (ruby) {
        dest[n] = 0;
        // The width assumes rubyCharWidth for each base character: two of them at 24 give 48.
        ruby_[rubyCount_++].baseWidth = base;
    }
    return p;
}

// Counts characters where LayoutText returns bytes. The result is the glyph count, so it must
// split the text just as the layout codes did.
int TUFontControl::CountChars(const char* plain) {
    int n = 0;
    for (const char* p = plain; p && *p && n < kMaxTextChars; ++n) {
        const int bytes = CharBytes(p);
        if (!bytes) break;
        p += bytes;
    }
    return n;
}

// Hands on pointers to the request, the codes and the glyph records, so these must outlive the
// layout's run.
TextLayoutParams TUFontControl::Params(const TextRequest& request, const uint16_t* codes,
                                       const GlyphInfo* infos, int count, int wrapWidth,
                                       int lineLimit, float topClip, bool plainLayout,
                                       bool noHanging) {
    TextLayoutParams params;
    params.request = &request;
    params.codes = codes;
    params.infos = infos;
    params.glyphCount = count;
    params.wrapWidth = float(wrapWidth);
    params.indent = float(g_Textures.GetIndentWidth());
    params.lineLimit = lineLimit;
    params.topClip = topClip;
    params.plain = plainLayout;
    params.noHanging = noHanging;
    return params;
}

// Returns the group, or -1 without codes. infos needs room for one record per character of the
// plain text. While measuring is on, no texture is made and the sink places nothing; only the line
// count is reported, and the click cursor is not started.
int32_t TUFontControl::DrawText(TextRequest& request, const uint16_t* codes, int32_t group,
                                const char* plain, GlyphInfo* infos, int wrapWidth,
                                uint32_t firstLayer, int fontWidth, int fontHeight,
                                const char* face, uint8_t startCursor, int lineLimit,
                                float topClip, uint32_t delay, uint8_t plainLayout, int,
                                uint8_t noHanging) {
    if (!codes) return -1;
    const int count = CountChars(plain);
    // Clears what an earlier text left in the records.
    std::fill(infos, infos + count, GlyphInfo());
    const bool measuring = gralink::IsMeasuring();
    TUTexture* texture = nullptr;
    if (measuring) {
        g_Textures.MeasureText(plain, infos, fontWidth, fontHeight, face);
    } else {
        texture = g_Textures.CreateFontTexture(nullptr, TUGlyphPacker::kTextureSide,
                                               TUGlyphPacker::kTextureSide);
        g_Textures.DrawTextToTexture(nullptr, plain, texture, infos, fontWidth, fontHeight, face);
    }
    TUTextLayout layout(Params(request, codes, infos, count, wrapWidth, lineLimit, topClip,
                               plainLayout, noHanging));
    LayerSink sink(*this, request, group, firstLayer, texture, delay, fontHeight, topClip);
    const int lines = layout.Run(sink);
    // The layers hold the texture now; without any it goes at once.
    g_Textures.ReleaseTexture(texture);
    if (measuring) {
        gralink::ReportMeasuredLines(lines + 1);
    } else if (startCursor == 1) {
        QueueClickCursor();
    }
    return group;
}

void TUFontControl::QueueClickCursor() {
    g_Anime.SetPending(kCursorOpening, kCursorX, kCursorY, kCursorSize, kCursorSize,
                       TUSysAnime::kCursorSlot, false);
}

// Measures whether or not measuring is switched on, and makes neither texture nor layers. The line
// count is both reported and returned; box, if given, must hold four floats.
int TUFontControl::DrawTextB(TextRequest& request, const uint16_t* codes, int32_t,
                             const char* plain, GlyphInfo* infos, int wrapWidth, uint32_t,
                             int fontWidth, int fontHeight, const char* face, uint8_t,
                             int lineLimit, float topClip, float* box) {
    if (!codes) return -1;
    const int count = CountChars(plain);
    std::fill(infos, infos + count, GlyphInfo());
    g_Textures.MeasureText(plain, infos, fontWidth, fontHeight, face);
    TUTextLayout layout(
        Params(request, codes, infos, count, wrapWidth, lineLimit, topClip, true, false));
    MeasureSink sink(*this);
    const int lines = layout.Run(sink) + 1;
    gralink::ReportMeasuredLines(lines);
    if (box) std::copy(sink.Box(), sink.Box() + 4, box);
    return lines;
}

// Draws one ruby by a nested DrawText. Its stream consists of CodeChar alone, so the nested call
// meets no further ruby and the recursion ends after one level.
void TUFontControl::DrawRuby(const TextRequest& outer, float penX, float penY, int index,
                             int fontHeight, float topClip) {
    if (rubyPos_ >= rubyCount_) return;
    // The entry is used up even if the clip below drops the ruby, so the next base does not get
    // this one's text.
    const RubyEntry& entry = ruby_[rubyPos_++];
    const int n = CountChars(entry.text);
    const int q = entry.baseWidth / 12, r = entry.baseWidth % 12;
    TextRequest ruby;
    ruby.textColour = outer.textColour;
    ruby.shadowColour = {0, 0, 0, 1};
    ruby.shadow = 1;
    // Amounts to half of the base width less 12 per ruby character. A base of 48 with 2 characters
    // gives q 4, r 0 and a shift of 12; a base of 24 with 4 gives -12, so the ruby sticks out
    // evenly on both sides.
    ruby.x = outer.x + penX + float(r / 2 + 6 * (q - n));  // centred over the base
    ruby.y = outer.y + penY - float(fontHeight);
    ruby.lineSpacing = 16;
    ruby.glyphWidth = ruby.glyphHeight = float(kRubyFontHeight);
    ruby.mode = outer.mode;
    if (topClip > 0 && ruby.y - ruby.glyphHeight < topClip) return;

    uint16_t codes[kMaxTextChars];
    std::fill(codes, codes + n, uint16_t(CodeChar));
    codes[n] = CodeEnd;
    const int speed = gralink::TextSpeed();
    // The same sum as in the fade of the base, so both appear together: speed 15, index 4 and
    // baseDelay 100 give 10 * 4 + 100 = 140.
    const uint32_t delay =
        speed > kTextSpeedFloor ? uint32_t(speed - kTextSpeedFloor) * uint32_t(index) + outer.baseDelay : 0;
    rubyDrawing_ = 1;
    g_Textures.SetRubyDrawing(true);
    // Uses its own glyph records, because the outer layout is still reading those of the base
    // text.
    DrawText(ruby, codes, kRubyGroup, entry.text, rubyInfos_, 800, kRubyFirstLayer,
             kRubyFontWidth, kRubyFontHeight, gralink::FontFace(), 0, 0, 0, delay, 1, 0, 0);
    g_Textures.SetRubyDrawing(false);
    rubyDrawing_ = 0;
}

// Rewinds the ruby list for texts of any group, so text laid out before this must be laid out
// again to show its ruby. The ruby layers themselves lie in kRubyGroup and go only when that group
// is cleared.
void TUFontControl::ClearText(int32_t group) {
    g_Layers.DeleteGroup(group);
    rubyCount_ = 0;
    rubyPos_ = 0;
}
