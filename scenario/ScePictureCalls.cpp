/*
 * Carries out decoded picture, effect and animation instructions as calls on the global drawing,
 * layer, animation and particle objects. Zooms, colour fills, shakes, particle modes and named
 * animations are also written to the play state record held by g_Save, so the screen and that
 * record have to change together. A function that tests at.scan leaves out its drawing or its wait
 * during a scan; one without the test acts the same in both modes. Waiting is a request to the
 * host for the EffectWait sub-state, and the host's Skipping sub-state shortens timed changes.
 */
#include "scenario/ScePictureCalls.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/AppGlobals.h"
#include "app/PlayStateRecord.h"
#include "app/SystemRecord.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "graphics/EffectRecord.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/PictureLayers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUSysDrawEffect.h"
#include "scenario/PlaySubState.h"
#include "scenario/SceOpcodeTable.h"
#include "scenario/ScenarioGlobals.h"
#include "scenario/TUSceMain.h"

namespace {

constexpr uint8_t kOpZoomIn = 0x64, kOpMoveAllEnd = 0x65;
constexpr uint8_t kShortTransitions = 2;
constexpr int32_t kShortMs = 10;
constexpr int32_t kCutInShortest = 8;
// Degrees to radians, pi / 180 at single precision.
constexpr double kDegrees = 0.01745329238474369;
constexpr uint32_t kCutInFade = AnimAlpha | AnimFadeIn;
constexpr uint32_t kCutOutFade = AnimAlpha | AnimFadeOut;

ScenarioHost& Host() { return g_SceMain.Host(); }
bool Skipping() { return Host().GetSubState() == PlaySub::Skipping; }
void WaitForDrawing() { Host().RequestSubState(PlaySub::EffectWait); }
// Timed picture changes take no time while the game skips.
int32_t Duration(int32_t time) { return Skipping() ? 0 : time; }
// A scale operand is given in thousandths.
float Scale(int32_t thousandths) { return float(double(thousandths) / 1000.0); }
PlayStateRecord& Play() { return *g_Save.GetData(); }

// The soft-focus record of the eight operands.
BlurRecord Blur(const int32_t (&o)[8]) {
    BlurRecord b;
    b.angle = double(o[0]) * kDegrees;
    b.strength = float(o[1]) / 100;
    b.distance = float(o[2]);
    // The three offsets lie on one line at one, two and three times this step. With strength 50
    // and distance 10 the step is 5, so angle 90 gives x offsets of about 5, 10 and 15 with y near
    // 0. Angle 0 points along y, because x takes the sine.
    const double r = double(b.distance) * double(b.strength);
    for (int i = 0; i < 3; ++i) {
        b.offsets[i][0] = (i + 1) * r * std::sin(b.angle);
        b.offsets[i][1] = (i + 1) * r * std::cos(b.angle);
    }
    b.p1 = o[3];
    b.p2 = o[4];
    b.p3 = o[5];
    b.p4 = o[6];
    b.p5 = float(o[7]) / 100;
    return b;
}

// The scale is stored in thousandths as the operand gives it, not as the float factor passed to
// the drawing calls.
void SetZoomState(uint8_t active, float x, float y, int32_t scale, int32_t duration) {
    PlayStateRecord& play = Play();
    play.zoomActive = active;
    play.zoomX = x;
    play.zoomY = y;
    play.zoomScale = scale;
    play.zoomDuration = duration;
}

}  // namespace

