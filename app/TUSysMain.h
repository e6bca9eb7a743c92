#pragma once
// The application object: identity strings and folders, the stage table and
// the current stage, the per-frame sequence and the stage switch with its
// black fade.
#include <cstdint>
#include <memory>
#include <string>

#include "app/SaveThumbnail.h"
#include "app/StageIds.h"
#include "media/GDSound.h"

class TUStage;

// The fixed sound channels (handle = index << 16).
inline constexpr SoundHandle kVoiceHandle = 0x10000;
inline constexpr SoundHandle kSeHandle = 0x30000;
inline constexpr int kAmbientChannels = 21;
// The device's table length.
inline constexpr int kSoundTableLength = 100;

// The game's title (window and message-box caption, single-instance name).
inline constexpr char kGameTitle[] = "Brambleway Ver 1.00.00";

class TUSysMain {
public:
    TUSysMain();
    virtual ~TUSysMain();

    // Copies the command line, finds the executable's folder and creates
    // the stages; the logo becomes current.
    bool Init(const char* commandLine);
    // One frame (and at once another when the stage changed); false when
    // the current id holds no stage.
    bool RunFrame();
    void ChangeStage(int next, int from, bool immediate);
    void ExecuteStageChange();
    void DeleteStages();
    // Removes the working thumbnail picture "cg\pSaveThumbChange.png".
    void DeleteThumbnailFile();

    // Save thumbnails: the scene composed when the save or load screen is
    // requested from elsewhere, on AutoSave and on quick save; the slot's
    // file written after the slot was saved (false when it could not be).
    void CaptureThumbnail();
    bool WriteSlotThumbnail(uint32_t slot);
    // Both at once, for a slot just saved from the play stage (AutoSave,
    // quick save).
    bool CaptureSlotThumbnail(uint32_t slot) {
        CaptureThumbnail();
        return WriteSlotThumbnail(slot);
    }
    // Before a display-mode switch: the small picture to the working file.
    void WriteChangeThumbnail() { thumbnail_.WriteChange(); }
    void FreeThumbnails() { thumbnail_.Free(); }
    const plat::Image* GetThumbnail() const { return thumbnail_.Get(); }

    int GetStage() const { return stage_; }
    void SetStage(int id) { stage_ = id; }
    TUStage* GetStageObject(int id);
    // The current stage, or null (quit, or an id without a stage).
    TUStage* GetCurrentStage() { return GetStageObject(stage_); }
    const std::string& GetTitle() const { return title_; }
    const std::string& GetDiscLabel() const { return discLabel_; }
    const std::string& GetCommandLine() const { return commandLine_; }
    // The executable's folder with a trailing separator: where every game
    // file is read and written.
    const std::string& GetDataFolder() const { return dataFolder_; }
    void SetDataFolder(const std::string& folder) { dataFolder_ = folder; }
    int GetScreenWidth() const { return screenWidth_; }
    int GetScreenHeight() const { return screenHeight_; }
    void SetPendingLoad(int slot) { pendingLoad_ = slot; }
    // The scenario's timed wait: the deadline is the clock + ms, and the
    // wait lasts while the clock is at or before it.
    void SetWait(uint32_t ms);
    bool IsWaiting() const;
    int GetPendingLoad() const { return pendingLoad_; }
    // A track waits for the one playing to end.
    bool HasPendingTrack() const { return pendingTrack_ > 0; }

    // Movies: the folder fixed at start-up (with its separator), starting a
    // movie on the player (display mode 1 lays it above the pictures, below
    // 0 keeps the stored mode), its volume from a percent, and the layer
    // its picture lies on.
    void LocateMovieFolder();
    const std::string& GetMovieFolder() const { return movieFolder_; }
    void PlayMovie(const char* path, int32_t loop, int32_t displayMode);
    void SetMovieVolume(int32_t percent);
    int32_t GetMovieDisplayMode() const { return movieDisplayMode_; }
    uint32_t GetMovieLayerNumber() const;

    // Screen modes: the current mode applied to the device and the window,
    // and the three switches the stages call (each a no-op but for the
    // thumbnail when the system record already holds its mode).
    void ApplyScreenMode();
    void SetWindowed();
    void SetFullScreen();
    void SetWideFullScreen();

