/*
 * Lays out, paints and runs a small message box in software, without GL. CP932 text becomes
 * character codes per line, Arrange turns these into a window size and a button place, Draw paints
 * them into the window's surface, and Wait handles events until Closes accepts one or the program
 * has to end. One Layout serves sizing, painting and hit testing, so the three agree. If the first
 * Draw fails, Wait is skipped and the caller gets false.
 */
#include "platform/sdl/SdlOwnBox.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/EndSignals.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/X11Guard.h"

namespace plat::sdl {
namespace {

constexpr int kFontHeight = 16;
constexpr int kMargin = 20;
constexpr int kLineGap = 4;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 28;
constexpr int kMinWidth = 280;
// Lines are not wrapped: what runs past the right edge is cut off by the bounds test in Blend.
constexpr int kMaxWidth = 1000;
constexpr int kMaxLines = 40;
// Once this many events are held for later, further ones are dropped.
constexpr size_t kKeptEvents = 256;
constexpr char kOk[] = "OK";

struct Colour {
    uint8_t r, g, b;
};
constexpr Colour kBackground{240, 240, 240};
constexpr Colour kInk{0, 0, 0};
constexpr Colour kButtonFace{225, 225, 225};
constexpr Colour kButtonEdge{112, 112, 112};

// The CP932 characters of a line, as the fonts take them.
std::vector<uint16_t> Codes(std::string_view line) {
    std::vector<uint16_t> codes;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(line[i]);
        // A lead byte takes the next byte with it: 0x82 0xA0 becomes the single code 0x82A0. At
        // the end of a line it has no partner and goes in alone.
        if (IsCp932LeadByte(b) && i + 1 < line.size()) {
            codes.push_back(static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(line[++i])));
        } else if (b != '\r') {
            codes.push_back(b);
        }
    }
    return codes;
}

std::vector<std::vector<uint16_t>> Lines(std::string_view text) {
    std::vector<std::vector<uint16_t>> lines;
    // Empty text still gives one empty line, and a final newline adds another. Text beyond
    // kMaxLines is left out.
    while (lines.size() < kMaxLines) {
        const size_t end = text.find('\n');  // never a trail byte
        lines.push_back(Codes(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

int Width(Font& font, const std::vector<uint16_t>& line) {
    int width = 0;
    for (uint16_t c : line) {
        GlyphMetrics m;
        // A character that cannot be measured takes no room, just as Text does not advance past
        // one it cannot render.
        if (font.Measure(c, &m)) width += m.cellIncX;
    }
    return width;
}

class Canvas {
public:
    explicit Canvas(SDL_Surface* s) : s_(s) {}
    void Fill(SDL_Rect r, Colour c) { SDL_FillRect(s_, &r, SDL_MapRGB(s_->format, c.r, c.g, c.b)); }
    // Coverage 0..64 of ink over what is there.
    void Blend(int x, int y, int coverage, Colour ink) {
        if (x < 0 || y < 0 || x >= s_->w || y >= s_->h || coverage <= 0) return;
        uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s_->pixels) + y * s_->pitch) + x;
        uint8_t r, g, b;
        SDL_GetRGB(*px, s_->format, &r, &g, &b);
        auto mix = [&](uint8_t under, uint8_t over) {
            // With 240 under, ink 0 and coverage 16, this gives 240 * 48 / 64 = 180.
            return static_cast<uint8_t>((under * (64 - coverage) + over * coverage) / 64);
        };
        *px = SDL_MapRGB(s_->format, mix(r, ink.r), mix(g, ink.g), mix(b, ink.b));
    }
    void Text(Font& font, const std::vector<uint16_t>& line, int x, int baseline) {
        for (uint16_t c : line) {
            GlyphBitmap g;
            if (!font.Render(c, &g)) continue;
            const GlyphMetrics& m = g.metrics;
            for (int row = 0; row < m.blackBoxY; ++row) {
                for (int col = 0; col < m.blackBoxX; ++col) {
                    // originY counts up from the baseline to the glyph's top row, while surface
                    // rows count down, hence the minus.
                    Blend(x + m.originX + col, baseline - m.originY + row, g.bits[row * g.pitch + col], kInk);
                }
            }
            x += m.cellIncX;
        }
    }

private:
    SDL_Surface* s_;
};

struct Layout {
    std::vector<std::vector<uint16_t>> lines;
    int lineHeight = 0;
    int width = 0;
    int height = 0;
    SDL_Rect button{};
};

Layout Arrange(Font& font, std::string_view text) {
    Layout l;
    l.lines = Lines(text);
    l.lineHeight = font.Metrics().height + kLineGap;
    int widest = 0;
    for (const auto& line : l.lines) widest = std::max(widest, Width(font, line));
    l.width = std::clamp(widest + 2 * kMargin, kMinWidth, kMaxWidth);
    const int textHeight = static_cast<int>(l.lines.size()) * l.lineHeight;
    l.button = {(l.width - kButtonWidth) / 2, kMargin + textHeight + kMargin, kButtonWidth, kButtonHeight};
    l.height = l.button.y + kButtonHeight + kMargin;
    return l;
}

bool Draw(SDL_Window* window, Font& font, const Layout& l) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // Blend writes 32-bit pixels, so other depths are refused. Locking comes last, so a refusal
    // leaves nothing to unlock.
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
    Canvas c(surface);
    c.Fill({0, 0, surface->w, surface->h}, kBackground);
    const int ascent = font.Metrics().ascent;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        // Text wants a baseline, so the ascent is added to the top of the line.
        c.Text(font, l.lines[i], kMargin, kMargin + static_cast<int>(i) * l.lineHeight + ascent);
    }
    const SDL_Rect& b = l.button;
    c.Fill(b, kButtonEdge);
    c.Fill({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, kButtonFace);
    const std::vector<uint16_t> ok = Codes(kOk);
    c.Text(font, ok, b.x + (b.w - Width(font, ok)) / 2, b.y + (b.h - font.Metrics().height) / 2 + ascent);
    SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window) == 0;
}

