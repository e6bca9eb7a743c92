/*
 * Declares the concrete host through which the interpreter acts on the game. Calls run from the
 * interpreter to this object: it reads and requests the play sub-state, hands over decoded
 * instructions, and asks for services such as saving, message boxes and file checks. Most
 * instruction calls carry a struct or a bare SceAt, whose scan flag tells a scan from normal play.
 * The object's own state is a single voice-archive checker.
 */
#pragma once
// The host the game runs the scenario with: the play stage, the record
// holders and the application object. Instructions whose objects are not
// part of the program yet do nothing here.
#include <memory>

#include "scenario/ScenarioHost.h"

// A forward declaration is enough here because the header only holds a pointer to the class.
class GFilePackWaveCheck;

// The unique_ptr member rules out copying, so pass the host by reference or pointer.
class SceDefaultHost : public ScenarioHost {
public:
    int GetSubState() override;
    // EndSkip and EndAuto are requests that end a mode and are not stored, so GetSubState need not
    // return the value last requested.
    void RequestSubState(int state) override;
    void ReturnToTitle() override;
    void ScenarioEnded() override;
    // SceMessageHost gives this call and the five after it empty bodies. The override keyword
    // matters for that reason: without it, a signature that drifted from the base would compile
    // and the instruction would quietly do nothing.
    void Message(const SceMessage& m) override;
    // The texts are raw pointers that the struct does not own.
    void Choices(const SceChoices& c) override;
    void MessageModeSet(const SceNumber& n) override;
    void ShowWindow(const SceNumber& n) override;
    void FontSize(const SceNumber& n) override;
    // Concerns the timer alone; the interpreter requests the timer wait itself afterwards.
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
    void CgFull(const SceCg& c) override;
    void CgFullRep(const SceCg& c) override;
    void CgFullMove(const SceCgMove& m) override;
    void CgFullBokashi(const SceCgBlur& b) override;
    void CgMidAuto(const SceCg& c) override;
    void CgMidReplace(const SceCg& c) override;
    void CgMidClear(const SceCg& c) override;
    void CgMidShow(const SceAt& at) override;
    void CgMidMove(const SceCgMove& m) override;
    void CgMidMoveBR(const SceCgMove& m) override;
    void CgMidBokashi(const SceCgBlur& b) override;
    void CutIn(const SceCutIn& c) override;
    void CutOut(const SceCutOut& c) override;
    void Zoom(const SceZoom& z) override;
    void SizeMid(const SceSizeMid& s) override;
    void MoveAll(const SceScreenMove& s) override;
    void ZoomIn(const SceScreenMove& s) override;
    void MoveAllEnd(const SceScreenMove& s) override;
    void Effect(const SceEffect& e) override;
    void EffectBokashi(const SceBlurFade& f) override;
    void EffectShakeStop(const SceAt& at) override;
    void ParticlesStart(const SceParticles& p) override;
    void ParticlesStop(const SceAt& at) override;
    void ParticlesStopNoRemove(const SceAt& at) override;
    void AnimeStart(const SceAnime& a) override;
    void AnimeStop(const SceAnimeStop& s) override;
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
    // Has to be defined where GFilePackWaveCheck is a complete type, since destroying pack_
    // deletes it. Defaulting it in this header would not compile for users that see only the
    // forward declaration.
    ~SceDefaultHost() override;

private:
    std::string ArchivePath();
    std::unique_ptr<GFilePackWaveCheck> pack_;
};
