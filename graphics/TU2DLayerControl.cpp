/*
 * Keeps the layer records, animates them and draws them as quads once a frame. Storing a record
 * builds its quad, texture coordinates and animation steps; the fades and group effects change
 * flags and targets in the stored records and then prepare them again. The update advances the
 * animations and lists the visible numbers, and the draw walks that list, so a change of
 * visibility shows only after an update. Durations written into delay or endTime become clock
 * times in the preparation, so a slot must hold durations again before it is prepared anew.
 */
#include "graphics/TU2DLayerControl.h"

#include <bit>

#include "graphics/GraphicsGlobals.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TUAnimeSlot.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TULayerAnimator.h"
#include "graphics/TUTextureControl.h"
#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"

namespace {

uint32_t Now() { return plat::Time().TimeGetTime(); }

// Ticks of a duration: whole 8 ms steps; a step of 0 ticks is the whole way.
float PerTick(float difference, uint32_t ticks) {
    return ticks ? difference / float(ticks) : difference;
}

// The layer of a linked animation slot, or the layer itself when none.
uint32_t LinkedLayer(const LayerRecord& slot, uint32_t self) {
    return slot.linkedAnime ? slot.linkedAnime->layerNumber : self;
}

// Turns a slot into a rising (in) or falling fade from its present alpha;
// the caller prepares the animation.
void BeginFade(LayerRecord& slot, bool in, uint32_t duration) {
    slot.visible = 1;
    // A slot carries one fade direction at a time; with both flags set, two fades would contend
    // for the same targetAlpha.
    slot.Drop(in ? AnimFadeOut : AnimFadeIn);
    slot.animFlags |= AnimAlpha | (in ? AnimFadeIn : AnimFadeOut);
    slot.targetAlpha = in ? 1.0f : 0.0f;
    slot.startTime = Now();
    // Still a duration here: PrepareAnimation divides it into ticks and, unless the slot waits on
    // a delay, then adds the clock to it.
    slot.endTime = duration;
}

// A slot in the table with a pending delay holds its deadline, not the delay:
// turn it back into what is left of the delay, so that preparing the slot
// again keeps the same deadline instead of adding the clock to it once more.
void KeepDeadline(LayerRecord& slot) {
    if (!slot.Has(AnimDelayed)) return;
    // The signed reading of the wrapped difference tells a passed deadline from a coming one: 5000
    // at clock 4800 leaves 200, at clock 5100 it gives -100 and so 0.
    const int32_t left = int32_t(slot.delay - Now());
    slot.delay = left > 0 ? uint32_t(left) : 0;
}

}  // namespace

TU2DLayerControl::TU2DLayerControl() {
    for (auto& r : records_) r.ClearSlot();
    // An empty list, so that a draw before the first update ends at once.
    drawList_[0] = -1;
}

TU2DLayerControl::~TU2DLayerControl() = default;

// The live bit is set at the call, not when the record changes: a caller that puts the record in
// use must do so before the next update, which clears the bit of an unused slot. The scratch
// record is wiped on each call that gets it.
LayerRecord& TU2DLayerControl::GetLayer(uint32_t number) {
    if (number < kLayerCount) {
        MarkLive(number);  // the caller may put it in use
        return records_[number];
    }
    scratch_.ClearSlot();
    return scratch_;
}

// Without takeNextFree a layer in use under the same number is overwritten. With it the search
// starts one above, but may end lower: a taken 9000 lies past the free range, so the highest free
// number below 5300 is used.
bool TU2DLayerControl::SetLayer(LayerRecord& record) {
    if (record.takeNextFree && record.number < kLayerCount && records_[record.number].inUse) {
        const int32_t free = FindFreeLayer(record.number + 1);
        if (free < 0) return false;  // every number is taken: the layer is not shown
        record.number = uint32_t(free);
    }
    return StoreLayer(record);
}

