#pragma once
// The sound, movie and animation instructions' work, which belongs to the
// application object's sound and movie facade, the movie player and the
// named animations. Operands come decoded; every call does nothing unless
// the host takes it.
#include <cstdint>

#include "scenario/SceAt.h"

struct SceMusic {
    SceAt at;
    int track = 0;
};

// SoundEffectPlay (channel 0), SoundEffectPlayLoopABCD, ...LoopStopABCD
// (name null).
struct SceSound {
    SceAt at;
    int channel = 0;
    const char* name = nullptr;
};

// MoviePlay, MoviePlayLoop: display mode and the name in the movie folder.
struct SceMovie {
    SceAt at;
    int32_t mode = 0;
    const char* name = nullptr;
    bool loop = false;
};

// AnimeStart, AnimeStartBack.
struct SceAnime {
    SceAt at;
    const char* name = nullptr;
    int32_t slot = 0, x = 0, y = 0, a = 0, b = 0;
    bool back = false;
};

struct SceAnimeStop {
    SceAt at;
    int32_t slot = 0;
};

class SceSoundHost {
public:
    virtual ~SceSoundHost() = default;

    virtual void MusicPlay(const SceMusic&) {}
    virtual void MusicStop(const SceAt&) {}
    virtual void SoundEffectPlay(const SceSound&) {}
    virtual void SoundEffectStop(const SceAt&) {}
    virtual void AmbientPlay(const SceSound&) {}
    virtual void AmbientStop(const SceSound&) {}
    virtual void AmbientStopAll(const SceAt&) {}
    virtual void MoviePlay(const SceMovie&) {}  // MoviePlay and MoviePlayLoop
    virtual void MovieStop(const SceAt&) {}
    virtual void VideoEnd(const SceAt&) {}
    virtual void AnimeStart(const SceAnime&) {}  // AnimeStart and AnimeStartBack
    virtual void AnimeStop(const SceAnimeStop&) {}
};
