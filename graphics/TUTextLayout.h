#pragma once
// The pen walk over a text's code stream: line breaks, the centred speaker
// name, indents, wrapping with hanging punctuation, the line limit and the
// top clip. It decides where every character goes; a sink sets layers for
// them or only measures.
#include <cstdint>

#include "graphics/GlyphInfo.h"
#include "graphics/TextRequest.h"

struct TextLayoutParams {
    const TextRequest* request = nullptr;
    const uint16_t* codes = nullptr;
    const GlyphInfo* infos = nullptr;
    int glyphCount = 0;   // infos filled for the plain text
    float wrapWidth = 0;
    float indent = 0;
    int lineLimit = 0;    // 0: none
    float topClip = 0;    // 0: none
    bool plain = false;   // plain layout: no indents, no name gap, hanging allowed
    bool noHanging = false;
};

class TUTextLayout {
public:
    // Width the speaker's name is centred in.
    static constexpr float kNameField = 292;
    // Extra gap between the name (or the no-speaker mark) and the text.
    static constexpr float kNameGap = 25;

    struct Placement {
        int index = 0;          // character index in the plain text
        float x = 0, y = 0;     // screen position of the layer
        float width = 0, height = 0;
        const GlyphInfo* glyph = nullptr;
        TUColour colour;        // 0..1
        TUColour shadow;        // 0..1
    };

    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void Character(const Placement& p) = 0;
        // Ruby over the base starting at character `index`; x and y are the
        // pen position (not yet offset by the request) of the base's line.
        virtual void Ruby(float penX, float penY, int index) = 0;
    };

    explicit TUTextLayout(const TextLayoutParams& params);
    // Walks the whole stream; returns the number of lines passed.
    int Run(Sink& sink);

    // Words a code takes in the stream, its parameters included.
    static int CodeLength(uint16_t code);

private:
    bool Character(Sink& sink, int index);
    void Ruby(Sink& sink, int index);
    void Control(uint16_t code, const uint16_t* params);
    void NewLine(float height, float extra);
    float LineStart() const;
    bool WouldWrap(const GlyphInfo& g) const;
    float NameWidth(int codeIndex, int charIndex) const;
    void ResetStyle();

    TextLayoutParams p_;
    const TextRequest& req_;
    float x_ = 0, y_ = 0;
    int lines_ = 0;
    bool afterName_ = false;
    bool hung_ = false;
    TUColour colour_, shadow_;
    float glyphWidth_ = 0, glyphHeight_ = 0;
};