namespace sce {

void ShowCgFull(const SceCg& c) {
    if (!c.at.scan) g_DrawEffect.ShowFullCg(c.name, false, nullptr);
}

void ReplaceCgFull(const SceCg& c) {
    if (!c.at.scan) g_DrawEffect.ReplaceFullCg(c.name);
}

// The time goes through unchanged, without Duration, so skipping does not shorten it here.
void MoveCgFull(const SceCgMove& m) {
    g_DrawEffect.MoveFullCg(m.slot, float(m.x), float(m.y), m.flags == 1, m.time);
}

void ShowCgFullBlur(const SceCgBlur& b) {
    if (b.at.scan) return;
    const BlurRecord blur = Blur(b.blur);
    g_DrawEffect.ShowFullCg(b.name, false, &blur);
}

void ShowCgMid(const SceCg& c) {
    if (c.at.scan) return;
    g_DrawEffect.ShowMidCg(c.name, c.slot, false, nullptr);
    // A wait is requested here only while skipping; otherwise the script asks for it through
    // WaitCgMid.
    if (Skipping()) WaitForDrawing();
}

void ReplaceCgMid(const SceCg& c) {
    // The slot's own position, so that the picture is recorded under the
    // slot whose position it takes.
    if (!c.at.scan) g_DrawEffect.ReplaceMidCg(c.name, TUSysDrawEffect::GetMidCgOrder(c.slot), c.slot);
}

// The null name is what tells this call apart from showing a picture in the slot.
void ClearCgMid(const SceCg& c) { g_DrawEffect.ShowMidCg(nullptr, c.slot, false, nullptr); }

void WaitCgMid(const SceAt& at) {
    if (!at.scan) WaitForDrawing();
}

void MoveCgMid(const SceCgMove& m, bool trail) {
    g_DrawEffect.AnimateMidCg(m.slot, float(m.x), float(m.y), m.flags == 1, m.time, trail);
}

void ShowCgMidBlur(const SceCgBlur& b) {
    if (b.at.scan) return;
    const BlurRecord blur = Blur(b.blur);
    g_DrawEffect.ShowMidCg(b.name, b.slot, false, &blur);
}

void StartCutIn(const SceCutIn& c) {
    LayerRecord r;
    r.number = uint32_t(c.number);
    r.width = uint32_t(c.width);
    r.height = uint32_t(c.height);
    r.x = float(c.x);
    r.y = float(c.y);
    r.targetX = float(c.targetX);
    r.targetY = float(c.targetY);
    // A duration of 0 is replaced by 8, so the move never gets an end time of 0.
    r.endTime = uint32_t(c.duration != 0 ? c.duration : kCutInShortest);
    r.animFlags = AnimMove;
    r.alpha = 1;
    r.colour = {255, 255, 255, 255};
    // Any fade value other than 1 leaves the picture opaque from the start. With 1, both alpha and
    // the colour's alpha begin at 0 and the fade runs alongside the move, since its flags are
    // added to AnimMove.
    if (c.fade == 1) {
        r.animFlags |= kCutInFade;
        r.alpha = 0;
        r.targetAlpha = 1;
        r.colour.a = 0;
    }
    g_DrawEffect.CutIn(r, c.name);
}

void StartCutOut(const SceCutOut& c) {
    LayerRecord r;
    r.number = uint32_t(c.number);
    r.targetX = float(c.targetX);
    r.targetY = float(c.targetY);
    r.endTime = uint32_t(c.duration != 0 ? c.duration : kCutInShortest);
    r.animFlags = AnimMove;
    if (c.fade == 1) r.animFlags |= kCutOutFade;
    g_DrawEffect.CutOut(r);
}

void ZoomScene(const SceZoom& z) {
    // Runs in a scan too, so the scale is kept up to date; only the wait is left out.
    g_DrawEffect.ZoomAll(Scale(z.scale), Duration(z.time));
    if (!z.at.scan) WaitForDrawing();
}

void SizeCgMid(const SceSizeMid& s) {
    g_DrawEffect.SizeMidCg(s.slot, float(s.width), float(s.height), Scale(s.scale), Duration(s.time));
}

void MoveScene(const SceScreenMove& s) {
    float x = float(s.x), y = float(s.y);
    const float k = Scale(s.scale);
    switch (s.at.opcode) {
    case kOpZoomIn: {
        // Toward the point: it stays where it is on screen.
        const float w = kScreenW * k - kScreenW, h = kScreenH * k - kScreenH;
        // From here x and y hold the drawing offset instead of the operand point, and the offset
        // is what gets saved. At scale 1500, k is 1.5 and w is half the screen width, so an x of
        // 100 becomes a quarter of the width minus 150.
        x = w / 2 - x * k;
        y = h / 2 - y * k;
        SetZoomState(1, x, y, s.scale, s.time);
        break;
    }
    case kOpMoveAllEnd:
        // Only the saved zoom is cleared. The call after the switch still moves the screen to the
        // operands' point and scale.
        SetZoomState(0, 0, 0, 0, 0);
        break;
    default:
        SetZoomState(1, x, y, s.scale, s.time);
        break;
    }
    // Skipping makes the drawn change immediate, while the record above keeps the full time.
    g_DrawEffect.ZoomAllAt(x, y, k, Duration(s.time));
}

void RunScreenEffect(const SceEffect& s) {
    if (s.at.scan) return;
    EffectRecord e;
    e.kind = s.kind;
    e.duration = s.duration;
    const bool shortened = g_Config.GetData()->transition == kShortTransitions;
    // Applies to every kind, so a fill, pulse or shake is cut to 10 as well; only kinds that reach
    // the default case also change their kind.
    if (shortened || Skipping()) e.duration = kShortMs;
    PlayStateRecord& play = Play();
    switch (e.kind) {
    case kEffectColourFill:
        std::copy(s.bytes, s.bytes + 5, e.bytes);
        // The record takes bytes 0, 1, 2 and 4; byte 3 goes to the running effect only.
        play.colourEffect[0] = e.bytes[0];
        play.colourEffect[1] = e.bytes[1];
        play.colourEffect[2] = e.bytes[2];
        play.colourEffect[3] = e.bytes[4];
        break;
    case kEffectPulse:
        // The operand is in thousandths: 1500 gives 1.5.
        e.value = float(double(s.values[0]) / 1000.0);
        break;
    case kEffectShake:
        e.shakeA = s.values[0];
        e.shakeX = float(s.values[1]);
        e.shakeY = float(s.values[2]);
        e.shakeB = s.values[3];
        // The whole EffectRecord is stored as raw bytes, including the possibly shortened
        // duration. It must stay trivially copyable and fit in play.shake, and changing its layout
        // changes what the record holds.
        std::memcpy(play.shake, &e, sizeof e);
        break;
    default:
        // Shortened and skipped transitions are a quick crossfade.
        if (shortened || Skipping()) e.kind = kEffectQuickFade;
        break;
    }
    g_DrawEffect.RunEffect(e);
    // EffectNowait shares this code but lets the script run on.
    if (s.at.opcode == kOpEffect) WaitForDrawing();
}

void FadeSoftFocus(const SceBlurFade& f) {
    const uint32_t a = uint32_t(f.times[0]), b = uint32_t(f.times[1]), c = uint32_t(f.times[2]);
    const uint32_t times[3] = {a, b, c};
    // Each of the three soft-focus layers fades with its own time.
    for (uint32_t i = 0; i < 3; ++i) g_Layers.FadeOutLayer(kSoftFocusLayer + i, times[i], true);
    // Every position's copies: those of positions 5-8 would stay otherwise.
    for (uint32_t k = 0; k < uint32_t(TUSysDrawEffect::kPositionCount); ++k) {
        // Each position has two copies, directly above its base layer, and they use the first two
        // times; the third serves only the loop above.
        g_Layers.FadeOutLayer(kMidLayer + 1 + kMidLayerStep * k, a, true);
        g_Layers.FadeOutLayer(kMidLayer + 2 + kMidLayerStep * k, b, true);
    }
}

void StopShake(const SceAt&) {
    // Clearing the record keeps the stopped shake from remaining in the saved state. The running
    // one is then replaced by a shake whose other fields keep their defaults.
    std::memset(Play().shake, 0, sizeof Play().shake);
    EffectRecord stop;
    stop.kind = kEffectShake;
    g_DrawEffect.RunEffect(stop);
}

void SetParticles(const SceParticles& p) {
    if (!p.at.scan) Play().particleMode = p.mode;
}

void StopParticles(bool remove) {
    Play().particleMode = 0;
    // Without remove, only the recorded mode is reset and the particles on screen are left alone.
    if (remove) g_Particles.StopAll();
}

void StartAnime(const SceAnime& a) {
    g_Anime.Start(a.name, float(a.x), float(a.y), a.a, a.b, a.slot, a.back, 1.0);
    // The animation has already been started; a slot outside the range is just not recorded, which
    // keeps the array writes below in bounds.
    if (a.slot < 0 || a.slot >= kAnimeSlotCount) return;
    PlayStateRecord& play = Play();
    // Zeroing first and copying at most kNameSize - 1 characters keeps the name terminated. A null
    // name leaves the entry empty.
    std::memset(play.anime[a.slot], 0, kNameSize);
    if (a.name) std::strncpy(play.anime[a.slot], a.name, kNameSize - 1);
    play.animeX[a.slot] = a.x;
    play.animeY[a.slot] = a.y;
    play.animeArg5[a.slot] = a.a;
    play.animeArg6[a.slot] = a.b;
    // One value shared by all slots, so the latest start decides it.
    play.animeBack = a.back ? 1 : 0;
}

void StopAnime(const SceAnimeStop& s) {
    g_Anime.StopSlot(s.slot);
    // Only the name is cleared; the slot's position and arguments stay until the next start
    // overwrites them.
    if (s.slot >= 0 && s.slot < kAnimeSlotCount) std::memset(Play().anime[s.slot], 0, kNameSize);
}

}  // namespace sce