bool TU2DLayerControl::StoreLayer(LayerRecord& record) {
    if (record.number >= kLayerCount) return false;
    LayerRecord& slot = records_[record.number];
    slot = record;
    slot.inUse = 1;
    MarkLive(record.number);
    if (record.takeNextFree) slot.allocated = 1;

    uint32_t tw = 0, th = 0;
    TUTextureControl::TextureSize(record.texture, &tw, &th);

    const float s = record.scale == 0 ? 1.0f : record.scale;
    slot.SetQuad(record.x - 0.5f, record.y - 0.5f, float(record.width) * s,
                 float(record.height) * s);
    slot.SetDiffuse(PackColour(record.colour));
    // Only the caller's record is scaled. The slot was copied before this and keeps 0..255, so
    // storing a copy of the slot again packs the same colour.
    record.colour = {record.colour.r / 255, record.colour.g / 255, record.colour.b / 255,
                     record.colour.a / 255};

    float uL = 0, vT = 0, uR = 0, vB = 0;
    // With no texture size the coordinates stay 0 instead of dividing by zero. The repeat
    // multiplies the far edge: srcX 0 and srcWidth 256 on a texture 256 wide with repeatX 3 give
    // uL 0 and uR 3.
    if (tw && th) {
        const float rx = float(record.repeatX ? record.repeatX : 1);
        const float ry = float(record.repeatY ? record.repeatY : 1);
        uL = float(record.srcX) / float(tw);
        vT = float(record.srcY) / float(th);
        uR = (float(record.srcWidth) / float(tw) + uL) * rx;
        vB = (float(record.srcHeight) / float(th) + vT) * ry;
    }
    // The corners run clockwise from the top left.
    const float us[4] = {uL, uR, uR, uL};
    const float vs[4] = {vT, vT, vB, vB};
    for (int i = 0; i < 4; ++i) {
        slot.vertices[i].u = us[i];
        slot.vertices[i].v = vs[i];
    }
    PrepareAnimation(record);
    return true;
}

// StoreLayer writes to both the slot and the record it is given, hence the copy. The caller must
// have put a duration into endTime first, or the clock would be added to it twice.
void TU2DLayerControl::RestoreSlot(uint32_t number) {
    KeepDeadline(records_[number]);
    LayerRecord copy = records_[number];
    StoreLayer(copy);
}

// The texture stays in the record; the next update gives it back only if releaseTexture was
// already set.
void TU2DLayerControl::HideLayer(uint32_t number) {
    if (number >= kLayerCount) return;
    LayerRecord& r = records_[number];
    r.inUse = 0;
    r.visible = 0;
    r.animFlags = 0;
    r.linkedAnime = nullptr;
}

void TU2DLayerControl::RemoveAllLayers() {
    for (uint32_t n = 0; n < kLayerCount; ++n) HideLayer(n);
}

// A start of 0 goes on from where the last search stopped, which spares rescanning the numbers
// just handed out.
int32_t TU2DLayerControl::FindFreeLayer(uint32_t start) {
    if (start != 0) freeCursor_ = start;
    // Numbers below 100 are never drawn: a layer there would stay unseen.
    if (freeCursor_ < kFirstDrawn) freeCursor_ = kFirstDrawn;
    while (freeCursor_ < kFreeLimit && records_[freeCursor_].inUse) ++freeCursor_;
    if (freeCursor_ < kFreeLimit) return int32_t(freeCursor_);
    // Past the end: the highest free number.
    int32_t found = -1;
    for (uint32_t n = kFirstDrawn; n < kFreeLimit; ++n) {
        if (!records_[n].inUse) {
            found = int32_t(n);
            freeCursor_ = n + 1;
        }
    }
    return found;
}

void TU2DLayerControl::UpdateAndDraw() {
    UpdateLayers();
    DrawLayers();
}

template <typename Fn>
void TU2DLayerControl::ForLive(Fn fn) const {
    // Reads the bits afresh after each call: fn may put later layers in use.
    for (uint32_t n = 0; n < kLayerCount;) {
        const uint32_t w = n / 64;
        // Masks off the numbers below n in its word: for n = 130 that is word 2 without its bits 0
        // and 1.
        const uint64_t bits = live_[w] & (~uint64_t(0) << (n % 64));
        if (!bits) {
            n = (w + 1) * 64;
            continue;
        }
        const uint32_t found = w * 64 + uint32_t(std::countr_zero(bits));
        if (found >= kLayerCount) break;
        fn(found);
        n = found + 1;
    }
}

