// The application object's sound facade: where voices, music, effects and
// ambient loops are found, the fixed channels, the settings' volume rule
// and the music kept going from frame to frame.
#include <cstdio>
#include <cstring>

#include "app/Globals.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "foundation/DataPaths.h"
#include "foundation/SafeNames.h"
#include "media/SoundTexts.h"
#include "platform/Platform.h"
#include "scenario/PlaySubState.h"
#include "scenario/TUSysFlagWindow.h"
#include "screens/TUStage.h"

namespace {

constexpr int kVoiceNameLength = 8;
constexpr int kOtherVoicePercent = 80;
constexpr int kLastTrack = 99;
constexpr uint32_t kBgmPauseMs = 100;
// The volume screen's music test fades the old music for a second.
constexpr int kTestFadeSeconds = 1;
constexpr int kSilentFloor = -9999;
constexpr int kFadeFloor = -5000;
// The flag window's info lines: the music, then the ambient channels.
constexpr uint16_t kMusicInfoLine = 0;

// What the debug flag window shows of a channel; without it nothing.
void ShowChannel(int line, const std::string& text) { g_FlagWindow.SetInfoText(static_cast<uint16_t>(line), text); }

// A voice's class is its name's eighth character: its settings group and
// the voice-group bits that lower ambient loops while it plays.
struct VoiceClass {
    int group;
    int voiceGroup;
};
// Indexed by letter, 'a' first: a name ending in 'c' uses group 10 with voice-group bit 2, and 'd'
// shares that group with no bits set.
constexpr VoiceClass kVoiceClasses[] = {{12, 0}, {9, 1}, {10, 2}, {10, 0}, {13, 0}, {11, 4}, {14, 0}, {9, 1}};

// Null for a name that is not exactly eight characters long or does not end in a lower-case a to
// h; callers then use their own default.
const VoiceClass* ClassOf(const char* name) {
    if (!name || std::strlen(name) != kVoiceNameLength) return nullptr;
    const char c = name[kVoiceNameLength - 1];
    return c >= 'a' && c <= 'h' ? &kVoiceClasses[c - 'a'] : nullptr;
}

// Filtered out by the character voice filter.
bool Filtered(char c) { return c == 'a' || c == 'd' || c == 'e' || c == 'g'; }

int IndexOf(SoundHandle h) { return static_cast<int>(h >> 16); }

// Mute groups of the fixed channels by table index; -1 none.
int GameMuteGroup(int index) {
    // Ambient channel n sits at index 4 + n, so index 9 is channel 5 and index 25 is channel 21.
    if (index == 1) return 2;
    if (index == 3 || index == 4) return 3;
    if (index >= 5 && index <= 8) return 4;
    if (index == 9 || (index >= 22 && index <= 25)) return 5;
    if (index >= 10 && index <= 12) return 6;
    if (index >= 13 && index <= 21) return 7;
    return -1;
}

int TestMuteGroup(int index) {
    // SetSoundVolume uses this table in place of GameMuteGroup. From index 10 on the group is the
    // index less one: 10 gives 9 and 25 gives 24.
    static constexpr int kFirst[] = {-1, -1, -1, 3, 3, 2, 4, 5, 6, 7};
    if (index >= 0 && index < 10) return kFirst[index];
    return index <= 25 ? index - 1 : -1;
}

// The percent group of ambient channel n.
int AmbientGroup(int channel) {
    if (channel <= 4) return 4;
    if (channel == 5) return 5;
    if (channel <= 8) return 6;
    if (channel <= 12) return 7;
    return 4;
}

SystemRecord& Settings() { return *g_Config.GetData(); }

}  // namespace

// Runs after dataFolder_ is known and before any sound is loaded, since it sets voiceFolder_ and
// opens the device, with an archive or without.
void TUSysMain::LocateVoiceArchive() {
    voiceFolder_ = DataFolderPath(dataFolder_, DataKind::Voice) + "\\";
    std::string path = VoiceArchivePath(dataFolder_);
    voiceArchiveFound_ = plat::Files().IsFile(path) ? 1 : 0;
    if (!voiceArchiveFound_) {
        // The disc's copy; this system has no disc drives.
        std::string disc = plat::Host().FindDisc(discLabel_);
        path = disc.empty() ? std::string() : disc + "setup\\voice\\" + kWavePackName;
        voiceArchiveFound_ = !path.empty() && plat::Files().IsFile(path) ? 1 : 0;
    }
    sound_.Init(reinterpret_cast<uintptr_t>(&plat::Win()), voiceArchiveFound_ ? path.c_str() : nullptr, 0,
                kSoundTableLength, plat::DSSCL_PRIORITY, 2, 44100, 16);
}

