#pragma once
// What restoring a saved game asks of the other objects, one operation per
// step, so that the restore's order and values are the save object's alone.
// The game's steps call the real objects (GameRestoreSteps); tests record.
#include <cstdint>

#include "graphics/EffectRecord.h"

class RestoreSteps {
public:
    virtual ~RestoreSteps() = default;

    // Whether the interpreter can run from a stored resume offset.
    virtual bool CanResumeAt(uint32_t offset) = 0;
    // Choices, backlog, sound effect, pictures, animations, texts, particles
    // and the movie of the running game.
    virtual void ClearScreen() = 0;
    // Stops the music; starts the track looping when above 0.
    virtual void RestartMusic(int track) = 0;
    // An ambient channel 1-21: its loop, or silence for an empty name.
    virtual void RestartAmbient(int channel, const char* name) = 0;
    virtual void ShowFullPicture(const char* name, float x, float y) = 0;
    virtual void ShowMiddlePicture(int slot, const char* name, float x, float y) = 0;
    virtual void ShowBlurPicture(int slot, const char* name, float x, float y, const BlurRecord& blur) = 0;
    virtual void PlayMovie(const char* path, int loop, int mode) = 0;
    virtual void RefreshFlagWindow() = 0;
    virtual void RunEffect(const EffectRecord& effect) = 0;
    virtual void Zoom(float x, float y, float scale, int32_t duration) = 0;
    // Jumps the interpreter to the offset and runs it once; false when the
    // jump was refused.
    virtual bool Resume(uint32_t offset) = 0;
    // Drops the clicks and keys made while the restore ran.
    virtual void DropInput() = 0;
};
