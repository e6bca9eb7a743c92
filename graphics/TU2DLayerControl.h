#pragma once
// The table of 10,000 numbered layers. Layers 100-9999 are animated and
// drawn each frame in ascending number, so a higher number lies on top.
#include <atomic>
#include <cstdint>

#include "graphics/LayerRecord.h"
#include "platform/GraphicsDevice.h"

class TU2DLayerControl {
public:
    static constexpr uint32_t kLayerCount = 10000;
    static constexpr uint32_t kFirstDrawn = 100;
    // FindFreeLayer hands out numbers below this only.
    static constexpr uint32_t kFreeLimit = 5300;
    // How long the drawer waits for a movie frame before it draws the last.
    static constexpr uint32_t kMovieWaitMs = 100;

    // How a layer meets the stencil, by its number.
    static plat::StencilMode StencilModeOf(uint32_t layer);

    TU2DLayerControl();
    virtual ~TU2DLayerControl();
    TU2DLayerControl(const TU2DLayerControl&) = delete;
    TU2DLayerControl& operator=(const TU2DLayerControl&) = delete;

    // The table's record; a number outside the table gives a scratch record
    // that no frame reads.
    LayerRecord& GetLayer(uint32_t number);

    // Stores a layer; the number taken is written back into record.number.
    // record.colour is left in the 0..1 range afterwards. False when the
    // layer was not stored (no free number, or a number past the table).
    bool SetLayer(LayerRecord& record);
    void HideLayer(uint32_t number);
    void RemoveAllLayers();
    // A free number 100-5299, or -1.
    int32_t FindFreeLayer(uint32_t start);

    void UpdateAndDraw();
    void UpdateLayers();
    void DrawLayers();
    // The drawn numbers of the last update, ending with -1.
    const int32_t* GetDrawList() const { return drawList_; }

    // From the movie presenter's thread, after it copied a frame.
    void SignalMovieFrame();

    void FadeOutLayer(uint32_t number, uint32_t duration, bool release);
    void FadeInLayer(uint32_t number, uint32_t duration);

    void SetGroupAlpha(int32_t group, float alpha);
    void MoveGroup(int32_t group, uint32_t duration, float dx, float dy);
    void FadeInGroup(int32_t group, uint32_t duration);
    void FadeOutGroup(int32_t group, uint32_t duration, bool release);
    void BlinkGroup(int32_t group, uint32_t delay);
    void PulseGroup(int32_t group, uint32_t duration, float angle);
    void DeleteGroup(int32_t group);
    bool IsGroupAnimating(int32_t group) const;
    // Any layer of any group with an animation running or waiting to start.
    bool IsAnyAnimating() const;
    bool IsGroupBusy(int32_t group) const;

    void AnimateLayer(uint32_t number);
    void PrepareAnimation(const LayerRecord& record);

private:
    // Stores a record under its own number, never a new one.
    bool StoreLayer(LayerRecord& record);
    // Re-stores a slot from a copy of itself, so its quad is rebuilt.
    void RestoreSlot(uint32_t number);
    void StartFadeOut(LayerRecord& slot, uint32_t duration, bool release);
    void WaitForMovieFrame();
    void ReleaseSlotTexture(LayerRecord& slot);
    template <typename Fn>
    void ForGroup(int32_t group, Fn fn);
    // Calls fn(number) for every number that may be in use or still hold a
    // texture to give back, in ascending order; a frame then walks only the
    // layers that exist instead of the whole table.
    template <typename Fn>
    void ForLive(Fn fn) const;
    // Whether a layer in use with an animation satisfies the test.
    template <typename Test>
    bool AnyAnimating(Test test) const;
    void MarkLive(uint32_t number) { live_[number / 64] |= uint64_t(1) << (number % 64); }

    LayerRecord records_[kLayerCount];
    LayerRecord scratch_;
    int32_t drawList_[kLayerCount + 1];
    // Set by every path that can put a record in use (SetLayer, GetLayer);
    // cleared by the update once the record is neither in use nor releasing.
    uint64_t live_[(kLayerCount + 63) / 64] = {};
    uint32_t freeCursor_ = 0;
    std::atomic<uint32_t> movieFrameReady_{0};
};
