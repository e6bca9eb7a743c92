/*
 * Lends out the image's own pixels, one lock at a time.
 */
#include "platform/fake/FakeTexture.h"

namespace plat {

bool FakeTexture::Lock(LockedRect* out, bool readOnly) {
    if (locked_ || image_.Empty()) return false;
    locked_ = true;
    lockedForWrite_ = !readOnly;
    out->bits = reinterpret_cast<uint8_t*>(image_.argb.data());
    out->pitch = image_.width * 4;
    return true;
}

void FakeTexture::Unlock() {
    // Read-only locks and stray unlocks are not counted as writes.
    if (locked_ && lockedForWrite_) ++writes_;
    locked_ = false;
}

}  // namespace plat
