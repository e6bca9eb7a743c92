#pragma once
// Ambient weather: short-lived particle layers of one small disc picture,
// streaks falling through the screen (variant A) or flakes drifting down
// (variant B). Each moves and fades by itself and leaves the table when its
// fade ends. Every random number comes from the shared generator, in a
// fixed order, so a seeded run lays the same particles.
#include <cstdint>

#include "graphics/LayerRecord.h"

class TUOtherEffect {
public:
    static constexpr char kPicture[] = "pMaru";
    static constexpr uint32_t kLayerA = 515, kLayerB = 576, kLayerC = 1046;
    static constexpr uint32_t kLayersPerSize = 60;

    TUOtherEffect() = default;
    virtual ~TUOtherEffect();
    TUOtherEffect(const TUOtherEffect&) = delete;
    TUOtherEffect& operator=(const TUOtherEffect&) = delete;

    void StartParticlesA();
    // Starts nothing when the layer it would take is still falling.
    void StartParticlesB();
    // The frame's chance to start one: mode 1 streaks (1 in 8), mode 2
    // flakes (1 in 16), other modes none.
    void StartRandom(int32_t mode);
    // Whether that mode starts particles at random in some frames.
    static bool StartsAtRandom(int32_t mode);
    // Every running particle ends at its next update.
    void StopAll();
    void Reset();
    // The per-frame step (nothing runs on it yet).
    void Update() {}

    int32_t Counter(int size) const { return counters_[size]; }

private:
    enum Size { kSizeA, kSizeB, kSizeC };
    struct Kind {
        uint32_t width, height;
        uint32_t firstLayer;
        int32_t lastCounter;
        uint32_t duration, durationSpread;
        uint32_t targetY, targetYSpread;  // spread 0: no draw
        float targetAlpha;
    };
    struct Variant {
        TUColour colour;
        float alpha;
        bool waitForLayer;
        Kind kinds[3];
    };
    static const Variant kStreaks, kFlakes;

    static Size ChooseSize();
    void Start(const Variant& v);

    int32_t counters_[3] = {};
};
