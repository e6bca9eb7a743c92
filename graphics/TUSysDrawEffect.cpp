/*
 * Stages the pictures of a scene: a full-screen background, middle pictures at fixed positions,
 * soft-focus and trail copies of them, and cut-ins. The picture fields each own one texture
 * reference, while what is seen are layers built as records and passed to SetOwnedLayer. A picture
 * that leaves moves to its "old" field and to an outgoing or fading layer, so it stays visible
 * while its successor appears. Most changes also write names and target positions to the play
 * state, from which a restore can rebuild the scene. Moves, zooms and shakes only set targets on
 * the layers; the motion itself happens elsewhere.
 */
#include "graphics/TUSysDrawEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/PlayStateRecord.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/OwnedLayer.h"
#include "graphics/PictureLayers.h"
#include "graphics/ScreenTransition.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"
#include "platform/Platform.h"

// The x of each position's centre; a picture 400 wide at position 8 has its left edge at 512 - 200
// = 312.
const float TUSysDrawEffect::kPositionX[kPositionCount] = {872, 164, 384, 656, 112,
                                                           312, 912, 712, 512, 328};
// Slots 4 and 9 share position 6, and with it one picture and one set of layers, so loops over the
// slots meet that position twice. No slot leads to position 9.
const int32_t TUSysDrawEffect::kSlotPosition[kSlotCount] = {4, 5, 8, 7, 6, 0, 3, 2, 1, 6};

namespace {

uint32_t Now() { return plat::Time().TimeGetTime(); }

// A scale of 0 (a layer never scaled, a damaged record) counts as 1.
float ScaleOf(float s) { return s == 0 ? 1.0f : s; }

// The name may be the field itself (a restore passes the record's own names).
void SetName(char (&field)[kNameSize], const char* name) {
    // The buffer starts as zeros and takes one character less than its size, so the field ends in
    // a null and nothing of a longer old name remains. A null name clears the field.
    char copy[kNameSize] = {};
    if (name) std::strncpy(copy, name, sizeof copy - 1);
    std::memcpy(field, copy, sizeof field);
}

// A visible picture of the whole texture at (x, y), scale 1.
LayerRecord PictureRecord(uint32_t number, int32_t group, TUTexture* texture, float x, float y,
                          float alpha, float colourAlpha) {
    LayerRecord r;
    uint32_t w = 0, h = 0;
    TUTextureControl::TextureSize(texture, &w, &h);
    r.number = number;
    r.group = group;
    r.texture = texture;
    r.width = r.srcWidth = w;
    r.height = r.srcHeight = h;
    r.x = x;
    r.y = y;
    // The two strengths have different ranges, alpha 0 to 1 and the colour's alpha 0 to 255;
    // callers change them together, as in 1 with 255 or 0.5 with 128.
    r.alpha = alpha;
    r.colour = {255, 255, 255, colourAlpha};
    r.curScale = 1;
    r.visible = 1;
    return r;
}

// A copy of a table layer in the form SetLayer takes: times as durations
// again, so that setting it restarts what runs on it instead of waiting for
// a deadline computed twice.
LayerRecord CopyOfLayer(uint32_t number) {
    LayerRecord r = g_Layers.GetLayer(number);
    const uint32_t now = Now();
    if (r.Has(AnimDelayed)) {
        // On a delayed layer delay is a clock time: 5100 read at 5040 becomes 60, and one already
        // past becomes 0. Its endTime is left as it is.
        r.delay = int32_t(r.delay - now) > 0 ? r.delay - now : 0;
    } else if (r.animFlags) {
        // A start of 5000 and an end of 5250 become a duration of 250.
        r.endTime -= r.startTime;
    }
    return r;
}

uint32_t TextureWidth(TUTexture* t) {
    uint32_t w = 0, h = 0;
    TUTextureControl::TextureSize(t, &w, &h);
    return w;
}

void LogRange(const char* operation, const char* what, int value) {
    gralink::LogLine(std::string(operation) + ": " + what + " " + std::to_string(value) +
                     " is out of range");
}

PlayStateRecord& Play() { return gralink::PlayState(); }

void ClearSavedMid(int slot) {
    // The slot is not checked here or in SaveMid; callers do that first.
    PlayStateRecord& r = Play();
    SetName(r.midCg[slot], nullptr);
    r.midCgX[slot] = r.midCgY[slot] = 0;
    SetName(r.blurCg[slot], nullptr);
    r.blurCgX[slot] = r.blurCgY[slot] = 0;
    std::memset(r.blurRecord[slot], 0, kBlurRecordSize);
}

void SaveMid(int slot, const char* name, float x, float y, uint32_t w) {
    PlayStateRecord& r = Play();
    SetName(r.midCg[slot], name);
    // The play state keeps the centre, not the left edge, so a picture of another width can take
    // the same place: 312 with a width of 400 is saved as 512.
    r.midCgX[slot] = int32_t(x) + int32_t(w / 2);
    r.midCgY[slot] = int32_t(y);
    // A new picture has no soft-focus copies yet; ShowMidCg writes this name afterwards when it
    // lays some.
    SetName(r.blurCg[slot], nullptr);
}

}  // namespace