bool Closes(const SDL_Event& e, uint32_t id, const SDL_Rect& button) {
    switch (e.type) {
        case SDL_QUIT: return true;
        case SDL_WINDOWEVENT: return e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            return e.key.windowID == id &&
                   (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE || k == SDLK_ESCAPE);
        }
        case SDL_MOUSEBUTTONUP: {
            // The click counts on release, and its position is relative to the window, as the
            // button's rectangle is.
            const SDL_Point p{e.button.x, e.button.y};
            return e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT && SDL_PointInRect(&p, &button);
        }
        default: return false;
    }
}

// Whether an event that came while the box was up is queued again after it:
// posted messages (the stream timer's) and what happened to windows other
// than the box and its owner (a debug window's close box); input is not.
bool KeptForLater(const SDL_Event& e, uint32_t boxId, uint32_t ownerId) {
    if (e.type >= SDL_KEYDOWN && e.type <= SDL_MOUSEWHEEL) return false;
    return e.type != SDL_WINDOWEVENT || (e.window.windowID != boxId && e.window.windowID != ownerId);
}

// Waits for the close; what arrives for other windows is queued again
// afterwards.
void Wait(SDL_Window* window, SDL_Window* owner, Font& font, const Layout& l) {
    const uint32_t id = SDL_GetWindowID(window);
    const uint32_t ownerId = owner ? SDL_GetWindowID(owner) : 0;
    std::vector<SDL_Event> others;
    SDL_Event e;
    while (!EndRequested() && !X11ConnectionLost()) {
        // The timeout brings the loop back to its condition even when no event comes, so an end
        // signal or a lost X connection is noticed within about 100 ms.
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
        if (Closes(e, id, l.button)) break;
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            Draw(window, font, l);
        } else if (others.size() < kKeptEvents && KeptForLater(e, id, ownerId)) {
            // Held aside until the loop is over: queued again at once, the event would come
            // straight back from the next wait.
            others.push_back(e);
        }
    }
    for (SDL_Event& kept : others) SDL_PushEvent(&kept);
}

}  // namespace

bool ShowOwnBox(std::string_view captionCp932, std::string_view textCp932, SDL_Window* parent) {
    if (!EnsureVideo()) return false;
    std::unique_ptr<Font> font = Glyphs().CreateFont({kFaceMsGothic, kFontHeight, kFontHeight / 2, 400});
    if (!font) return false;
    const Layout l = Arrange(*font, textCp932);
    const std::string caption = Utf8FromCp932(captionCp932);
    SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, l.width,
                                          l.height, SDL_WINDOW_HIDDEN);
    if (!window) return false;
    // Made modal while still hidden, so the box already belongs to its parent when it first
    // appears.
    if (parent) SDL_SetWindowModalFor(window, parent);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    const bool shown = Draw(window, *font, l);
    if (shown) Wait(window, parent, *font, l);
    SDL_DestroyWindow(window);
    return shown;
}

}  // namespace plat::sdl
