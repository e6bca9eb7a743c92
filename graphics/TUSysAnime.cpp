/*
 * Plays frame animations, each in a slot that holds a copy of its definition, a texture reference
 * and the number of one layer. StartDefinition fills the slot and lays the first frame; from then
 * on Update steps the slots whose nextTime has passed, and SetFrame shifts the source rectangle of
 * the layer already on screen. One further start can wait in pending_ until the text group is
 * idle, and Update tries it before it steps the slots. Times are compared as signed differences,
 * so a wrap of the 32-bit clock does no harm.
 */
#include "graphics/TUSysAnime.h"

#include <algorithm>
#include <cmath>

#include "foundation/GRandom.h"
#include "graphics/AnimeDefinition.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/OwnedLayer.h"
#include "graphics/PictureLayers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"
#include "platform/Platform.h"

namespace {

constexpr uint32_t kNameLimit = 159;
constexpr uint32_t kFrameGap = 2;
const char kCursorLoop[] = "CursorAnime";
constexpr float kCursorX = 987, kCursorY = 731;
constexpr int32_t kCursorSize = 32;

uint32_t Now() { return plat::Time().TimeGetTime(); }

// Frames per row of a sheet; a frame wider than the sheet still has one.
uint32_t PerRow(uint32_t sheetWidth, uint32_t frameWidth) {
    // A frame width of 0 would divide by zero here, and a result of 0 would do so in the callers,
    // which divide frame numbers by it.
    const uint32_t k = frameWidth ? sheetWidth / frameWidth : 0;
    return k ? k : 1;
}

}  // namespace

TUSysAnime::~TUSysAnime() = default;

bool TUSysAnime::SlotInRange(int slot, const char* operation) {
    if (slot >= 0 && slot < kSlotCount) return true;
    gralink::LogLine(std::string(operation) + ": animation slot " + std::to_string(slot) +
                     " is out of range");
    return false;
}

uint32_t TUSysAnime::LoopWait(const TUAnimeSlot& s) {
    // A wait of 3000 with a jitter of 500 gives 3000 to 3499 ms; without jitter no random number
    // is drawn.
    return s.loopWait + (s.loopJitter ? uint32_t(GRandom::Next()) % s.loopJitter : 0);
}

void TUSysAnime::Start(const char* name, float x, float y, int32_t width, int32_t height, int slot,
                       bool onBackground, double scale) {
    AnimeDefinition definition;
    if (!name || !gralink::FindAnime(name, &definition)) return;
    StartDefinition(definition, x, y, width, height, slot, onBackground, scale);
}

void TUSysAnime::StartDefinition(const AnimeDefinition& d, float x, float y, int32_t width,
                                 int32_t height, int slot, bool onBackground, double scale) {
    // The slot number and the frame list are checked before the slot is touched, so a refused
    // start leaves its present animation playing. A missing picture shows only after the old
    // animation has been stopped, and leaves the slot idle.
    if (!SlotInRange(slot, "AnimeStart")) return;
    // A list without its end mark would be read past its end.
    if (d.frames.empty() || d.frames.back() != AnimeDefinition::kFrameEnd) return;
    // This must come before the slot is overwritten, as StopSlot needs the old texture and layer
    // number to let go of them.
    if (slots_[slot].running) StopSlot(slot);
    TUAnimeSlot& s = slots_[slot];
    s = TUAnimeSlot();
    s.sheetX = d.sheetX;
    s.sheetY = d.sheetY;
    s.frameWidth = d.frameWidth;
    s.frameHeight = d.frameHeight;
    s.loopWait = d.loopWait;
    s.loopJitter = d.loopJitter;
    s.frameWait = d.frameWait;
    s.repeat = d.repeat;
    s.frames = d.frames;
    s.mode = d.mode;
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
    s.scale = scale;
    s.texture = g_Textures.LoadTexture(nullptr, d.picture.c_str(), 0, 1);
    if (!s.texture) {
        s = TUAnimeSlot();  // nothing to show: the slot stays idle
        return;
    }
    s.running = true;
    // The first frame stands for the loop wait, not the frame wait: a blinking eye stays open
    // before its first blink.
    s.nextTime = Now() + LoopWait(s);
    if (onBackground) {
        s.layerNumber = kAnimeBackLayer + uint32_t(slot);
    } else {
        s.layerNumber = (slot < kHighSlot ? kAnimeLayer : kAnimeHighLayer) + uint32_t(slot);
    }
    SetAnimeLayer(slot);
}

