#pragma once
// The sound system's own texts (boxes), kept as UTF-8 in one table and
// handed out as CP932.
#include <string>

enum class SoundText {
    Message,           // caption of the device's boxes
    CooperativeLevel,
    PrimaryBuffer,
    NoMemory,
    NoListener,
    LockFailed,
    AmbientChannel,    // a bad ambient channel
    System,
    Count
};

const std::string& SoundTextOf(SoundText id);
