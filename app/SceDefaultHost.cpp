/*
 * Carries out the scenario's requests by passing them to the global game objects and to the
 * functions in sce. The parts with logic of their own are the play stage calls, which tolerate a
 * missing stage, the range check on flag numbers, and the voice lookup, which searches an archive
 * before loose files. Two things last between calls: pack_, the voice archive opened on first use,
 * and the progress object inside CompileProgress.
 */
#include "scenario/SceDefaultHost.h"

#include "app/CompileProgress.h"
#include "app/Globals.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "foundation/DataPaths.h"
#include "foundation/GFilePackWaveCheck.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUTextureControl.h"
#include "platform/Platform.h"
#include "scenario/SceMessageCalls.h"
#include "scenario/SceMovieCalls.h"
#include "scenario/TUSceDebugWindow.h"
#include "scenario/TUSysFlagWindow.h"
#include "scenario/SceSoundCalls.h"
#include "scenario/ScePictureCalls.h"
#include "screens/TUStage.h"
#include "screens/TUStagePlay.h"

namespace {

// Looked up afresh on each use and may be null, so callers test it first.
TUStage* PlayStage() { return g_SysMain.GetStageObject(kStagePlay); }

bool AnyFile(const std::string& base, const char* const* extensions, int count) {
    for (int i = 0; i < count; ++i) {
        if (plat::Files().IsFile(base + extensions[i])) return true;
    }
    return false;
}
}  // namespace

SceDefaultHost::SceDefaultHost() = default;
// pack_ owns its object through a unique_ptr, and deleting it needs the complete
// GFilePackWaveCheck type included above.
SceDefaultHost::~SceDefaultHost() = default;

// A missing play stage also reads as sub-state 0, so 0 alone does not tell that the stage exists.
int SceDefaultHost::GetSubState() {
    TUStage* play = PlayStage();
    return play ? play->GetSubState() : 0;
}

void SceDefaultHost::RequestSubState(int state) {
    if (TUStage* play = PlayStage()) play->SetState(state);
}

// Requests the title with the play stage as the "from" code, then looks the play stage up and, if
// there is one, puts it into its Leaving mode.
void SceDefaultHost::ReturnToTitle() {
    g_SysMain.ChangeStage(kStageTitle, kStagePlay, false);
    if (TUStage* play = PlayStage()) play->SetMode(PlayMode::Leaving);
}

void SceDefaultHost::ScenarioEnded() { ReturnToTitle(); }

// From here to AnimeStop the work is done in sce; the position argument is dropped where the
// callee takes none, as in MovieStop.
void SceDefaultHost::Message(const SceMessage& m) { sce::ShowMessage(m); }
void SceDefaultHost::Choices(const SceChoices& c) { sce::ShowChoices(c); }
void SceDefaultHost::MessageModeSet(const SceNumber& n) { sce::SetMessageMode(n); }
void SceDefaultHost::ShowWindow(const SceNumber& n) { sce::ShowWindow(n); }
void SceDefaultHost::FontSize(const SceNumber& n) { sce::SetFontSize(n); }
void SceDefaultHost::Wait(const SceNumber& n) { sce::StartWait(n); }
void SceDefaultHost::MoviePlay(const SceMovie& m) { sce::PlayMovie(m); }
void SceDefaultHost::MovieStop(const SceAt&) { sce::StopMovie(); }
void SceDefaultHost::MusicPlay(const SceMusic& m) { sce::PlayMusic(m); }
void SceDefaultHost::MusicStop(const SceAt& at) { sce::StopMusic(at); }
void SceDefaultHost::SoundEffectPlay(const SceSound& s) { sce::PlaySoundEffect(s); }
void SceDefaultHost::SoundEffectStop(const SceAt& at) { sce::StopSoundEffect(at); }
void SceDefaultHost::AmbientPlay(const SceSound& s) { sce::PlayAmbient(s); }
void SceDefaultHost::AmbientStop(const SceSound& s) { sce::StopAmbient(s); }
void SceDefaultHost::AmbientStopAll(const SceAt& at) { sce::StopAllAmbient(at); }

