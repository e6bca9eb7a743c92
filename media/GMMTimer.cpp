/*
 * Owns at most one platform timer; id 0 means none, so stopping twice does nothing.
 */
#include "media/GMMTimer.h"

#include "platform/Platform.h"

GMMTimer::~GMMTimer() { Stop(); }

void GMMTimer::Start(uint32_t periodMs) {
    Stop();
    id_ = plat::Timers().Start(periodMs, kMessage);
}

void GMMTimer::Stop() {
    if (id_ == 0) return;
    plat::Timers().Stop(id_);
    id_ = 0;
}