// The layer table and the texture store must outlive this object, as Clear uses both.
TUSysDrawEffect::~TUSysDrawEffect() { Clear(); }

TUTexture* TUSysDrawEffect::MidPicture(int position) const {
    return position >= 0 && position < kPositionCount ? midPictures_[position] : nullptr;
}

int TUSysDrawEffect::GetMidCgOrder(int slot) {
    return slot >= 0 && slot < kSlotCount ? kSlotPosition[slot] : -1;
}

bool TUSysDrawEffect::SlotInRange(int slot, const char* operation) {
    if (slot >= 0 && slot < kSlotCount) return true;
    LogRange(operation, "picture slot", slot);
    return false;
}

// Texture fields -------------------------------------------------------------

bool TUSysDrawEffect::Load(TUTexture*& field, const char* name) {
    // The new texture is loaded before the old one is released, so a failed load leaves the field
    // as it was. On success the field takes over the reference that LoadTexture gave.
    TUTexture* t = g_Textures.LoadTexture(nullptr, name, 0, 1);
    if (!t) return false;
    Give(field);
    field = t;
    return true;
}

void TUSysDrawEffect::Keep(TUTexture*& field, TUTexture* texture) {
    // No reference is added: the field takes over the caller's, so a caller that passes one of its
    // own fields must set that to null without releasing it.
    Give(field);
    field = texture;
}

void TUSysDrawEffect::Give(TUTexture*& field) {
    if (field) g_Textures.ReleaseTexture(field);
    field = nullptr;
}

void TUSysDrawEffect::ApplyPendingTargets(LayerRecord& record) {
    LayerRecord& t = g_Layers.GetLayer(record.number);
    if (!t.inUse) return;
    // A motion still running counts as finished: a picture halfway from 100 to 300 is taken to
    // stand at 300. Call this before the record gets its new targets and is set, because the old
    // targets are read from the table.
    if (t.Has(AnimMove)) {
        record.x = t.targetX;
        record.y = t.targetY;
    }
    if (t.Has(AnimScale)) {
        t.curScale = t.targetScale;
        record.scale = record.curScale = t.targetScale;
    }
}

// Full-screen picture ----------------------------------------------------------

void TUSysDrawEffect::ShowFullCg(const char* name, bool noRecord, const BlurRecord* blur) {
    TUTexture* fresh = nullptr;
    if (!Load(fresh, name)) return;  // the store showed its box; the scene stays
    PlayStateRecord& play = Play();
    // The recorded zoom and shake belong to the scene being left, so they are not kept for the new
    // picture.
    play.zoomActive = 0;
    if (int32_t(play.shake[0]) == kEffectShake) std::memset(play.shake, 0, sizeof play.shake);

    if (background_) {
        // The reference passes from one field to the other, which is why background_ is then set
        // to null directly and not through Give.
        Keep(oldBackground_, background_);
        background_ = nullptr;
        // The middle pictures leave together with the background, so the new scene starts without
        // any.
        for (int s = 0; s < kSlotCount; ++s) MoveMidCgToOutgoing(s);
        const LayerRecord& shown = g_Layers.GetLayer(kBackgroundLayer);
        LayerRecord out = PictureRecord(kBackgroundOutLayer, kGroupOutgoing, oldBackground_, shown.x,
                                        shown.y, 1, 255);
        // The old background leaves at the size it had on screen: one zoomed to 1.5 stays at 1.5.
        out.scale = ScaleOf(shown.curScale);
        SetOwnedLayer(out);
        g_Layers.DeleteGroup(kGroupTiles);
    }

    background_ = fresh;
    // The new background is laid fully transparent and no fade is started on it here; it stays
    // unseen until something else, such as a transition, brings it up.
    LayerRecord r = PictureRecord(kBackgroundLayer, kGroupPictures, background_, 0, 0, 0, 0);
    SetOwnedLayer(r);

    if (blur) {
        // Three ever larger copies lie on neighbouring layers, each with its own time and offset;
        // they turn only when p4 is 1.
        for (int i = 0; i < 3; ++i) {
            static const float kFactor[3] = {1.05f, 1.1f, 1.2f};
            const int32_t times[3] = {blur->p1, blur->p2, blur->p3};
            ShowSoftFocus(kSoftFocusLayer + uint32_t(i), background_, kFactor[i], times[i],
                          blur->offsets[i], 0, blur->p4 == 1 ? blur : nullptr);
        }
    }
    if (!noRecord) {
        SetName(play.fullCg, name);
        // A new picture starts at the origin; a restore must not put it
        // where the last one was moved.
        play.fullCgX = play.fullCgY = 0;
    }
}