    // Puts another object into a slot of the stage table (tests and later
    // screens); the old one is returned.
    std::unique_ptr<TUStage> ReplaceStage(int id, std::unique_ptr<TUStage> stage);

    // Sound: the data folders, the device and the facade over it.
    void LocateVoiceArchive();
    int IsVoiceArchiveFound() const { return voiceArchiveFound_; }
    GDSound& GetSound() { return sound_; }
    SoundHandle GetBgmHandle() const { return bgm_.Get(); }
    SoundHandle GetBgmChannel() const { return bgm_.Get(); }
    void PlayVoice(const char* name, int loop);
    bool CanPlayVoice(const char* name);
    int GetVoiceVolume(const char* name);
    void StopVoice();
    bool LoadVoiceFile(const char* name);
    int GetVoiceGroup() const { return voiceGroup_; }
    bool IsSoundPlaying(SoundHandle handle) { return sound_.IsPlaying(handle); }
    bool IsVoicePlaying() { return IsSoundPlaying(kVoiceHandle); }
    bool IsBgmFading() { return sound_.IsFading(bgm_.Get()); }
    void PlayBgm(int track, int loop, bool record);
    void UpdateBgm(bool force);
    void StopBgm(bool clearRecord);
    void PlayBgmFade(const char* name);
    void FadeOutBgm(int seconds);
    void ClearNextBgm();
    bool FindBgmFile(std::string* path, const std::string& file);
    void UpdateSound();
    void PlaySe(const char* name);
    void PlaySeLoop(const char* name);
    void StopSe();
    void PlayEnvSound(const char* name, int channel);
    void StopEnvSound(int channel);
    // -1 (after a box) outside 1-21.
    SoundHandle GetEnvHandle(int channel);
    void SetEnvVolume(int channel, SoundHandle handle);
    void StopAllSounds();
    void RestoreSounds();
    void PlayTestSound(const char* name, SoundHandle handle, int percent);
    void StopHandle(SoundHandle handle);
    void SetChannelVolume(SoundHandle handle, int percent, bool useGivenMute, int givenMute);
    void SetSoundVolume(SoundHandle handle, int percent);

    // The remapped "from" code a stage receives when entered.
    static int RemapFrom(int from);
    // The folder part, with its separator, of an executable's path.
    static std::string FolderOf(const std::string& path);

private:
    void RunOneFrame();
    void LeaveStage();
    void LeaveLoadScreen();
    void LeaveFlowChart();
    void EnterStage(int remappedFrom);
    void HideScreenOverlays(int remappedFrom);
    bool RestorePendingSlot();
    void StartFade();
    void CancelFade();
    bool LoadSoundCandidates(SoundHandle handle, const char* name);
    bool LoadFixedFirst(SoundHandle handle, const std::string* candidates, int count);
    void ReplaceBgmStream(const std::string& path);
    // StopBgm without clearing what the flag window shows.
    void HaltBgm(bool clearRecord);
    int VolumeFor(SoundHandle handle, int percent, int mute);
    bool ResetForMode(int mode);
    void FallBackToWindow();
    bool BeginModeSwitch(int target);
    void FinishModeSwitch();
    void RestartMovie();

    std::string commandLine_;
    std::string dataFolder_;
    std::string title_ = kGameTitle;
    std::string discLabel_ = "BRAMBLWY";
    int stage_ = kStageLogo;
    int screenWidth_ = 1024;
    int screenHeight_ = 768;
    int pendingLoad_ = -1;
    uint32_t waitDeadline_ = 0;
    std::string movieFolder_;
    int32_t movieDisplayMode_ = 0;
    std::unique_ptr<TUStage> stages_[kStageCount];
    int next_ = 0;
    int from_ = 0;
    SaveThumbnail thumbnail_;

    GDSound sound_;
    HandleHolder bgm_;
    int voiceArchiveFound_ = 0;
    std::string voiceFolder_;
    int pendingTrack_ = -1;
    int pendingLoop_ = 0;
    int voiceGroup_ = 0;
};
