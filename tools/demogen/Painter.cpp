/*
 * Runs a recipe by looking up the first word of each command in a table of handlers and passing it
 * the shared Context and an Args reader over the remaining words. A handler reads its arguments in
 * order, checks that they parsed, and then calls the canvas or the text painter. Parse failures
 * are collected inside Args, so handlers can read several values before testing Ok once. The first
 * command that fails ends the run with a message, and what was drawn before it stays on the
 * canvas.
 */
#include "tools/demogen/Painter.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "platform/TextCodec.h"

namespace demogen {
namespace {

// The words of one command, read in order; the first failure sticks.
class Args {
public:
    // Keeps a reference, so the command must outlive the reader.
    explicit Args(const Command& c) : c_(c) {}

    // The whole word must be a decimal number: "12x" clears ok_ but still returns 12, so a result
    // means nothing until Ok has been checked.
    int Int() {
        const std::string& w = Next();
        char* end = nullptr;
        long v = std::strtol(w.c_str(), &end, 10);
        if (end == w.c_str() || *end != '\0') ok_ = false;
        return static_cast<int>(v);
    }
    Box BoxArg() {
        Box b;
        b.x = Int();
        b.y = Int();
        b.width = Int();
        b.height = Int();
        return b;
    }
    // #RRGGBB or #RRGGBBAA, as 0xAARRGGBB.
    uint32_t Colour() {
        // When the words have run out, Next gives an empty one, which the length test below
        // rejects.
        const std::string& w = Next();
        if ((w.size() != 7 && w.size() != 9) || w[0] != '#') {
            ok_ = false;
            return 0;
        }
        char* end = nullptr;
        unsigned long v = std::strtoul(w.c_str() + 1, &end, 16);
        if (*end != '\0') ok_ = false;
        if (w.size() == 7) return 0xFF000000u | static_cast<uint32_t>(v);
        // The file puts alpha last and the canvas wants it first: #11223344 is read as 0x11223344
        // and becomes 0x44112233.
        return static_cast<uint32_t>(v >> 8) | static_cast<uint32_t>(v & 0xFF) << 24;
    }
    const std::string& Word() { return Next(); }
    bool More() const { return at_ < c_.words.size(); }
    bool Ok() const { return ok_; }

private:
    const std::string& Next() {
        // Static, because a reference is returned even when no word is left.
        static const std::string none;
        if (at_ >= c_.words.size()) {
            ok_ = false;
            return none;
        }
        return c_.words[at_++];
    }