void TUSysDrawEffect::ReplaceFullCg(const char* name) {
    TUTexture* fresh = nullptr;
    if (!Load(fresh, name)) return;  // a failed replacement keeps the old picture
    // The picture is exchanged inside the live layer, so position, size, source rectangle and
    // running animation stay those of the old one.
    Keep(background_, fresh);
    LayerRecord& layer = g_Layers.GetLayer(kBackgroundLayer);
    // The layer needs a reference of its own beside the one in background_; it is taken before the
    // layer's old one is given back.
    g_Textures.AddRef(fresh);
    if (layer.texture) g_Textures.ReleaseTexture(layer.texture);
    layer.texture = fresh;
    SetName(Play().fullCg, name);
}

void TUSysDrawEffect::MoveFullCg(int n, float x, float y, bool immediate, int32_t duration) {
    if (!background_) return;
    if (n < 0 || n > 4) {
        LogRange("MoveFullCg", "layer", n);
        return;
    }
    // While the player skips, the move gets no time.
    if (gralink::IsSkipping()) duration = 0;
    const uint32_t number = kBackgroundLayer + uint32_t(n);
    PlayStateRecord& play = Play();
    if (immediate) {
        LayerRecord r = PictureRecord(number, kGroupPictures, background_, x, y, 1, 255);
        ApplyPendingTargets(r);
        SetOwnedLayer(r);
        play.fullCgX = int32_t(x);
        play.fullCgY = int32_t(y);
        return;
    }
    const LayerRecord& shown = g_Layers.GetLayer(number);
    LayerRecord r = PictureRecord(number, kGroupPictures, background_, shown.x, shown.y, 1, 255);
    // A second move during a first one starts from the first one's target, not from the point
    // reached on screen.
    ApplyPendingTargets(r);
    r.animFlags = AnimMove;
    r.targetX = x;
    r.targetY = y;
    // A negative duration would become a huge unsigned time, so it counts as 0.
    r.endTime = uint32_t(std::max(duration, 0));
    SetOwnedLayer(r);
    // The target is saved, not the present place, so a restore in the middle of a move shows its
    // end.
    play.fullCgX = int32_t(x);
    play.fullCgY = int32_t(y);
}

void TUSysDrawEffect::ShowSoftFocus(uint32_t layer, TUTexture* picture, float k, int32_t endTime,
                                    const double* offset, float x, const BlurRecord* spin) {
    // The copy starts invisible at scale 1, then grows to k and fades in to 0.3 at the same time.
    LayerRecord r = PictureRecord(layer, kGroupSoftFocus, picture, x, 0, 0, 0);
    const float w = float(r.width);
    r.targetAlpha = 0.3f;
    r.endTime = uint32_t(std::max(endTime, 0));
    r.targetScale = k;
    r.animFlags = AnimScale | AnimAlpha | AnimGrow | AnimDelayed | AnimFadeIn | AnimMove;
    if (spin) {
        r.animFlags |= AnimEndless | AnimSpinScreen;
        r.angle = spin->p5;
    }
    // Growth runs from the top left corner, so the target moves back by half of it to keep the
    // centre: a width of 1024 at k 1.1 shifts x by -51.2. The vertical shift is reckoned from the
    // screen height, not from the picture's.
    r.targetX = float((w - w * k) / 2 + x + float(offset[0]));
    r.targetY = float(offset[1] - kScreenH * (k - 1) / 2);
    SetOwnedLayer(r);
}

