/*
 * Implements the RestoreSteps interface on the engine's globals; it adds no members of its own, so
 * an object of it can be made wherever a restore needs one.
 */
#pragma once
// The restore's steps on the game's own objects.
#include "app/RestoreSteps.h"

class GameRestoreSteps : public RestoreSteps {
public:
    bool CanResumeAt(uint32_t offset) override;
    void ClearScreen() override;
    void RestartMusic(int track) override;
    // An empty name stops the channel.
    void RestartAmbient(int channel, const char* name) override;
    void ShowFullPicture(const char* name, float x, float y) override;
    void ShowMiddlePicture(int slot, const char* name, float x, float y) override;
    void ShowBlurPicture(int slot, const char* name, float x, float y, const BlurRecord& blur) override;
    void PlayMovie(const char* path, int loop, int mode) override;
    void RefreshFlagWindow() override;
    void RunEffect(const EffectRecord& effect) override;
    void Zoom(float x, float y, float scale, int32_t duration) override;
    // False when the scenario cannot jump to the offset; nothing has been run then.
    bool Resume(uint32_t offset) override;
    void DropInput() override;
};