// The first candidate that loads wins. An empty one marks a source that does not exist and is
// passed over.
bool TUSysMain::LoadFixedFirst(SoundHandle handle, const std::string* candidates, int count) {
    for (int i = 0; i < count; ++i)
        if (!candidates[i].empty() && sound_.LoadFixed(handle, candidates[i].c_str())) return true;
    return false;
}

// Effects, loops, test sounds and the compiler's voice check: the archive's
// entry (or, without one, the loose ".wav"), then the loose files.
bool TUSysMain::LoadSoundCandidates(SoundHandle handle, const char* name) {
    // The name becomes part of a path, so one that IsBareName refuses loads nothing.
    if (!name || !*name || !IsBareName(name)) return false;
    const std::string n = name;
    const std::string candidates[] = {
        voiceArchiveFound_ ? n + ".eog" : voiceFolder_ + n + ".wav",
        voiceFolder_ + n + ".eog",
        voiceFolder_ + n + ".wav",
    };
    return LoadFixedFirst(handle, candidates, 3);
}

// More than a query: success also sets voiceGroup_ for the voice about to play, and a refusal
// leaves the old value. The skip, filter and mute tests apply just to eight-character names;
// others pass with group 0.
bool TUSysMain::CanPlayVoice(const char* name) {
    const VoiceClass* cls = ClassOf(name);
    if (name && std::strlen(name) == kVoiceNameLength) {
        TUStage* play = GetStageObject(kStagePlay);
        if (play && play->GetSubState() == PlaySub::Skipping) return false;
        const char c = name[kVoiceNameLength - 1];
        if (Settings().voiceFilter == 1 && Filtered(c)) return false;
        if (cls && Settings().mute[cls->group] == 1) return false;
    }
    voiceGroup_ = cls ? cls->voiceGroup : 0;
    return true;
}

int TUSysMain::GetVoiceVolume(const char* name) {
    const VoiceClass* cls = ClassOf(name);
    return cls ? Settings().volume[cls->group] : kOtherVoicePercent;
}

void TUSysMain::PlayVoice(const char* name, int loop) {
    if (!name || !IsBareName(name) || !CanPlayVoice(name)) return;
    const std::string n = name;
    // Here a loose ".eog" comes before the archive's entry, the reverse of LoadSoundCandidates, so
    // a loose file takes the place of the archived voice.
    const std::string candidates[] = {
        DataPath(dataFolder_, DataKind::Voice, n + ".eog"),
        voiceArchiveFound_ ? n + ".eog" : std::string(),
        voiceFolder_ + n + ".wav",
    };
    if (!LoadFixedFirst(kVoiceHandle, candidates, 3)) return;
    if (loop)
        sound_.PlayLoop(kVoiceHandle, 0);
    else
        sound_.Play(kVoiceHandle);
    SetChannelVolume(kVoiceHandle, GetVoiceVolume(name), false, 0);
}

void TUSysMain::StopVoice() {
    sound_.SetVolume(kVoiceHandle, plat::DSBVOLUME_MIN);
    sound_.Stop(kVoiceHandle);
    voiceGroup_ = 0;
}

bool TUSysMain::LoadVoiceFile(const char* name) { return LoadSoundCandidates(kVoiceHandle, name); }

// The path is written even on failure, so use it just after a true result.
bool TUSysMain::FindBgmFile(std::string* path, const std::string& file) {
    *path = DataPath(dataFolder_, DataKind::Music, file);
    if (plat::Files().IsFile(*path)) return true;
    const std::string disc = plat::Host().FindDisc(discLabel_);
    *path = disc.empty() ? std::string() : disc + "setup\\bgm\\" + file;
    return !path->empty() && plat::Files().IsFile(*path);
}

namespace {

// "NN.eog", else "NN.wav".
bool FindTrack(TUSysMain& main, int track, std::string* path) {
    // Two digits, so track 7 is looked for as "07"; the range check in PlayBgm keeps the number
    // below 100.
    char base[3] = {static_cast<char>('0' + track / 10), static_cast<char>('0' + track % 10), '\0'};
    return main.FindBgmFile(path, std::string(base) + ".eog") || main.FindBgmFile(path, std::string(base) + ".wav");
}

}  // namespace

void TUSysMain::ReplaceBgmStream(const std::string& path) {
    // Every old stream is freed, with a length or without.
    if (sound_.Entry(bgm_.Get())) sound_.Free(bgm_.Get());
    // The new stream may get another handle, so a copy of the old one taken before this call must
    // not be used after it.
    bgm_.Set(sound_.CreateInstance(sound_.LoadStream(path.c_str())));
    SetChannelVolume(bgm_.Get(), Settings().volume[kSoundGroupMusic], false, 0);
}