// Middle pictures ----------------------------------------------------------------

void TUSysDrawEffect::MoveMidCgToOutgoing(int slot) {
    if (!SlotInRange(slot, "MoveMidCgToOutgoing")) return;
    const int p = kSlotPosition[slot];
    // This comes before the test for a picture, because another slot of the same position may have
    // moved it out already while this slot's entry is still filled.
    ClearSavedMid(slot);
    if (!midPictures_[p]) return;
    Keep(oldMidPictures_[p], midPictures_[p]);
    midPictures_[p] = nullptr;
    DropOwnedLayer(MidLayer(p) + 1);
    DropOwnedLayer(MidLayer(p) + 2);  // a trail copy would stay in the new scene
    // The layer is read before it is dropped below; the outgoing picture needs its place and
    // scale.
    LayerRecord shown = CopyOfLayer(MidLayer(p));
    ApplyPendingTargets(shown);
    LayerRecord out = PictureRecord(kMidOutLayer + uint32_t(p), kGroupOutgoing, oldMidPictures_[p],
                                    shown.x, shown.y, 1, 255);
    out.scale = ScaleOf(shown.curScale);
    SetOwnedLayer(out);
    DropOwnedLayer(MidLayer(p));
    g_Layers.DeleteGroup(kGroupTiles);
}

// The current picture of position p goes to its copy layer, which fades out
// above the new one.
void TUSysDrawEffect::FadeOutCopy(int p, TUTexture* picture, const LayerRecord& from) {
    // The copy stands still at full strength with its old animation removed; the caller then
    // starts the fade with FadeOutLayer on the same layer.
    LayerRecord copy = from;
    copy.number = MidLayer(p) + 1;
    copy.texture = picture;
    copy.alpha = 1;
    copy.colour = {255, 255, 255, 255};
    copy.group = kGroupFading;
    copy.animFlags = 0;
    copy.curScale = 1;
    copy.releaseTexture = 0;
    SetOwnedLayer(copy);
}

void TUSysDrawEffect::ShowMidCg(const char* name, int slot, bool noRecord, const BlurRecord* blur) {
    // A null name fades the position out, a name for an occupied position replaces the picture,
    // and a name for an empty one fades it in.
    if (!SlotInRange(slot, "ShowMidCg")) return;
    const int p = kSlotPosition[slot];
    const uint32_t layer = MidLayer(p);
    PlayStateRecord& play = Play();
    if (!name) {
        if (midPictures_[p]) {
            Keep(oldMidPictures_[p], midPictures_[p]);
            midPictures_[p] = nullptr;
            // The copy must be laid while the picture's own layer still exists, since it takes its
            // place from there; that layer is dropped further down.
            FadeOutCopy(p, oldMidPictures_[p], g_Layers.GetLayer(layer));
            g_Layers.DeleteGroup(kGroupTiles);
        }
        g_Layers.FadeOutLayer(layer + 1, kMidFadeMs, true);
        // A trail's second copy stays at the target after its move: it goes
        // with the picture.
        g_Layers.FadeOutLayer(layer + 2, kMidFadeMs, true);
        DropOwnedLayer(layer);
        SetName(play.midCg[slot], nullptr);
        play.midCgX[slot] = play.midCgY[slot] = 0;
        return;
    }
    if (midPictures_[p]) {
        ReplaceMidCg(name, p, slot);
    } else {
        if (!Load(midPictures_[p], name)) return;
        const uint32_t w = TextureWidth(midPictures_[p]);
        LayerRecord r = PictureRecord(layer, kGroupPictures, midPictures_[p],
                                      kPositionX[p] - float(w / 2), 0, 0, 0);
        r.animFlags = AnimAlpha | AnimFadeIn;
        r.targetAlpha = 1;
        r.startTime = Now();
        r.endTime = kMidFadeMs;
        SetOwnedLayer(r);
        if (!noRecord) SaveMid(slot, name, r.x, r.y, w);
    }
    // This must follow SaveMid, which clears the blur name that is written here.
    if (blur && midPictures_[p]) {
        const LayerRecord& shown = g_Layers.GetLayer(layer);
        ShowMidCgBlur(p, shown.x, shown.y, *blur, nullptr);
        SetName(play.blurCg[slot], name);
        // Unlike midCgX, which holds the centre, this is the left edge, the form ShowMidCgBlur
        // takes.
        play.blurCgX[slot] = int32_t(shown.x);
        play.blurCgY[slot] = int32_t(shown.y);
        std::memcpy(play.blurRecord[slot], blur, kBlurRecordSize);
    }
}