void TU2DLayerControl::UpdateLayers() {
    int32_t* out = drawList_;
    ForLive([&](uint32_t n) {
        if (n < kFirstDrawn) return;
        LayerRecord& r = records_[n];
        if (r.inUse && r.animFlags) AnimateLayer(n);
        // inUse is read again after the animation step, so a layer which that step takes out of
        // use is not drawn and can give its texture back in the same frame.
        if (r.inUse && r.visible) *out++ = int32_t(n);
        if (!r.inUse && r.releaseTexture) {
            ReleaseSlotTexture(r);
            r.visible = 0;
            r.releaseTexture = 0;
        }
        // Comes after the release: a bit cleared earlier with the texture still held would leave
        // the slot unvisited.
        if (!r.inUse) live_[n / 64] &= ~(uint64_t(1) << (n % 64));
    });
    *out = -1;
}

// The stencil ranges: tiles write where they draw, outgoing pictures draw
// only where no tile did.
plat::StencilMode TU2DLayerControl::StencilModeOf(uint32_t layer) {
    if (layer >= kStencilWriteFirst && layer <= kStencilWriteLast) return plat::StencilMode::WriteOne;
    if (layer >= kStencilReadFirst && layer <= kStencilReadLast) return plat::StencilMode::WhereZero;
    return plat::StencilMode::Off;
}

void TU2DLayerControl::DrawLayers() {
    plat::GraphicsDevice* device = g_GraSystem.GetDevice();
    if (!device) return;
    const float shift = gralink::ScreenMode() == gralink::kScreenModeWide ? kWideShift : 0.0f;
    const uint32_t movieLayer = gralink::MovieLayerNumber();
    bool modeSet = false;
    plat::StencilMode mode = plat::StencilMode::Off;
    for (const int32_t* p = drawList_; *p >= 0; ++p) {
        const LayerRecord& r = records_[*p];
        // A layer may have been hidden or deleted since the list was made.
        if (!r.inUse || !r.visible) continue;
        const plat::StencilMode want = StencilModeOf(static_cast<uint32_t>(*p));
        // The first drawn layer sets the mode in any case, as the device may still hold another
        // one; after that only a change is sent.
        if (!modeSet || want != mode) {
            device->SetStencilMode(want);
            mode = want;
            modeSet = true;
        }
        if (uint32_t(*p) == movieLayer) WaitForMovieFrame();
        plat::Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            const LayerVertex& v = r.vertices[i];
            // The shift goes into the copy, so the stored positions do not drift from frame to
            // frame.
            quad[i] = {v.x + shift, v.y, v.z, v.rhw, v.diffuse, v.u, v.v};
        }
        device->DrawQuad(quad, r.texture);
    }
}

void TU2DLayerControl::WaitForMovieFrame() {
    // Only a playing movie delivers frames; without one there is nothing to
    // wait for. The wait is bounded and sleeps in 1 ms steps.
    if (!gralink::MoviePlaying()) return;
    plat::Clock& clock = plat::Time();
    const uint32_t start = clock.TimeGetTime();
    // The acquire pairs with the release in SignalMovieFrame, so what the presenter wrote before
    // signalling is visible here. The unsigned difference stays right when the clock wraps.
    while (!movieFrameReady_.load(std::memory_order_acquire) &&
           clock.TimeGetTime() - start < kMovieWaitMs) {
        clock.Sleep(1);
    }
    // Cleared after a timeout too, so the next draw waits for a new signal.
    movieFrameReady_.store(0, std::memory_order_release);
}

void TU2DLayerControl::SignalMovieFrame() {
    if (gralink::MoviePlaying()) movieFrameReady_.store(1, std::memory_order_release);
}