void TUSysMain::PlayBgm(int track, int loop, bool record) {
    PlayStateRecord& save = *g_Save.GetData();
    const SoundHandle bgm = bgm_.Get();
    // A track that has ended or was stopped no longer counts as the current one, so asking for it
    // again starts it.
    if (!sound_.IsPlaying(bgm)) save.musicTrack = 0;
    if (save.musicTrack == track && sound_.GetStreamState(bgm) == 0) {
        if (track == 0) StopBgm(true);
        return;
    }
    std::string path;
    // The file is looked up before the old music is touched: a missing or out-of-range track
    // leaves it playing.
    if (track < 1 || track > kLastTrack || !FindTrack(*this, track, &path)) return;
    plat::Time().Sleep(kBgmPauseMs);
    ShowChannel(kMusicInfoLine, std::to_string(track));
    if (sound_.IsPlaying(bgm)) {
        HaltBgm(true);
        // Set after HaltBgm, which drops a queued track. UpdateBgm finds this one at the end of a
        // frame and starts it once the old stream is silent.
        pendingTrack_ = track;
        pendingLoop_ = loop;
        return;
    }
    ReplaceBgmStream(path);
    if (record) save.musicTrack = static_cast<uint8_t>(track);
    if (loop == 1) {
        if (!sound_.IsPlaying(bgm_.Get())) sound_.PlayLoop(bgm_.Get(), 0);
    } else {
        // HaltBgm also clears the track number just recorded, so a track played once from here is
        // not brought back by RestoreSounds.
        HaltBgm(true);
        if (!sound_.IsPlaying(bgm_.Get())) sound_.Play(bgm_.Get());
    }
}

// Called without force at the end of each frame, where it also clears the voice group once the
// voice is over. With force the queued track starts even while another plays.
void TUSysMain::UpdateBgm(bool force) {
    if (!sound_.IsPlaying(kVoiceHandle)) voiceGroup_ = 0;
    if (!force && sound_.IsPlaying(bgm_.Get())) return;
    if (pendingTrack_ <= 0) return;
    std::string path;
    if (!FindTrack(*this, pendingTrack_, &path)) {
        // Dropped, or the missing file would be searched for again with the next frame.
        pendingTrack_ = -1;
        return;
    }
    ReplaceBgmStream(path);
    g_Save.GetData()->musicTrack = static_cast<uint8_t>(pendingTrack_);
    if (pendingLoop_ == 1)
        sound_.PlayLoop(bgm_.Get(), 0);
    else
        sound_.Play(bgm_.Get());
    pendingTrack_ = -1;
}

void TUSysMain::StopBgm(bool clearRecord) {
    HaltBgm(clearRecord);
    ShowChannel(kMusicInfoLine, "");
}

void TUSysMain::HaltBgm(bool clearRecord) {
    sound_.Stop(bgm_.Get());
    if (clearRecord) g_Save.GetData()->musicTrack = 0;
    pendingTrack_ = -1;
}

void TUSysMain::FadeOutBgm(int seconds) {
    if (!bgm_.Empty() && sound_.IsPlaying(bgm_.Get())) sound_.FadeOutChecked(bgm_.Get(), seconds);
}

void TUSysMain::ClearNextBgm() { sound_.SetNextStream(bgm_.Get(), "", kSilentFloor, 1); }

void TUSysMain::PlayBgmFade(const char* name) {
    plat::Time().Sleep(kBgmPauseMs);
    // The old music fades even when the name turns out to be unusable. The save record is not
    // touched, so the scene's track number survives the music test.
    FadeOutBgm(kTestFadeSeconds);
    std::string path;
    if (!name || !IsBareName(name)) return;
    if (!FindBgmFile(&path, std::string(name) + ".wav") && !FindBgmFile(&path, std::string(name) + ".eog")) return;
    if (sound_.IsPlaying(bgm_.Get())) {
        sound_.SetNextStream(bgm_.Get(), path.c_str(), VolumeFor(bgm_.Get(), Settings().volume[kSoundGroupMusic], 0), 1);
        return;
    }
    ReplaceBgmStream(path);
    sound_.Play(bgm_.Get());
}

void TUSysMain::UpdateSound() { sound_.Update(bgm_.Get()); }

// One-shot and looped effects share kSeHandle, so StopSe ends either kind.
void TUSysMain::PlaySe(const char* name) {
    if (!LoadSoundCandidates(kSeHandle, name)) return;
    sound_.Play(kSeHandle);
    SetChannelVolume(kSeHandle, Settings().volume[kSoundGroupSe], false, 0);
}

void TUSysMain::PlaySeLoop(const char* name) {
    if (!LoadSoundCandidates(kSeHandle, name)) return;
    sound_.PlayLoop(kSeHandle, 0);
    SetSoundVolume(kSeHandle, Settings().volume[kSoundGroupSe]);
}