void TUSysDrawEffect::ReplaceMidCg(const char* name, int p, int slot) {
    if (p < 0 || p >= kPositionCount) {
        LogRange("ReplaceMidCg", "position", p);
        return;
    }
    if (!SlotInRange(slot, "ReplaceMidCg")) return;
    TUTexture* fresh = nullptr;
    if (!Load(fresh, name)) return;  // a failed replacement keeps the old picture
    const uint32_t layer = MidLayer(p);
    // The state is copied before the old layers are touched, as the fading copy and the new
    // picture both continue from it.
    const LayerRecord current = CopyOfLayer(layer);
    const bool shown = current.inUse != 0;
    if (midPictures_[p]) {
        if (g_Layers.GetLayer(kMidOutLayer + uint32_t(p)).inUse) {
            DropOwnedLayer(kMidOutLayer + uint32_t(p));
            g_Layers.GetLayer(kMidOutLayer + uint32_t(p)).ClearSlot();
        }
        if (shown) {
            Keep(oldMidPictures_[p], midPictures_[p]);
            midPictures_[p] = nullptr;
            FadeOutCopy(p, oldMidPictures_[p], current);
        }
        // A picture that was on screen has moved to the old field, so this does nothing for it;
        // one whose layer was not in use is released here.
        Give(midPictures_[p]);
        g_Layers.DeleteGroup(kGroupTiles);
        g_Layers.FadeOutLayer(layer + 1, kMidFadeMs, true);
    }
    Keep(midPictures_[p], fresh);
    uint32_t w = 0, h = 0;
    TUTextureControl::TextureSize(fresh, &w, &h);
    LayerRecord r;
    if (shown) {
        r = current;
        // A running animation with no time left gets the length of the fade instead.
        if (r.animFlags && r.endTime == 0) r.endTime = kMidFadeMs;
        // The centre stays where it was, at the start and at the target.
        const float shift = float(int32_t(int64_t(w) - int64_t(current.width)) / 2);
        // Going from 400 to 500 wide gives a shift of 50, so x 312 becomes 262 and the centre
        // stays at 512. A narrower picture gives a negative shift and moves right.
        r.x -= shift;
        r.targetX -= shift;
        r.width = r.srcWidth = w;
        r.height = r.srcHeight = h;
        r.srcX = r.srcY = 0;
        r.texture = fresh;
    } else {
        r = PictureRecord(layer, kGroupPictures, fresh, kPositionX[p] - float(w / 2), 0, 1, 255);
    }
    // The new picture is opaque at once; the change looks soft because the old copy fades away
    // above it.
    r.alpha = 1;
    r.colour = {255, 255, 255, 255};
    r.group = kGroupPictures;
    r.curScale = 1;
    SetOwnedLayer(r);
    SaveMid(slot, name, r.x, r.y, w);
}

void TUSysDrawEffect::ShowMidCgBlur(int p, float x, float y, const BlurRecord& blur, const char* name) {
    if (p < 0 || p >= kPositionCount) {
        LogRange("ShowMidCgBlur", "position", p);
        return;
    }
    // The name is used only when the position is empty; a picture already there is kept.
    if (!midPictures_[p] && name) Load(midPictures_[p], name);
    if (!midPictures_[p]) return;
    (void)y;  // the copies lie at the top, whatever y the picture has
    // The two layers above a picture are shared: the fading copy, the first soft-focus copy and
    // the first trail copy all use +1, the second ones +2. Setting one replaces what lay there.
    ShowSoftFocus(MidLayer(p) + 1, midPictures_[p], 1.02f, blur.p1, blur.offsets[0], x, nullptr);
    ShowSoftFocus(MidLayer(p) + 2, midPictures_[p], 1.05f, blur.p2, blur.offsets[1], x, nullptr);
}