void TU2DLayerControl::ReleaseSlotTexture(LayerRecord& slot) {
    g_Textures.ReleaseTexture(slot.texture);
    slot.texture = nullptr;
}

// Fades of one layer ---------------------------------------------------------

void TU2DLayerControl::StartFadeOut(LayerRecord& slot, uint32_t duration, bool release) {
    BeginFade(slot, false, duration);
    // Written on each call, so a later fade without release cancels an earlier request to give the
    // texture back.
    slot.releaseTexture = release ? 1 : 0;
    KeepDeadline(slot);
    PrepareAnimation(LayerRecord(slot));
}

void TU2DLayerControl::FadeOutLayer(uint32_t number, uint32_t duration, bool release) {
    if (number >= kLayerCount) return;
    LayerRecord& slot = records_[number];
    // The comparison keeps a layer that is linked to itself from recursing without end. The linked
    // layer fades along but keeps its texture.
    if (const uint32_t linked = LinkedLayer(slot, number); linked != number) {
        FadeOutLayer(linked, duration, false);
    }
    StartFadeOut(slot, duration, release);
}

void TU2DLayerControl::FadeInLayer(uint32_t number, uint32_t duration) {
    if (number >= kLayerCount) return;
    LayerRecord& slot = records_[number];
    if (const uint32_t linked = LinkedLayer(slot, number); linked != number) {
        FadeInLayer(linked, duration);
    }
    // Rises from the present alpha, so a fade-out caught halfway turns round without a jump.
    BeginFade(slot, true, duration);
    RestoreSlot(number);
}

// Groups -------------------------------------------------------------------

template <typename Fn>
void TU2DLayerControl::ForGroup(int32_t group, Fn fn) {
    for (uint32_t n = 0; n < kLayerCount; ++n) {
        if (records_[n].group == group) fn(n, records_[n]);
    }
}

void TU2DLayerControl::SetGroupAlpha(int32_t group, float alpha) {
    ForGroup(group, [&](uint32_t, LayerRecord& r) {
        // -1 is a mark, not an alpha: layers are shown with their alpha and animations untouched.
        if (alpha == -1) {
            r.visible = 1;
            return;
        }
        if (!r.inUse) return;
        r.visible = 1;
        r.alpha = alpha;
        r.colour.a = alpha * 255;
        r.colour2.a = alpha * 255;
        r.SetVertexAlpha(alpha);
        r.Drop(AnimDelayed);
        // A fade-in with nothing left to climb ends here: target 1 at alpha 1 is dropped, at alpha
        // 0.5 it stays.
        if (r.Has(AnimFadeIn) && r.targetAlpha <= alpha) r.Drop(AnimFadeIn | AnimAlpha);
    });
}

void TU2DLayerControl::MoveGroup(int32_t group, uint32_t duration, float dx, float dy) {
    ForGroup(group, [&](uint32_t n, LayerRecord& r) {
        if (!r.inUse) return;
        r.visible = 1;
        // The animations of a slot share one endTime, so a fade already running is kept but
        // stepped anew over this duration.
        r.animFlags |= AnimMove;
        r.targetX = r.x + dx;
        r.targetY = r.y + dy;
        r.startTime = Now();
        r.endTime = duration;
        RestoreSlot(n);
    });
}

void TU2DLayerControl::FadeInGroup(int32_t group, uint32_t duration) {
    ForGroup(group, [&](uint32_t n, LayerRecord& r) {
        // A layer on its way out is left alone, so that it is not brought back with the group.
        if (!r.inUse || r.Has(AnimFadeOut)) return;
        BeginFade(r, true, duration);
        // Must precede RestoreSlot, which takes the step from the present alpha: 0 to 1 in 400 ms
        // is 50 ticks of 0.02.
        r.alpha = 0;
        RestoreSlot(n);
    });
}

void TU2DLayerControl::FadeOutGroup(int32_t group, uint32_t duration, bool release) {
    ForGroup(group, [&](uint32_t, LayerRecord& r) {
        if (r.inUse) StartFadeOut(r, duration, release);
    });
}