void TUSysMain::StopSe() { StopHandle(kSeHandle); }

// Channel 1 is 0x50000 and channel 21 is 0x190000, apart from the voice and effect handles.
// Callers must test for -1 before using the result.
SoundHandle TUSysMain::GetEnvHandle(int channel) {
    if (channel < 1 || channel > kAmbientChannels) {
        plat::MessageBoxes().Show(SoundTextOf(SoundText::System), SoundTextOf(SoundText::AmbientChannel), 0);
        return static_cast<SoundHandle>(-1);
    }
    return static_cast<SoundHandle>(4 + channel) << 16;
}

void TUSysMain::PlayEnvSound(const char* name, int channel) {
    const SoundHandle h = GetEnvHandle(channel);
    if (h == static_cast<SoundHandle>(-1) || !LoadSoundCandidates(h, name)) return;
    sound_.PlayLoop(h, 0);
    SetEnvVolume(channel, h);
    ShowChannel(channel, name);
}

void TUSysMain::StopEnvSound(int channel) {
    const SoundHandle h = GetEnvHandle(channel);
    if (h == static_cast<SoundHandle>(-1)) return;
    StopHandle(h);
    ShowChannel(channel, "");
}

// The percent follows the channel and the mute follows the handle's index, so both must name the
// same channel.
void TUSysMain::SetEnvVolume(int channel, SoundHandle handle) {
    SetChannelVolume(handle, Settings().volume[AmbientGroup(channel)], false, 0);
}

void TUSysMain::StopAllSounds() {
    // The track number and the ambient names stay in the save record for RestoreSounds. The voice
    // and effect channels are not stopped here.
    StopBgm(false);
    for (int ch = 1; ch <= kAmbientChannels; ++ch) StopEnvSound(ch);
}

void TUSysMain::RestoreSounds() {
    PlayStateRecord& save = *g_Save.GetData();
    const int track = save.musicTrack;
    // With the old number left in, PlayBgm could take the track for already playing and return.
    save.musicTrack = 0;
    PlayBgm(track, 1, true);
    for (int ch = 1; ch <= kAmbientChannels; ++ch) {
        char* name = save.ambient[ch - 1];
        // Cleaned in place before it becomes part of a file path. An empty name stops its channel,
        // so no loop of the last screen plays on.
        SanitizeName(save.ambient[ch - 1], true);
        if (name[0])
            PlayEnvSound(name, ch);
        else
            StopEnvSound(ch);
    }
}

void TUSysMain::PlayTestSound(const char* name, SoundHandle handle, int percent) {
    if (!LoadSoundCandidates(handle, name)) return;
    sound_.PlayLoop(handle, 0);
    SetSoundVolume(handle, percent);
}

void TUSysMain::StopHandle(SoundHandle handle) {
    sound_.SetVolume(handle, plat::DSBVOLUME_MIN);
    sound_.Stop(handle);
}

// The percent is scaled by the master volume, for a voice also by the voice volume, then turned
// into hundredths of a decibel: 80 with master 90 gives 72, and (72 - 100) * 50 is -1400. A result
// of 100 gives 0, full volume; 0 gives -5000, which becomes the silent floor. The division cuts
// off, so 1 percent at master 90 is already silent.
int TUSysMain::VolumeFor(SoundHandle handle, int percent, int mute) {
    const SystemRecord& r = Settings();
    int p = mute == 1 ? 0 : percent;
    p = r.mute[kSoundGroupMaster] == 1 ? 0 : p * r.volume[kSoundGroupMaster] / 100;
    if (handle == kVoiceHandle) p = r.mute[kSoundGroupVoice] == 1 ? 0 : p * r.volume[kSoundGroupVoice] / 100;
    const int volume = (p - 100) * 50;
    return volume <= kFadeFloor ? kSilentFloor : volume;
}

void TUSysMain::SetChannelVolume(SoundHandle handle, int percent, bool useGivenMute, int givenMute) {
    int mute = givenMute;
    if (!useGivenMute) {
        // The music has no fixed index, so its handle is compared first, and an empty bgm_ must
        // not match. A handle without a mute group counts as not muted.
        const int group = handle == bgm_.Get() && !bgm_.Empty() ? kSoundGroupMusic : GameMuteGroup(IndexOf(handle));
        mute = group < 0 ? 0 : Settings().mute[group];
    }
    sound_.SetVolume(handle, VolumeFor(handle, percent, mute));
}

void TUSysMain::SetSoundVolume(SoundHandle handle, int percent) {
    const int group = handle == bgm_.Get() && !bgm_.Empty() ? kSoundGroupMusic : TestMuteGroup(IndexOf(handle));
    sound_.SetVolume(handle, VolumeFor(handle, percent, group < 0 ? 0 : Settings().mute[group]));
}