void TUSysAnime::StopSlot(int slot) {
    if (!SlotInRange(slot, "AnimeStop")) return;
    TUAnimeSlot& s = slots_[slot];
    if (s.texture) g_Textures.ReleaseTexture(s.texture);
    s.texture = nullptr;
    s.running = false;
    if (s.layerNumber) DropOwnedLayer(s.layerNumber);
}

void TUSysAnime::StopAll() {
    for (int slot = 0; slot < kSlotCount; ++slot) StopSlot(slot);
    CancelPending();
}

void TUSysAnime::SetPending(const char* name, float x, float y, int32_t width, int32_t height, int slot,
                            bool onBackground) {
    pending_.name = name ? std::string(name).substr(0, kNameLimit) : std::string();
    pending_.x = x;
    pending_.y = y;
    pending_.width = width;
    pending_.height = height;
    pending_.slot = slot;
    pending_.onBackground = onBackground;
    pending_.pending = true;
}

void TUSysAnime::RunPending() {
    if (!pending_.pending || g_Layers.IsGroupBusy(kGroupText)) return;
    // The flag goes down before the start, so a start that fails is not tried again every frame.
    pending_.pending = false;
    const Pending p = pending_;
    Start(p.name.c_str(), p.x, p.y, p.width, p.height, p.slot, p.onBackground, 1.0);
}

void TUSysAnime::Update() {
    RunPending();
    const uint32_t now = Now();
    stepped_ = false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slots_[slot].running) Step(slot, now);
    }
}

uint32_t TUSysAnime::MsToNextStep(uint32_t now) const {
    // The text group can become idle at any frame, so a waiting start asks for every frame.
    if (pending_.pending) return 0;
    uint32_t wait = kNever;
    for (const TUAnimeSlot& s : slots_) {
        if (!s.running) continue;
        // A step comes once the clock has passed nextTime.
        const int32_t due = int32_t(s.nextTime - now) + 1;
        // With nextTime 1000 and a clock of 990 this gives 11, because Step does nothing yet at
        // exactly 1000.
        wait = std::min(wait, due > 0 ? uint32_t(due) : 0u);
    }
    return wait;
}

void TUSysAnime::Step(int slot, uint32_t now) {
    TUAnimeSlot& s = slots_[slot];
    if (int32_t(now - s.nextTime) <= 0) return;
    stepped_ = true;
    const uint32_t late = now - s.nextTime;
    ++s.frameIndex;
    if (size_t(s.frameIndex) >= s.frames.size() || s.frames[size_t(s.frameIndex)] == AnimeDefinition::kFrameEnd) {
        s.frameIndex = 0;
        // Endless animations are not counted, so their pass count cannot overflow.
        if (s.repeat >= 0) ++s.passes;
        s.nextTime = now + LoopWait(s) - late;
    } else {
        // Taking off the lateness keeps the rhythm: due at 1000, stepped at 1016 with a wait of
        // 50, the next step is due at 1050, not 1066. After a long stall the slot catches up by
        // one frame per Update.
        s.nextTime = now + s.frameWait - late;
    }
    // A negative repeat loops for ever, 3 plays three passes, and kOnePass plays one and then
    // removes the layer. A repeat of 0 stops the slot at its first step.
    if (s.repeat < 0 || (s.passes < s.repeat && (s.repeat != kOnePass || s.passes < 1))) {
        SetFrame(slot);
        return;
    }
    // A repeat of 1 outside the cursor slot leaves the last frame on screen: the slot stays
    // running, but SetFrame is no longer called.
    if (s.repeat != 1) {
        StopSlot(slot);
        return;
    }
    // One pass of the click-wait cursor's opening, then its loop.
    if (slot != kCursorSlot) return;
    StopSlot(slot);
    CancelPending();
    Start(kCursorLoop, kCursorX, kCursorY, kCursorSize, kCursorSize, kCursorSlot, false, 1.0);
}

