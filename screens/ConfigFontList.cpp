/*
 * Shows a window of nine rows onto the ring of installed faces, each name drawn in its own face.
 * The only state is top_, which Wrap keeps inside the list; FaceAtRow turns a row into a face
 * index from it, and Draw turns those into text. Scrolling draws nothing by itself, so Draw must
 * follow a change of top_. Rows and sample use separate text groups, so either can be replaced
 * without the other.
 */
#include "screens/ConfigFontList.h"

#include "graphics/GraphicsGlobals.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUFontNameList.h"

namespace {

constexpr int kRowTextGroup = 70;
constexpr int kLastListGroup = 74;
constexpr int kSampleGroup = 75;
constexpr int kOldSampleTextGroup = 15;
constexpr uint32_t kFirstTextLayer = 3500;

struct FaceText {
    float x, y;  // origin: the glyphs stand on y
    int width, height, wrapWidth;
};

constexpr FaceText kRowText = {550, 256, 14, 28, 500};
constexpr float kRowStep = 30;
constexpr FaceText kSampleText = {550, 160, 15, 30, 620};

// A face name is shown as it is, never read as markup.
std::string Literal(const std::string& name) {
    // Doubles each '@', so "@Face" becomes "@@Face". Only the drawn text is treated this way; the
    // face name handed to DrawText stays as it is.
    std::string out;
    for (char c : name) {
        out += c;
        if (c == '@') out += '@';
    }
    return out;
}

// One line of a face's name in that face, black with a black shadow.
void DrawFaceName(const std::string& face, const FaceText& t, float y, int group) {
    // The buffers are static and shared by all calls, so each call overwrites the last one's
    // contents. LayoutText has to run before DrawText, which takes the same codes and plain
    // buffers.
    static uint16_t codes[kMaxTextChars];
    static char plain[TUFontControl::kPlainSize];
    static GlyphInfo infos[kMaxTextChars];
    TextRequest request;
    TUFontControl::MakeTextRequest(request, {0, 0, 0, 1}, {0, 0, 0, 1}, 1, t.x, y, 500, 100, 0, 0,
                                   static_cast<float>(t.width), static_cast<float>(t.height), 0);
    g_Font.LayoutText(Literal(face).c_str(), codes, plain, 0, t.width);
    // One line: a long name must not spill into the row below.
    g_Font.DrawText(request, codes, group, plain, infos, t.wrapWidth, kFirstTextLayer, t.width, t.height,
                    face.c_str(), 0, 1, 0, 0, 1, 0, 0);
}

}  // namespace

int ConfigFontList::Count() { return g_FontNames.GetCount(); }

int ConfigFontList::Wrap(int index) {
    const int n = Count();
    // Guards the remainder below against a division by zero.
    if (n == 0) return 0;
    index %= n;
    // The remainder keeps the sign of a negative index: with 12 faces, -1 stays -1 and becomes 11.
    return index < 0 ? index + n : index;
}

int ConfigFontList::Find(const char* face) { return g_FontNames.Find(face); }

int ConfigFontList::FaceAtRow(int row) const {
    // The test against Count() keeps a short list from repeating: with 4 faces, rows 4 to 8 stay
    // empty instead of wrapping round to the first face.
    if (row < 0 || row >= kRows || row >= Count()) return -1;
    return Wrap(top_ + row);
}

void ConfigFontList::Draw() const {
    for (int g = kRowTextGroup; g <= kLastListGroup; ++g) g_Font.ClearText(g);
    for (int k = 0; k < kRows; ++k) {
        const int face = FaceAtRow(k);
        if (face < 0) continue;
        DrawFaceName(g_FontNames.GetName(face), kRowText, kRowText.y + kRowStep * static_cast<float>(k),
                     kRowTextGroup);
    }
}

void ConfigFontList::ShowSample(int face) {
    g_Font.ClearText(kOldSampleTextGroup);
    g_Font.ClearText(kSampleGroup);
    // The old sample is already gone here, so an index outside the list leaves the place blank.
    if (face < 0 || face >= Count()) return;
    DrawFaceName(g_FontNames.GetName(face), kSampleText, kSampleText.y, kSampleGroup);
}

void ConfigFontList::Erase() {
    for (int g = kRowTextGroup; g <= kSampleGroup; ++g) g_Font.ClearText(g);
}
