#pragma once
// The 3D parameters of a buffer, kept for the caller; the mix ignores them.
#include "platform/SoundDevice.h"

namespace plat {

class Mix3DBuffer : public Sound3DBuffer {
public:
    SoundResult GetAllParameters(Buffer3D* out) override {
        if (!out || out->size != sizeof(Buffer3D)) return DSERR_INVALIDPARAM;
        *out = params_;
        return DS_OK;
    }
    SoundResult SetAllParameters(const Buffer3D& params, uint32_t apply) override {
        if (params.size != sizeof(Buffer3D) || apply > DS3D_DEFERRED) return DSERR_INVALIDPARAM;
        params_ = params;
        return DS_OK;
    }

private:
    Buffer3D params_;
};

}  // namespace plat