void TUSysDrawEffect::AnimateMidCg(int slot, float x, float y, bool immediate, int32_t duration,
                                   bool trail) {
    if (!SlotInRange(slot, "AnimateMidCg")) return;
    const int p = kSlotPosition[slot];
    TUTexture* picture = midPictures_[p];
    if (!picture) return;
    if (gralink::IsSkipping()) duration = 0;
    const uint32_t layer = MidLayer(p);
    const uint32_t w = TextureWidth(picture);
    // Callers give the centre x, while layers are placed by their left edge.
    const float left = x - float(w / 2);
    PlayStateRecord& play = Play();
    if (immediate) {
        LayerRecord r = PictureRecord(layer, kGroupPictures, picture, left, y, 1, 255);
        ApplyPendingTargets(r);
        play.midCgX[slot] = int32_t(r.x) + int32_t(w / 2);
        play.midCgY[slot] = int32_t(r.y);
        SetOwnedLayer(r);
        return;
    }
    const uint32_t time = uint32_t(std::max(duration, 0));
    LayerRecord r = CopyOfLayer(layer);
    // Read before pending targets are applied, so the trail starts where the picture is seen even
    // if the picture itself jumps ahead.
    const float fromX = r.x, fromY = r.y;
    r.alpha = 1;
    r.colour = {255, 255, 255, 255};
    r.group = kGroupPictures;
    ApplyPendingTargets(r);
    r.curScale = 1;
    // The flag is added to those already set, so a fade-in under way goes on during the move and
    // now shares its duration.
    r.animFlags |= AnimMove;
    r.targetX = left;
    r.targetY = y;
    r.targetAlpha = 1;
    r.endTime = time;
    play.midCgX[slot] = int32_t(left) + int32_t(w / 2);
    play.midCgY[slot] = int32_t(y);
    SetOwnedLayer(r);
    if (!trail) return;
    // The copies follow at a thirtieth and a tenth of the move: 600 ms gives delays of 20 and 60
    // ms.
    const uint32_t delays[2] = {time / 30, time / 10};
    for (uint32_t i = 0; i < 2; ++i) {
        LayerRecord t = PictureRecord(layer + 1 + i, kGroupSoftFocus, picture, fromX, fromY, 0.5f, 128);
        t.animFlags = AnimDelayed | AnimMove;
        t.targetX = left;
        t.targetY = y;
        t.endTime = time;
        t.delay = delays[i];
        SetOwnedLayer(t);
    }
}

// Scale targets ----------------------------------------------------------------

void TUSysDrawEffect::SetScaleTarget(uint32_t layer, float scale, int32_t duration, float tx, float ty) {
    LayerRecord r = g_Layers.GetLayer(layer);
    r.colour = {255, 255, 255, 255};
    r.startTime = 0;
    r.endTime = uint32_t(std::max(duration, 0));
    r.delay = 0;
    // Shrinking or growing from the present size: a picture never scaled
    // before has no target yet.
    const bool shrink = scale <= ScaleOf(r.curScale);
    // From here on 0 is replaced by 1, so the scaling has a real size to start from.
    r.curScale = ScaleOf(r.curScale);
    // The flags are set afresh, so a fade or shake still on the layer does not go on. A target
    // equal to the present scale counts as shrinking.
    r.animFlags = AnimScale | AnimDelayed | AnimMove | (shrink ? AnimShrink : AnimGrow);
    r.targetScale = scale;
    r.targetX = tx;
    r.targetY = ty;
    SetOwnedLayer(r);
}

void TUSysDrawEffect::SizeMidCg(int slot, float dx, float dy, float scale, int32_t duration) {
    if (!SlotInRange(slot, "SizeMidCg")) return;
    const int p = kSlotPosition[slot];
    if (!midPictures_[p]) return;
    const LayerRecord& r = g_Layers.GetLayer(MidLayer(p));
    // The position grows by the ratio of new to present scale, measured from the screen origin:
    // from 1.2 to 1.5 the ratio is 1.25, and x 200 with dx 10 goes to 260.
    const float k = scale / ScaleOf(r.curScale);
    const float tx = k * r.x + dx, ty = k * r.y + dy;
    SetScaleTarget(MidLayer(p), scale, duration, tx, ty);
    PlayStateRecord& play = Play();
    play.midCgX[slot] = int32_t(tx) + int32_t(TextureWidth(midPictures_[p]) / 2);
    play.midCgY[slot] = int32_t(ty);
    play.midCgScale[slot] = scale;
}

