/*
 * Walks a text's code stream with a pen (x_, y_) and hands each visible character to the sink with
 * its final position, size and colours. Run steps through the codes: characters go to Character,
 * which wraps, hangs or clips them, ruby marks go to Ruby, and the rest go to Control, which moves
 * the pen or changes the style. Wrapping, ruby and control codes share the same pen, so the order
 * of the codes decides the layout. Run does not reset the pen, style or line count, so one object
 * serves one walk.
 */
#include "graphics/TUTextLayout.h"

namespace {

// The high word comes first: words 0xFF80, 0x4020 give alpha 1, red 0.50, green 0.25, blue 0.13.
TUColour ColourFromWords(const uint16_t* w) {
    const uint32_t argb = uint32_t(w[0]) << 16 | w[1];
    return {float((argb >> 16) & 0xFF) / 255, float((argb >> 8) & 0xFF) / 255,
            float(argb & 0xFF) / 255, float(argb >> 24) / 255};
}

}  // namespace

// The request is held by reference and the codes and infos by pointer, so all three must outlive
// this object, and request must not be null.
TUTextLayout::TUTextLayout(const TextLayoutParams& params) : p_(params), req_(*params.request) {
    ResetStyle();
}

int TUTextLayout::CodeLength(uint16_t code) {
    switch (code) {
        case CodeTextColour:
        case CodeShadowColour: return 3;
        case CodeGlyphWidth:
        case CodeGlyphHeight: return 2;
        default: return 1;
    }
}

void TUTextLayout::ResetStyle() {
    colour_ = req_.textColour;
    shadow_ = req_.shadowColour;
    glyphWidth_ = req_.glyphWidth;
    glyphHeight_ = req_.glyphHeight;
}

int TUTextLayout::Run(Sink& sink) {
    int k = 0;
    for (int i = 0; i < kMaxTextChars && p_.codes[i] != CodeEnd; i += CodeLength(p_.codes[i])) {
        const uint16_t code = p_.codes[i];
        // A code whose parameters would pass the end of the buffer ends the walk, so Control never
        // reads beyond it.
        if (i + CodeLength(code) > kMaxTextChars) break;
        if (code == CodeChar) {
            if (k >= p_.glyphCount || !Character(sink, k)) break;
            ++k;
        } else if (code == CodeRuby) {
            // The ruby code comes before its base, so k already names the base character and is
            // not advanced.
            if (k < p_.glyphCount) Ruby(sink, k);
        } else if (code == CodeName) {
            // A name 92 wide starts at (292 - 92) / 2 = 100.
            x_ = (kNameField - NameWidth(i + 1, k)) / 2;
        } else {
            Control(code, p_.codes + i + 1);
        }
    }
    return lines_;
}

float TUTextLayout::LineStart() const {
    if (afterName_) return p_.indent;
    return p_.plain ? 0 : -p_.indent;
}

void TUTextLayout::NewLine(float height, float extra) {
    y_ += height + req_.lineSpacing + extra;
    ++lines_;
}

void TUTextLayout::Control(uint16_t code, const uint16_t* params) {
    const float gap = p_.plain ? 0 : kNameGap;
    switch (code) {
        case CodeLineBreak:
            x_ = LineStart();
            NewLine(req_.glyphHeight, 0);
            break;
        case CodeNoSpeaker:
            x_ = p_.plain ? 0 : -p_.indent;
            NewLine(req_.glyphHeight, gap);
            break;
        // The first text line starts at 0; afterName_ makes later line starts use the indent
        // instead.
        case CodeNameEnd:
            x_ = 0;
            NewLine(req_.glyphHeight, gap);
            afterName_ = true;
            break;
        case CodeLeftMargin:
            x_ = 0;
            NewLine(req_.glyphHeight, 0);
            break;
        // Moves the pen without counting a line, so it uses up none of lineLimit: height 24 and
        // spacing 4 move it by 16.
        case CodeHalfLine:
            x_ = 0;
            y_ += req_.glyphHeight / 2 + req_.lineSpacing;
            break;
        case CodeTextColour:
            colour_ = ColourFromWords(params);
            if (req_.mode == 2) colour_.a = 0;  // the fade gives the opacity
            break;
        case CodeShadowColour: shadow_ = ColourFromWords(params); break;
        case CodeGlyphWidth: glyphWidth_ = params[0]; break;
        case CodeGlyphHeight: glyphHeight_ = params[0]; break;
        case CodeReset: ResetStyle(); break;
        default: break;
    }
}

// Looks ahead to the end of the name without moving the pen; charIndex is a copy, so Run's own
// count stays put.
float TUTextLayout::NameWidth(int codeIndex, int charIndex) const {
    float w = 0;
    for (int i = codeIndex; i < kMaxTextChars; i += CodeLength(p_.codes[i])) {
        const uint16_t code = p_.codes[i];
        if (code == CodeEnd || code == CodeNameEnd) break;
        if (code != CodeChar) continue;
        if (charIndex >= p_.glyphCount) break;
        const GlyphInfo& g = p_.infos[charIndex++];
        w += float(g.width + g.originX);
    }
    return w;
}

// Tests the nominal cell, not the drawn width, and an exact fit stays: with wrapWidth 480 and a
// cell of 24, x 456 fits and 457 wraps.
bool TUTextLayout::WouldWrap(const GlyphInfo& g) const {
    return x_ + glyphWidth_ * g.widthFactor > p_.wrapWidth;
}

bool TUTextLayout::Character(Sink& sink, int index) {
    const GlyphInfo& g = p_.infos[index];
    if (!WouldWrap(g)) {
        hung_ = false;
    } else if (p_.plain && !p_.noHanging && g.noLineStart && !hung_) {
        hung_ = true;  // stays at the end of the full line, once in a row
    } else {
        x_ = 0;
        NewLine(glyphHeight_, 0);
        x_ = LineStart();
        hung_ = false;
    }
    // Checked after wrapping, so with lineLimit 3 a character that lands when lines_ is 3 is not
    // placed, and false ends the walk.
    if (p_.lineLimit != 0 && lines_ == p_.lineLimit) return false;

    // y_ is the bottom edge of the line, hence the glyph height taken off.
    const float top = req_.y + y_ - glyphHeight_;
    if ((p_.topClip > 0 && top < p_.topClip) || g.clipped) {
        // A clipped character advances the pen exactly as a drawn one does, so what follows keeps
        // its place.
        x_ += float(g.width + g.originX) + req_.letterSpacing;
        return true;
    }
    x_ += float(g.originX);
    Placement place;
    place.index = index;
    place.x = req_.x + x_;
    place.y = top;
    place.width = float(g.width);
    place.height = glyphHeight_;
    place.glyph = &g;
    place.colour = colour_;
    place.shadow = shadow_;
    sink.Character(place);
    x_ += float(g.width) + req_.letterSpacing;
    return true;
}

void TUTextLayout::Ruby(Sink& sink, int index) {
    // A base that will wrap takes its ruby to the start of the next line.
    if (WouldWrap(p_.infos[index])) {
        // Must match the step Character will take for the base: the same wrap test, line start and
        // height. The pen itself is left alone.
        sink.Ruby(LineStart(), y_ + glyphHeight_ + req_.lineSpacing, index);
    } else {
        sink.Ruby(x_, y_, index);
    }
}
