#pragma once
// What a device and its primary buffers share.
#include <cstdint>

#include "platform/SoundDevice.h"
#include "platform/mixer/MixListener.h"

namespace plat {

struct DeviceState {
    uintptr_t window = 0;
    uint32_t level = 0;  // 0 until SetCooperativeLevel
    WaveFormat primaryFormat{WAVE_FORMAT_PCM, 2, 22050, 22050 * 2, 2, 8, 0};
    MixListener listener;
};

}  // namespace plat