void TUSysDrawEffect::ZoomAll(float scale, int32_t duration) {
    if (!background_) return;
    const LayerRecord& bg = g_Layers.GetLayer(kBackgroundLayer);
    const float w = float(bg.width), h = float(bg.height);
    const float s501 = ScaleOf(bg.curScale);
    const float bottom = scale / s501 * h;
    // Width is added evenly on both sides, height a quarter above and the rest below: 1024 by 768
    // at scale 1.5 goes to x -256, y -96.
    SetScaleTarget(kBackgroundLayer, scale, duration, -(w * scale - w) / 2, -(h * scale - h) / 4);
    // Read back from the table, so this must come after the background's target is set; the middle
    // pictures are lined up with it.
    const float t501 = g_Layers.GetLayer(kBackgroundLayer).targetY;
    for (int s = 0; s < kSlotCount; ++s) {
        const int p = kSlotPosition[s];
        if (!midPictures_[p]) continue;
        const LayerRecord& m = g_Layers.GetLayer(MidLayer(p));
        const float k = scale / ScaleOf(m.curScale);
        // Distances from the screen's middle grow with the picture, so 300 to the left becomes 450
        // at a ratio of 1.5. Vertically its bottom edge lands on that of the background: 1152 - 96
        // = 1056, less 1050 for a picture 700 high, gives y 6.
        SetScaleTarget(MidLayer(p), scale, duration, kScreenW / 2 - k * (kScreenW / 2 - m.x),
                       bottom + t501 - k * float(m.height));
    }
}

void TUSysDrawEffect::ZoomAllAt(float dx, float dy, float scale, int32_t duration) {
    auto zoom = [&](uint32_t layer) {
        const LayerRecord& r = g_Layers.GetLayer(layer);
        // Each layer uses its own ratio, so pictures that start at different scales all end at the
        // same one. The play state is not written here or in ZoomAll.
        const float k = scale / ScaleOf(r.curScale);
        SetScaleTarget(layer, scale, duration, k * r.x + dx, k * r.y + dy);
    };
    if (background_) zoom(kBackgroundLayer);
    for (int s = 0; s < kSlotCount; ++s) {
        const int p = kSlotPosition[s];
        if (midPictures_[p]) zoom(MidLayer(p));
    }
}

// Cut-ins ---------------------------------------------------------------------------

void TUSysDrawEffect::CutIn(LayerRecord record, const char* name) {
    // On entry the number is an index among the cut-ins; further down it becomes the layer number.
    // The record is a copy, so the caller's stays unchanged.
    if (record.number >= uint32_t(kCutInCount)) {
        LogRange("CutIn", "cut-in", int(record.number));
        return;
    }
    TUTexture* picture = g_Textures.LoadTexture(nullptr, name, 0, 1);
    if (!picture) return;  // nothing to show: the cut-in is skipped
    const uint32_t number = kCutInLayer + record.number;
    // The old cut-in goes only once the new picture has loaded, so a missing picture leaves it in
    // place.
    DropOwnedLayer(number);
    uint32_t w = 0, h = 0;
    TUTextureControl::TextureSize(picture, &w, &h);
    record.texture = picture;
    record.number = number;
    record.visible = 1;
    record.colour = {255, 255, 255, 255};
    record.srcX = 0;
    record.srcY = 1;  // from the second texel row
    record.srcWidth = w;
    record.srcHeight = h;
    record.group = kGroupPictures;
    // Ticks last 8 ms and only whole ones count: 1000 ms gives 125, and so does 1007.
    record.tickLimit = std::trunc(float(record.endTime) / 8.0f);
    SetOwnedLayer(record);
    g_Textures.ReleaseTexture(picture);  // the layer holds its own reference
}

