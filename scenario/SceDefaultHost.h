#pragma once
// The host the game runs the scenario with: the play stage, the record
// holders and the application object. Instructions whose objects are not
// part of the program yet do nothing here.
#include <memory>

#include "scenario/ScenarioHost.h"

class GFilePackWaveCheck;

class SceDefaultHost : public ScenarioHost {
public:
    int GetSubState() override;
    void RequestSubState(int state) override;
    void ReturnToTitle() override;
    void ScenarioEnded() override;
    void Message(const SceMessage& m) override;
    void Choices(const SceChoices& c) override;
    void MessageModeSet(const SceNumber& n) override;
    void ShowWindow(const SceNumber& n) override;
    void FontSize(const SceNumber& n) override;
    void Wait(const SceNumber& n) override;
    void MoviePlay(const SceMovie& m) override;
    void MovieStop(const SceAt& at) override;
    void MusicPlay(const SceMusic& m) override;
    void MusicStop(const SceAt& at) override;
    void SoundEffectPlay(const SceSound& s) override;
    void SoundEffectStop(const SceAt& at) override;
    void AmbientPlay(const SceSound& s) override;
    void AmbientStop(const SceSound& s) override;
    void AmbientStopAll(const SceAt& at) override;
    void ClearText(int group) override;
    void FlagChanged(uint8_t kind, int number) override;
    bool IsCtrlDown() override;
    void SourceLineReached(int line) override;
    void SaveSystemFile() override;
    bool SaveSlot(int slot) override;
    void WriteSlotThumbnail(int slot) override;
    void MessageBox(const std::string& text, const std::string& caption) override;
    void Report(const std::string& caption, const std::string& text) override;
    std::string Title() override;
    std::string DataFolder() override;
    bool CompileProgress(int line) override;
    bool PictureExists(const std::string& name) override;
    bool VoiceExists(const std::string& name) override;
    bool HasVoiceArchive() override;

    SceDefaultHost();
    ~SceDefaultHost() override;

private:
    std::string ArchivePath();
    std::unique_ptr<GFilePackWaveCheck> pack_;
};