void SceDefaultHost::CgFull(const SceCg& c) { sce::ShowCgFull(c); }
void SceDefaultHost::CgFullRep(const SceCg& c) { sce::ReplaceCgFull(c); }
void SceDefaultHost::CgFullMove(const SceCgMove& m) { sce::MoveCgFull(m); }
void SceDefaultHost::CgFullBokashi(const SceCgBlur& b) { sce::ShowCgFullBlur(b); }
void SceDefaultHost::CgMidAuto(const SceCg& c) { sce::ShowCgMid(c); }
void SceDefaultHost::CgMidReplace(const SceCg& c) { sce::ReplaceCgMid(c); }
void SceDefaultHost::CgMidClear(const SceCg& c) { sce::ClearCgMid(c); }
void SceDefaultHost::CgMidShow(const SceAt& at) { sce::WaitCgMid(at); }
void SceDefaultHost::CgMidMove(const SceCgMove& m) { sce::MoveCgMid(m, false); }
void SceDefaultHost::CgMidMoveBR(const SceCgMove& m) { sce::MoveCgMid(m, true); }
void SceDefaultHost::CgMidBokashi(const SceCgBlur& b) { sce::ShowCgMidBlur(b); }
void SceDefaultHost::CutIn(const SceCutIn& c) { sce::StartCutIn(c); }
void SceDefaultHost::CutOut(const SceCutOut& c) { sce::StartCutOut(c); }
void SceDefaultHost::Zoom(const SceZoom& z) { sce::ZoomScene(z); }
void SceDefaultHost::SizeMid(const SceSizeMid& s) { sce::SizeCgMid(s); }
// MoveAll, ZoomIn and MoveAllEnd end in one function with the same argument type, so whatever sets
// them apart has to be in the SceScreenMove itself.
void SceDefaultHost::MoveAll(const SceScreenMove& s) { sce::MoveScene(s); }
void SceDefaultHost::ZoomIn(const SceScreenMove& s) { sce::MoveScene(s); }
void SceDefaultHost::MoveAllEnd(const SceScreenMove& s) { sce::MoveScene(s); }
void SceDefaultHost::Effect(const SceEffect& e) { sce::RunScreenEffect(e); }
void SceDefaultHost::EffectBokashi(const SceBlurFade& f) { sce::FadeSoftFocus(f); }
void SceDefaultHost::EffectShakeStop(const SceAt& at) { sce::StopShake(at); }
void SceDefaultHost::ParticlesStart(const SceParticles& p) { sce::SetParticles(p); }
void SceDefaultHost::ParticlesStop(const SceAt&) { sce::StopParticles(true); }
void SceDefaultHost::ParticlesStopNoRemove(const SceAt&) { sce::StopParticles(false); }
void SceDefaultHost::AnimeStart(const SceAnime& a) { sce::StartAnime(a); }
void SceDefaultHost::AnimeStop(const SceAnimeStop& s) { sce::StopAnime(s); }

void SceDefaultHost::ClearText(int group) { g_Font.ClearText(group); }
void SceDefaultHost::FlagChanged(uint8_t kind, int number) {
    // The test comes before the cast because 16 bits would turn -1 into 65535 and 65536 into 0.
    if (number >= 0 && number < TUSysFlagWindow::kNoFlag) g_FlagWindow.OnFlagChanged(kind, static_cast<uint16_t>(number));
}
// The input object holds one code at a time, so this is true only while Ctrl is the current code
// and the window is active. UpdateRepeat leaves Ctrl in place where it clears other codes, which
// keeps a held Ctrl visible here.
bool SceDefaultHost::IsCtrlDown() { return g_Input.GetKey() == kVkControl; }
void SceDefaultHost::SourceLineReached(int line) { g_SceDebugWindow.ShowLine(line); }

void SceDefaultHost::SaveSystemFile() { g_Config.Save(); }

bool SceDefaultHost::SaveSlot(int slot) { return g_Save.SaveSlot(slot); }

void SceDefaultHost::WriteSlotThumbnail(int slot) {
    g_SysMain.CaptureSlotThumbnail(static_cast<uint32_t>(slot));
}

void SceDefaultHost::MessageBox(const std::string& text, const std::string& caption) {
    // Show takes the caption first, the reverse of this method's parameters.
    plat::MessageBoxes().Show(caption, text, 0);
}

void SceDefaultHost::Report(const std::string& caption, const std::string& text) {
    g_GraSystem.ShowMessage(nullptr, text.c_str(), caption.c_str(), 0);
}

std::string SceDefaultHost::Title() { return g_SysMain.GetTitle(); }

std::string SceDefaultHost::DataFolder() { return g_SysMain.GetDataFolder(); }

bool SceDefaultHost::CompileProgress(int line) {
    // Static, so one progress object, created at the first call, serves all later calls and all
    // hosts. The leading :: reaches the class, whose name the method hides.
    static ::CompileProgress progress;
    return progress.Show(line);
}

bool SceDefaultHost::PictureExists(const std::string& name) { return g_Textures.ImageExists(name.c_str()); }

// The voice loader's order: the archive entry, then the loose files.
bool SceDefaultHost::VoiceExists(const std::string& name) {
    static const char* const kExt[] = {".eog", ".wav"};
    if (HasVoiceArchive()) {
        // Opened at the first query that needs it and kept, so later queries search without
        // reopening.
        if (!pack_) {
            pack_ = std::make_unique<GFilePackWaveCheck>();
            pack_->OpenPack(ArchivePath().c_str());
        }
        // Archive entries are sought as .eog alone, and a miss falls through to the loose files.
        // For v01 the tries are v01.eog in the archive, then v01.eog and v01.wav under the voice
        // path.
        if (pack_->FindByName((name + ".eog").c_str()) >= 0) return true;
    }
    return AnyFile(DataPath(DataFolder(), DataKind::Voice, name), kExt, 2);
}

std::string SceDefaultHost::ArchivePath() { return VoiceArchivePath(DataFolder()); }

// The archive the application found at start-up is the only answer.
bool SceDefaultHost::HasVoiceArchive() { return g_SysMain.IsVoiceArchiveFound() != 0; }
