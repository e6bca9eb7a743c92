/*
 * Each start lays one falling particle: it draws a column, a size, a fall time and a landing
 * point, then hands a filled layer record to SetOwnedLayer, after which the layer's own animation
 * carries it. The counters, one per size, pick the next layer in a ring and are shared by both
 * variants. StopAll walks the layer table instead, so it reaches a running particle whatever the
 * counters say.
 */
#include "graphics/TUOtherEffect.h"

#include "foundation/GRandom.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/OwnedLayer.h"
#include "graphics/PictureLayers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"
#include "platform/Platform.h"

namespace {
constexpr float kStartY = -48;
constexpr uint32_t kPictureSide = 128;
constexpr int kModeStreaks = 1, kModeFlakes = 2;
}  // namespace

// Streaks: thin and fast, larger ones faster still.
const TUOtherEffect::Variant TUOtherEffect::kStreaks = {
    {200, 200, 255, 255}, 0.3f, false,
    {{6, 32, kLayerA, 59, 450, 100, 768, 0, 0.1f},
     {8, 128, kLayerB, 59, 350, 100, 768, 0, 0.1f},
     {10, 256, kLayerC, 59, 150, 100, 768, 0, 0.1f}}};
// Flakes: small ones drift slowly and stop high, large ones fall through.
const TUOtherEffect::Variant TUOtherEffect::kFlakes = {
    {220, 220, 255, 255}, 1.0f, true,
    {{16, 16, kLayerA, 29, 6750, 500, 375, 50, 0},
     {24, 24, kLayerB, 29, 4500, 1000, 515, 50, 0},
     {48, 48, kLayerC, 59, 2000, 2000, 768, 0, 0.2f}}};

// The layer table must still exist here, since StopAll reads it.
TUOtherEffect::~TUOtherEffect() { StopAll(); }

void TUOtherEffect::Reset() {
    for (int32_t& c : counters_) c = 0;
}

TUOtherEffect::Size TUOtherEffect::ChooseSize() {
    // About half the particles get size A and a quarter each B and C. Size A costs one draw and
    // the others two, so a change here shifts all later numbers of a seeded run.
    if (GRandom::Next() % 2 == 1) return kSizeA;
    return GRandom::Next() % 2 == 1 ? kSizeB : kSizeC;
}

void TUOtherEffect::StartParticlesA() { Start(kStreaks); }
void TUOtherEffect::StartParticlesB() { Start(kFlakes); }

bool TUOtherEffect::StartsAtRandom(int32_t mode) { return mode == kModeStreaks || mode == kModeFlakes; }

void TUOtherEffect::StartRandom(int32_t mode) {
    if (mode == kModeStreaks && GRandom::Next() % 8 == 1) StartParticlesA();
    if (mode == kModeFlakes && GRandom::Next() % 16 == 1) StartParticlesB();
}

void TUOtherEffect::Start(const Variant& v) {
    const float x = float(GRandom::Next() % 10240) / 10;
    const Size size = ChooseSize();
    const Kind& k = v.kinds[size];
    int32_t& counter = counters_[size];
    // A counter left past this variant's range by the other one starts over.
    if (counter > k.lastCounter) counter = 0;
    const uint32_t number = k.firstLayer + uint32_t(counter);
    // A return here has spent the draws for x and size but leaves the counter alone, so the next
    // start of this size tries the same layer.
    if (v.waitForLayer && g_Layers.GetLayer(number).animFlags) return;
    // With a lastCounter of 29, size A runs through layers 515 to 544 and then begins again.
    counter = counter >= k.lastCounter ? 0 : counter + 1;

    // A duration of 450 with a spread of 100 gives 450 to 549 ms.
    const uint32_t duration = k.duration + uint32_t(GRandom::Next()) % k.durationSpread;
    float targetY = float(k.targetY);
    if (k.targetYSpread) targetY += float(uint32_t(GRandom::Next()) % k.targetYSpread);
    TUTexture* picture = g_Textures.LoadTexture(nullptr, kPicture, 0, 1);
    const float targetX = x + float(GRandom::Next() % 50) - 25;

    LayerRecord r;
    r.number = number;
    r.group = kGroupParticles;
    r.visible = 1;
    r.texture = picture;
    r.srcWidth = r.srcHeight = kPictureSide;
    r.width = k.width;
    r.height = k.height;
    r.x = x;
    r.y = kStartY;
    r.startTime = plat::Time().TimeGetTime();
    r.endTime = duration;
    r.animFlags = AnimAlpha | AnimFadeOut | AnimMove;
    r.colour = v.colour;
    r.alpha = v.alpha;
    r.targetAlpha = k.targetAlpha;
    r.targetX = targetX;
    r.targetY = targetY;
    SetOwnedLayer(r);
    if (picture) g_Textures.ReleaseTexture(picture);  // the layer holds its own reference
}

void TUOtherEffect::StopAll() {
    for (uint32_t first : {kLayerA, kLayerB, kLayerC}) {
        // A variant's lastCounter must stay below kLayersPerSize, or its last particles would be
        // missed here.
        for (uint32_t n = first; n < first + kLayersPerSize; ++n) {
            LayerRecord& r = g_Layers.GetLayer(n);
            if (!r.animFlags) continue;
            r.x = r.targetX;
            r.y = r.targetY;
            r.alpha = r.targetAlpha;
        }
    }
}
