/*
 * Edits listener parameters through Change, which receives the apply mode and a function that
 * alters one Listener3D. Reads come from current_, and a commit copies pending_ over it.
 */
#include "platform/mixer/MixListener.h"

namespace plat {

SoundResult MixListener::GetAllParameters(Listener3D* out) {
    // The caller must fill in size before the call, even though the struct is output.
    if (!out || out->size != sizeof(Listener3D)) return DSERR_INVALIDPARAM;
    *out = current_;
    return DS_OK;
}

SoundResult MixListener::SetAllParameters(const Listener3D& params, uint32_t apply) {
    if (params.size != sizeof(Listener3D)) return DSERR_INVALIDPARAM;
    return Change(apply, [&](Listener3D& l) { l = params; });
}

SoundResult MixListener::SetPosition(float x, float y, float z, uint32_t apply) {
    return Change(apply, [&](Listener3D& l) { l.position = {x, y, z}; });
}

SoundResult MixListener::SetOrientation(SoundVector front, SoundVector top, uint32_t apply) {
    return Change(apply, [&](Listener3D& l) {
        l.front = front;
        l.top = top;
    });
}

SoundResult MixListener::CommitDeferredSettings() {
    // Copies the whole record, not just the fields that were changed.
    current_ = pending_;
    return DS_OK;
}

}  // namespace plat
