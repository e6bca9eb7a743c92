#pragma once
// The picture and effect instructions' work, which belongs to the picture
// display, the transitions, the layer table and the particles. Operands come
// decoded: opnd operands as their values, texts as their strings. Every call
// does nothing unless the host takes it.
#include <cstdint>

#include "scenario/SceAt.h"

// CgFull, CgFullRep (slot 0); CgMidAuto, CgMidReplace, CgMidClear (name null).
struct SceCg {
    SceAt at;
    int slot = 0;
    const char* name = nullptr;
};

// CgFullMove (slot = its first byte), CgMidMove, CgMidMoveBR.
struct SceCgMove {
    SceAt at;
    int slot = 0;
    int32_t x = 0, y = 0;
    int flags = 0;
    int32_t time = 0;
};

// CgFullBokashi (slot 0), CgMidBokashi: the picture and the blur's eight values.
struct SceCgBlur {
    SceAt at;
    int slot = 0;
    const char* name = nullptr;
    int32_t blur[8] = {};
};

struct SceCutIn {
    SceAt at;
    int number = 0;
    int width = 0, height = 0;
    int32_t x = 0, y = 0, targetX = 0, targetY = 0, duration = 0;
    int fade = 0;
    const char* name = nullptr;
};

struct SceCutOut {
    SceAt at;
    int number = 0;
    int32_t targetX = 0, targetY = 0, duration = 0;
    int fade = 0;
};

// Effect and EffectNowait: the kind, its duration and the tail the kind has
// (kind 40: five bytes; 70: one value; 71: four values).
struct SceEffect {
    SceAt at;
    int kind = 0;
    int32_t duration = 0;
    uint8_t bytes[5] = {};
    int32_t values[4] = {};
};

// EffectBokashi: the fade times of its three layer sets.
struct SceBlurFade {
    SceAt at;
    int32_t times[3] = {};
};

// EFENV: the ambient particle mode.
struct SceParticles {
    SceAt at;
    int32_t mode = 0;
};

// ColorFill, Dark, Light.
struct SceColour {
    SceAt at;
    int r = 0, g = 0, b = 0;
};

// Zoom: scale x 1000 and time.
struct SceZoom {
    SceAt at;
    int32_t scale = 0, time = 0;
};

// SizeMid.
struct SceSizeMid {
    SceAt at;
    int32_t slot = 0, width = 0, height = 0, scale = 0, time = 0;
};

// MoveAll, ZoomIn, MoveAllEnd: point, scale x 1000 and time.
struct SceScreenMove {
    SceAt at;
    int32_t x = 0, y = 0, scale = 0, time = 0;
};

class ScePictureHost {
public:
    virtual ~ScePictureHost() = default;

    virtual void CgFull(const SceCg&) {}
    virtual void CgFullRep(const SceCg&) {}
    virtual void CgFullMove(const SceCgMove&) {}
    virtual void CgFullBokashi(const SceCgBlur&) {}
    virtual void CgMidAuto(const SceCg&) {}
    virtual void CgMidReplace(const SceCg&) {}
    virtual void CgMidClear(const SceCg&) {}
    virtual void CgMidShow(const SceAt&) {}
    virtual void CgMidMove(const SceCgMove&) {}
    virtual void CgMidMoveBR(const SceCgMove&) {}
    virtual void CgMidBokashi(const SceCgBlur&) {}
    virtual void CutIn(const SceCutIn&) {}
    virtual void CutOut(const SceCutOut&) {}
    virtual void Zoom(const SceZoom&) {}
    virtual void SizeMid(const SceSizeMid&) {}
    virtual void MoveAll(const SceScreenMove&) {}
    virtual void ZoomIn(const SceScreenMove&) {}
    virtual void MoveAllEnd(const SceScreenMove&) {}

    virtual void Effect(const SceEffect&) {}  // Effect and EffectNowait
    virtual void EffectBokashi(const SceBlurFade&) {}
    virtual void EffectShakeStop(const SceAt&) {}
    virtual void ParticlesStart(const SceParticles&) {}
    virtual void ParticlesStop(const SceAt&) {}
    virtual void ParticlesStopNoRemove(const SceAt&) {}
    virtual void ColorFill(const SceColour&) {}
    virtual void Dark(const SceColour&) {}
    virtual void Light(const SceColour&) {}
};