void TU2DLayerControl::BlinkGroup(int32_t group, uint32_t delay) {
    ForGroup(group, [&](uint32_t, LayerRecord& r) {
        if (!r.inUse) return;
        r.visible = 1;
        // Replaces the flags instead of adding to them, so other animations of the layer stop.
        r.animFlags = AnimDelayed | AnimAlpha | AnimFadeOut;
        r.delay = delay;
        r.targetAlpha = 0;
        // One tick: alphaStep becomes the whole way to 0, and the layer goes out at a stroke after
        // its delay.
        r.endTime = 8;
        LayerRecord copy = r;  // a fresh delay, not a deadline to keep
        StoreLayer(copy);
    });
}

void TU2DLayerControl::PulseGroup(int32_t group, uint32_t duration, float angle) {
    ForGroup(group, [&](uint32_t n, LayerRecord& r) {
        if (!r.inUse) return;
        r.visible = 1;
        r.animFlags |= AnimSpinScreen;
        r.targetAlpha = 1;
        r.startTime = Now();
        r.endTime = duration;
        r.angle = angle;
        RestoreSlot(n);
    });
}

// Gives the textures back at once instead of at the next update. The cleared pointer keeps the
// slot from naming a texture it no longer holds.
void TU2DLayerControl::DeleteGroup(int32_t group) {
    ForGroup(group, [&](uint32_t, LayerRecord& r) {
        if (!r.inUse) return;
        r.inUse = 0;
        r.animFlags = 0;
        ReleaseSlotTexture(r);
    });
}

template <typename Test>
bool TU2DLayerControl::AnyAnimating(Test test) const {
    bool found = false;
    ForLive([&](uint32_t n) {
        const LayerRecord& r = records_[n];
        // A layer still waiting on its delay counts too, since its flags are set.
        found = found || (r.inUse && r.animFlags && test(r));
    });
    return found;
}

bool TU2DLayerControl::IsGroupAnimating(int32_t group) const {
    return AnyAnimating([&](const LayerRecord& r) { return r.group == group; });
}

bool TU2DLayerControl::IsAnyAnimating() const {
    return AnyAnimating([](const LayerRecord&) { return true; });
}

bool TU2DLayerControl::IsGroupBusy(int32_t group) const {
    // Jitter has no end of its own, so a layer that only jitters does not keep its group busy; one
    // that jitters while it moves does.
    const uint32_t finite = AnimMove | AnimAlpha | AnimColourOnce | AnimScale;
    return AnyAnimating(
        [&](const LayerRecord& r) { return r.group == group && (!r.Has(AnimJitter) || r.Has(finite)); });
}

// Animation ----------------------------------------------------------------

void TU2DLayerControl::PrepareAnimation(const LayerRecord& record) {
    if (record.number >= kLayerCount) return;
    LayerRecord& s = records_[record.number];
    // endTime must still be a duration: 200 ms gives 25 ticks, so an alpha going from 0 to 1 steps
    // by 0.04. Under 8 ms there are 0 ticks and the step is the whole way.
    const uint32_t ticks = s.endTime / 8;
    if (s.Has(AnimMove)) {
        s.stepX = PerTick(s.targetX - s.x, ticks);
        s.stepY = PerTick(s.targetY - s.y, ticks);
    }
    if (record.Has(AnimAlpha)) s.alphaStep = PerTick(s.targetAlpha - s.alpha, ticks);
    if (record.Has(AnimScale)) s.scaleStep = PerTick(s.targetScale - s.curScale, ticks);

    const uint32_t now = Now();
    if (record.Has(AnimDelayed)) {
        // While the delay runs endTime stays a duration; only the delay becomes a point in time.
        s.delay = now + s.delay;
    } else if (record.animFlags) {
        s.startTime = now;
        s.endTime = now + s.endTime;
    } else {
        s.startTime = s.endTime = s.delay = 0;
    }
}

void TU2DLayerControl::AnimateLayer(uint32_t number) {
    if (number >= kLayerCount) return;
    TULayerAnimator::Advance(records_[number], Now(), g_GraSystem.GetFrameDelta());
}