void TUSysAnime::SetAnimeLayer(int slot) {
    const TUAnimeSlot& s = slots_[slot];
    uint32_t tw = 0, th = 0;
    TUTextureControl::TextureSize(s.texture, &tw, &th);
    const uint32_t k = PerRow(tw, s.frameWidth);
    const uint32_t f = s.frames.front();
    LayerRecord r;
    r.number = s.layerNumber;
    r.group = kGroupAnime;
    r.visible = 1;
    r.alpha = 1;
    r.colour = {255, 255, 255, 255};
    r.texture = s.texture;
    r.x = s.x;
    r.y = s.y;
    // A size of 45 at scale 1.5 becomes 67; a negative one becomes 0, since it could not be
    // converted to unsigned.
    r.width = uint32_t(std::max(0.0, std::trunc(double(s.width) * s.scale)));
    r.height = uint32_t(std::max(0.0, std::trunc(double(s.height) * s.scale)));
    r.srcX = (f % k) * s.frameWidth + s.sheetX;
    r.srcY = (f / k) * s.frameHeight + s.sheetY;
    r.srcWidth = s.frameWidth;
    r.srcHeight = s.frameHeight;
    r.animFlags = AnimAlpha | AnimDelayed | AnimFadeIn;
    r.targetAlpha = 1;
    r.endTime = kFadeInMs;
    SetOwnedLayer(r);
}

void TUSysAnime::SetFrame(int slot) {
    const TUAnimeSlot& s = slots_[slot];
    // The layer is changed in place, so its fade and position run on undisturbed.
    LayerRecord& layer = g_Layers.GetLayer(s.layerNumber);
    uint32_t tw = 0, th = 0;
    TUTextureControl::TextureSize(s.texture, &tw, &th);
    const uint32_t f = s.frames[size_t(s.frameIndex)];
    uint32_t sx = s.sheetX, sy = s.sheetY;
    switch (s.mode) {
        case AnimeDefinition::kOffsetRight:
            // In this mode the frame value is itself a distance in texels, not an index.
            sx += f;
            break;
        case AnimeDefinition::kDownwards:
            sy += f * s.frameHeight;
            break;
        default: {
            // With frames 64 wide on a sheet of 200, three fit in a row at a pitch of 66; frame 4
            // is then the second in the second row.
            const uint32_t k = PerRow(tw, s.frameWidth + kFrameGap);
            sx += (s.frameWidth + kFrameGap) * (f % k);
            sy += (s.frameHeight + kFrameGap) * (f / k);
            break;
        }
    }
    uint32_t lw = 0, lh = 0;
    TUTextureControl::TextureSize(layer.texture, &lw, &lh);
    float uL = 0, vT = 0, uR = 0, vB = 0;
    if (lw && lh) {
        uL = float(sx) / float(lw);
        vT = float(sy) / float(lh);
        // Dividing by one more than the sheet size ends the frame slightly early: 64 of 256 texels
        // span 64/257, just short of the next frame.
        uR = float(layer.srcWidth) / float(lw + 1) + uL;
        vB = float(layer.srcHeight) / float(lh + 1) + vT;
    }
    const float us[4] = {uL, uR, uR, uL};
    const float vs[4] = {vT, vT, vB, vB};
    for (int i = 0; i < 4; ++i) {
        layer.vertices[i].u = us[i];
        layer.vertices[i].v = vs[i];
    }
    layer.srcX = sx;
    layer.srcY = sy;
}