    const Command& c_;
    // Word 0 is the command name, which Paint has already used.
    size_t at_ = 1;
    bool ok_ = true;
};

struct Context {
    Canvas& canvas;
    TextPainter& text;
    // May be null, in which case "shrink" fails.
    const DrawnPictures* drawn;
};

// Leaves *out untouched when the name is unknown.
bool AlignFrom(const std::string& w, Align* out) {
    static const std::map<std::string, Align> names = {
        {"left", Align::Left}, {"centre", Align::Centre}, {"right", Align::Right}};
    auto it = names.find(w);
    if (it == names.end()) return false;
    *out = it->second;
    return true;
}

// Trailing options of a text: shadow <colour>, outline <colour>, bold.
bool TextOptions(Args& a, TextStyle* style) {
    while (a.More()) {
        const std::string& w = a.Word();
        if (w == "shadow") {
            style->shadow = a.Colour();
        } else if (w == "outline") {
            style->outline = a.Colour();
        } else if (w == "bold") {
            style->weight = 700;
        } else {
            return false;
        }
    }
    return true;
}

// The text painter is given CP932, so text that fails to convert fails the command before anything
// is drawn.
bool DrawText(Context& c, const Box& box, const std::string& utf8, const TextStyle& style) {
    std::string cp932;
    if (!plat::Utf8ToCp932(utf8, &cp932)) return false;
    return c.text.Draw(c.canvas, box, cp932, style);
}

bool Text(Context& c, Args& a) {
    Box box;
    box.x = a.Int();
    box.y = a.Int();
    box.width = a.Int();
    TextStyle style;
    style.size = a.Int();
    style.colour = a.Colour();
    const bool aligned = AlignFrom(a.Word(), &style.align);
    const std::string utf8 = a.Word();
    // Ok comes last because TextOptions still reads words that can fail. The box height stays 0,
    // since the command has no word for it.
    if (!aligned || !TextOptions(a, &style) || !a.Ok()) return false;
    return DrawText(c, box, utf8, style);
}

// Three pictures of a button (normal, hover, on), two pixels apart, one
// under the other or side by side, as the UI elements find them.
bool Button(Context& c, Args& a) {
    Box box = a.BoxArg();
    const std::string layout = a.Word();
    const std::string label = a.Word();
    // The size may be left out; a button 40 high then gets text of size 20.
    const int size = a.More() ? a.Int() : box.height / 2;
    if (!a.Ok() || (layout != "stacked" && layout != "side")) return false;
    struct Look {
        uint32_t top, bottom, border, text;
    };
    const Look looks[3] = {
        {0xF0324A78, 0xF01C2A48, 0xFF8FA8D8, 0xFFFFFFFF},
        {0xF04C72B8, 0xF02A4680, 0xFFFFFFFF, 0xFFFFF4C0},
        {0xF0D8954A, 0xF09A5A22, 0xFFFFE2A8, 0xFFFFFFFF},
    };
    for (int k = 0; k < 3; ++k) {
        Box b = box;
        // With a height of 40 the three pictures start 0, 42 and 84 below the given y.
        if (layout == "stacked") b.y += k * (box.height + 2);
        else b.x += k * (box.width + 2);
        c.canvas.ShadedPanel(b, looks[k].top, looks[k].bottom, looks[k].border, 8, 2);
        TextStyle style;
        style.size = size;
        style.colour = looks[k].text;
        style.shadow = 0xA0000000;
        style.align = Align::Centre;
        // The text gets a box as tall as its size, centred in the button: height 40 and size 20
        // put it 10 down.
        if (!DrawText(c, {b.x, b.y + (b.height - size) / 2, b.width, size}, label, style)) return false;
    }
    return true;
}

bool Gradient(Context& c, Args& a) {
    Box box = a.BoxArg();
    // Declarators are evaluated left to right, so `from` takes the first colour. As arguments of
    // one call, the two reads would have no fixed order.
    uint32_t from = a.Colour(), to = a.Colour();
    GradientKind kind = GradientKind::Vertical;
    bool over = false;
    // The last direction named wins, and "vertical" just spells out the default.
    while (a.More()) {
        const std::string& w = a.Word();
        if (w == "horizontal") kind = GradientKind::Horizontal;
        else if (w == "radial") kind = GradientKind::Radial;
        else if (w == "over") over = true;
        else if (w != "vertical") return false;
    }
    if (!a.Ok()) return false;
    c.canvas.Gradient(box, from, to, kind, over);
    return true;
}

// "shrink <picture> <x> <y> <w> <h>": an earlier picture reduced into the box.
bool Shrink(Context& c, Args& a) {
    const std::string name = a.Word();
    const Box box = a.BoxArg();
    // Surplus words are refused here, before the canvas is touched.
    if (!a.Ok() || a.More() || !c.drawn) return false;
    auto it = c.drawn->find(name);
    if (it == c.drawn->end()) return false;
    c.canvas.Shrink(it->second, box);
    return true;
}

using Handler = std::function<bool(Context&, Args&)>;

// Built on the first call and shared afterwards. The handlers keep no state of their own; what
// they need comes in through Context and Args.
const std::map<std::string, Handler>& Handlers() {
    static const std::map<std::string, Handler> handlers = {
        {"fill",
         [](Context& c, Args& a) {
             uint32_t colour = a.Colour();
             if (a.Ok()) c.canvas.Fill({0, 0, c.canvas.Width(), c.canvas.Height()}, colour);
             return a.Ok() && !a.More();
         }},
        {"rect",
         [](Context& c, Args& a) {
             Box b = a.BoxArg();
             uint32_t colour = a.Colour();
             if (a.Ok()) c.canvas.Fill(b, colour);
             return a.Ok() && !a.More();
         }},
        {"panel",
         [](Context& c, Args& a) {
             Box b = a.BoxArg();
             uint32_t fill = a.Colour(), border = a.Colour();
             int radius = a.Int(), width = a.Int();
             if (a.Ok()) c.canvas.Panel(b, fill, border, radius, width);
             return a.Ok() && !a.More();
         }},
        {"turn",
         [](Context& c, Args& a) {
             Box b = a.BoxArg();
             int x = a.Int(), y = a.Int();
             if (a.Ok()) c.canvas.Turn(b, x, y);
             return a.Ok() && !a.More();
         }},
        {"gradient", Gradient},
        {"text", Text},
        {"button", Button},
        {"shrink", Shrink},
    };
    return handlers;
}

}  // namespace

bool Paint(const Recipe& recipe, Canvas* canvas, TextPainter* text, std::string* error,
           const DrawnPictures* drawn) {
    Context context{*canvas, *text, drawn};
    for (const Command& command : recipe.commands) {
        // Relies on a command having at least one word, which ParseRecipes ensures by skipping
        // blank lines.
        auto it = Handlers().find(command.words[0]);
        Args args(command);
        // The unknown name is tested first, so the end iterator is never dereferenced.
        if (it == Handlers().end() || !it->second(context, args)) {
            *error = "line " + std::to_string(command.line) + ": cannot draw \"" + command.words[0] + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace demogen