void TUSysDrawEffect::CutOut(const LayerRecord& record) {
    if (record.number >= uint32_t(kCutInCount)) {
        LogRange("CutOut", "cut-in", int(record.number));
        return;
    }
    const uint32_t number = kCutInLayer + record.number;
    if (!g_Layers.GetLayer(number).inUse) return;
    LayerRecord r = g_Layers.GetLayer(number);
    // The entry move counts as finished, and the cut-in leaves from its target. Only the new
    // target and the time come from the caller's record.
    r.x = r.targetX;
    r.y = r.targetY;
    r.targetX = record.targetX;
    r.targetY = record.targetY;
    r.endTime = record.endTime;
    r.tickLimit = std::trunc(float(record.endTime) / 8.0f);
    // The count of the entry move is dropped, so the way out is timed from its own beginning.
    r.elapsedTicks = 0;
    r.animFlags = AnimAlpha | AnimFadeOut | AnimMove;
    r.targetAlpha = 0;
    SetOwnedLayer(r);
    g_Layers.GetLayer(number).releaseTexture = 1;
}

// State -----------------------------------------------------------------------------

bool TUSysDrawEffect::IsBusy() const {
    // Cut-ins lie in kGroupPictures, so they count as busy as well.
    for (int32_t g : {kGroupOutgoing, kGroupFading, kGroupPictures, kGroupSoftFocus}) {
        if (g_Layers.IsGroupBusy(g)) return true;
    }
    return false;
}

void TUSysDrawEffect::Clear() {
    // The fading group is not in this list; its copies are removed by number below, as the first
    // layer above each position.
    for (int32_t g : {kGroupOutgoing, kGroupPictures, kGroupSoftFocus}) g_Layers.DeleteGroup(g);
    // Layers that left the table by themselves may still hold a picture.
    DropOwnedLayer(kBackgroundLayer);
    DropOwnedLayer(kBackgroundOutLayer);
    for (uint32_t i = 0; i < 3; ++i) DropOwnedLayer(kSoftFocusLayer + i);
    for (int p = 0; p < kPositionCount; ++p) {
        for (uint32_t i = 0; i < 3; ++i) DropOwnedLayer(MidLayer(p) + i);
        DropOwnedLayer(kMidOutLayer + uint32_t(p));
    }
    for (int n = 0; n < kCutInCount; ++n) DropOwnedLayer(kCutInLayer + uint32_t(n));
    // The textures are given back after the layers that show them are gone. Fields already empty
    // are skipped, so a second Clear does no harm.
    Give(background_);
    Give(oldBackground_);
    for (int p = 0; p < kPositionCount; ++p) {
        Give(midPictures_[p]);
        Give(oldMidPictures_[p]);
    }
}

// Effects ---------------------------------------------------------------------------

void TUSysDrawEffect::RunEffect(const EffectRecord& effect) {
    // Only the shake is handled here; any other kind, known or not, goes to the screen transition.
    if (effect.kind == kEffectShake) {
        Shake(effect);
        return;
    }
    ScreenTransition::Run(effect);
}

void TUSysDrawEffect::ShakeLayer(uint32_t layer, const EffectRecord& e, uint32_t seed) {
    LayerRecord r = g_Layers.GetLayer(layer);
    // The shake replaces whatever ran on the layer: a move under way stops, and the point it had
    // reached becomes the centre of the shake.
    r.animFlags = AnimJitter | AnimJitterX | AnimJitterY | AnimDelayed;
    r.colour = {255, 255, 255, 255};
    r.startTime = 0;
    r.endTime = uint32_t(std::max(e.duration, 0));
    r.delay = 0;
    r.jitterRangeX = e.shakeX;
    r.jitterRangeY = e.shakeY;
    r.jitterBaseX = r.x;
    r.jitterBaseY = r.y;
    r.jitterElapsed = 0;
    r.jitterDuration = float(std::max(e.duration, 0));
    r.jitterCount = 0;
    r.jitterPeriod = e.shakeA;
    r.jitterEndless = 0;
    r.jitterSeed = seed;
    SetOwnedLayer(r);
}

void TUSysDrawEffect::Shake(const EffectRecord& e) {
    // Without a background nothing shakes, not even middle pictures that are on screen.
    if (!background_) return;
    // The repeatable shake seeds every layer alike, so background and middle
    // pictures move together; a clock of 0 would mean no seed.
    uint32_t seed = 0;
    // Any other shakeB leaves the seed at 0, so the layers are shaken without one.
    if (e.shakeB == 0) seed = std::max<uint32_t>(Now(), 1);
    ShakeLayer(kBackgroundLayer, e, seed);
    for (int s = 0; s < kSlotCount; ++s) {
        const int p = kSlotPosition[s];
        if (midPictures_[p]) ShakeLayer(MidLayer(p), e, seed);
    }
}
