#pragma once
// The scenario's pictures on screen: one full-screen picture and up to ten
// middle pictures in script slots shown at nine positions, with the
// outgoing copies a transition takes away, soft-focus copies, trails, timed
// moves and scales, the whole-scene zoom and numbered cut-ins. What a
// restored game needs to rebuild the screen goes into the current save
// record as it happens.
#include <cstdint>

#include "graphics/EffectRecord.h"
#include "graphics/LayerRecord.h"
#include "graphics/TUTexture.h"

class TUSysDrawEffect {
public:
    static constexpr int kSlotCount = 10;
    static constexpr int kPositionCount = 10;
    // Cut-ins 2150-2194: 2195 is the movie above the pictures, 2197 the cover.
    static constexpr int kCutInCount = 45;
    static constexpr uint32_t kMidFadeMs = 200;

    // Centre x of each position, and the position of each script slot.
    static const float kPositionX[kPositionCount];
    static const int32_t kSlotPosition[kSlotCount];

    TUSysDrawEffect() = default;
    virtual ~TUSysDrawEffect();
    TUSysDrawEffect(const TUSysDrawEffect&) = delete;
    TUSysDrawEffect& operator=(const TUSysDrawEffect&) = delete;

    // Names are picture names without extension; durations in ms.
    void ShowFullCg(const char* name, bool noRecord, const BlurRecord* blur);
    void ReplaceFullCg(const char* name);
    void MoveFullCg(int n, float x, float y, bool immediate, int32_t duration);
    // name null removes the slot's picture.
    void ShowMidCg(const char* name, int slot, bool noRecord, const BlurRecord* blur);
    void ReplaceMidCg(const char* name, int position, int slot);
    void ShowMidCgBlur(int position, float x, float y, const BlurRecord& blur, const char* name);
    void AnimateMidCg(int slot, float x, float y, bool immediate, int32_t duration, bool trail);
    void SizeMidCg(int slot, float dx, float dy, float scale, int32_t duration);
    void ZoomAll(float scale, int32_t duration);
    void ZoomAllAt(float dx, float dy, float scale, int32_t duration);
    // record: number (0-49), size, position, target, duration, fade choice.
    void CutIn(LayerRecord record, const char* name);
    void CutOut(const LayerRecord& record);
    void MoveMidCgToOutgoing(int slot);
    static void ApplyPendingTargets(LayerRecord& record);

    // A numbered screen effect: transition, colour fill, spin or shake.
    void RunEffect(const EffectRecord& effect);

    // True while the pictures or their transition still move or fade.
    bool IsBusy() const;
    // Deletes the pictures' layers and forgets every picture.
    void Clear();
    // The screen position of a script slot (-1 outside 0-9).
    static int GetMidCgOrder(int slot);

    TUTexture* Background() const { return background_; }
    TUTexture* MidPicture(int position) const;

private:
    static bool SlotInRange(int slot, const char* operation);
    static uint32_t MidLayer(int p) { return 639 + 4 * uint32_t(p); }
    // Loads a picture (the store's box when it is missing) with a reference
    // held by the caller's field; the field's old picture is given back.
    static bool Load(TUTexture*& field, const char* name);
    static void Keep(TUTexture*& field, TUTexture* texture);
    static void Give(TUTexture*& field);
    void ForgetSlot(int slot);
    void FadeOutCopy(int p, TUTexture* picture, const LayerRecord& from);
    void ShowSoftFocus(uint32_t layer, TUTexture* picture, float k, int32_t endTime,
                       const double* offset, float x, const BlurRecord* spin);
    void SetScaleTarget(uint32_t layer, float scale, int32_t duration, float tx, float ty);
    void ShakeLayer(uint32_t layer, const EffectRecord& e, uint32_t seed);
    void Shake(const EffectRecord& e);

    TUTexture* background_ = nullptr;
    TUTexture* oldBackground_ = nullptr;
    TUTexture* midPictures_[kPositionCount] = {};
    TUTexture* oldMidPictures_[kPositionCount] = {};
};
