#pragma once
// The device's 3D listener: parameters kept, deferred ones held until the
// commit; the mix ignores them.
#include "platform/SoundDevice.h"

namespace plat {

class MixListener : public Sound3DListener {
public:
    SoundResult GetAllParameters(Listener3D* out) override;
    SoundResult SetAllParameters(const Listener3D& params, uint32_t apply) override;
    SoundResult SetPosition(float x, float y, float z, uint32_t apply) override;
    SoundResult SetOrientation(SoundVector front, SoundVector top, uint32_t apply) override;
    SoundResult CommitDeferredSettings() override;

private:
    // Edits the pending settings, and the current ones too unless deferred.
    template <class Edit>
    SoundResult Change(uint32_t apply, Edit edit) {
        if (apply > DS3D_DEFERRED) return DSERR_INVALIDPARAM;
        edit(pending_);
        if (apply == DS3D_IMMEDIATE) current_ = pending_;
        return DS_OK;
    }

    Listener3D current_;
    Listener3D pending_;
};

}  // namespace plat
