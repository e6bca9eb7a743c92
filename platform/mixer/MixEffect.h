/*
 * Stores what a caller sets on one effect, with no processing of samples. MixBuffer creates these
 * objects in SetFX and finds them again by Kind.
 */
#pragma once
// One effect of a buffer's chain: keeps its parameters, alters nothing.
#include <vector>

#include "platform/SoundDevice.h"

namespace plat {

class MixEffect : public SoundEffect {
public:
    explicit MixEffect(SoundEffectKind kind) : kind_(kind) {}

    SoundEffectKind Kind() const { return kind_; }

    SoundResult SetAllParameters(std::span<const uint8_t> record) override {
        // The bytes are copied without being interpreted; any length but zero is accepted, and a
        // refused call keeps the earlier record.
        if (record.empty()) return DSERR_INVALIDPARAM;
        record_.assign(record.begin(), record.end());
        return DS_OK;
    }
    SoundResult SetPreset(uint32_t preset) override {
        // Presets and quality exist for the reverb kind alone.
        if (kind_ != SoundEffectKind::I3dl2Reverb) return DSERR_INVALIDCALL;
        preset_ = preset;
        return DS_OK;
    }
    SoundResult SetQuality(int32_t quality) override {
        if (kind_ != SoundEffectKind::I3dl2Reverb) return DSERR_INVALIDCALL;
        quality_ = quality;
        return DS_OK;
    }

private:
    SoundEffectKind kind_;
    std::vector<uint8_t> record_;
    uint32_t preset_ = 0;
    int32_t quality_ = 0;
};

}  // namespace plat
