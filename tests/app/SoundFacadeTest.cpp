// The application's sound facade on the fake device: where sounds are
// found, the volume rule, voices in skip mode, and music from frame to frame.
#include <gtest/gtest.h>

#include <cstring>

#include "AppTestSupport.h"
#include "lib/WaveBytes.h"
#include "app/SystemRecord.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "media/SoundTexts.h"
#include "platform/VorbisEncoder.h"
#include "platform/fake/FakeDebugWindow.h"
#include "platform/fake/RecordingMessageBox.h"
#include "scenario/PlaySubState.h"
#include "scenario/TUSysFlagWindow.h"

namespace {

// A play stage whose sub-state the test sets by hand, so that skip mode can be switched on without
// running a scenario.
class SkippableStage : public ProbeStage {
public:
    using ProbeStage::ProbeStage;
    int GetSubState() override { return subState; }
    int subState = 0;
};

std::string Wave(uint32_t rate, uint32_t frames) { return RampWave(rate, frames, 37); }

class SoundFacade : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_SysMain.GetSound().Uninit();
        auto play = std::make_unique<SkippableStage>("play", &log_);
        // The pointer is taken before the stage is moved away. g_SysMain owns the stage from then
        // on, and play_ stays valid only while that stage is not replaced.
        play_ = play.get();
        g_SysMain.ReplaceStage(kStagePlay, std::move(play));
        std::filesystem::create_directories(PathOf("voice"));
        std::filesystem::create_directories(PathOf("bgm"));
        g_SysMain.LocateVoiceArchive();
        *g_Save.GetData() = {};
        ResetVolumes();
    }
    // Puts every volume at 100 and clears the mutes and the voice filter, so that a case sees only
    // the effect of the settings it changes itself.
    void ResetVolumes() {
        std::fill(std::begin(Settings().volume), std::end(Settings().volume), 100);
        std::fill(std::begin(Settings().mute), std::end(Settings().mute), 0);
        Settings().voiceFilter = 0;
    }
    void TearDown() override {
        // Stops the sounds while the sound object is still initialised, then shuts it down, so
        // that nothing plays on into the next test.
        g_SysMain.StopAllSounds();
        g_SysMain.GetSound().Uninit();
        EngineTest::TearDown();
    }
    void Put(const std::string& name, const std::string& bytes) { WriteBytes(name, {bytes.begin(), bytes.end()}); }
    SystemRecord& Settings() { return *g_Config.GetData(); }
    GDSound& Sound() { return g_SysMain.GetSound(); }

    SkippableStage* play_ = nullptr;
};

struct VolumeCase {
    const char* what;
    // The upper 16 bits hold the sound's index. Ambient channels start after index 4, so channel
    // 13 has index 17, which is 0x110000.
    SoundHandle handle;
    int percent;
    std::function<void(SystemRecord&)> settings;
    int expected;
};

TEST_F(SoundFacade, TheVolumeRule) {
    Put("voice/probe.wav", Wave(22050, 2000));
    // The percentages are multiplied, and each point below 100 costs 50 units: 80% of 90% is 72%,
    // so (72 - 100) * 50 = -1400. At 1% this gives -4950. Zero and any mute leave the scale and
    // give -9999 instead of -5000.
    const VolumeCase cases[] = {
        {"voice at 80 of master 90", 0x10000, 80, [](SystemRecord& r) { r.volume[0] = 90, r.volume[2] = 100; }, -1400},
        {"voice volume scales too", 0x10000, 100, [](SystemRecord& r) { r.volume[0] = 100, r.volume[2] = 50; }, -2500},
        {"percent 0 is -9999", 0x30000, 0, [](SystemRecord& r) { r.volume[0] = 100; }, -9999},
        {"percent 1 stays", 0x30000, 1, [](SystemRecord& r) { r.volume[0] = 100; }, -4950},
        {"master mute", 0x30000, 100, [](SystemRecord& r) { r.mute[0] = 1; }, -9999},
        {"voice mute", 0x10000, 100, [](SystemRecord& r) { r.volume[0] = 100, r.mute[2] = 1; }, -9999},
        {"effect group mute", 0x30000, 100, [](SystemRecord& r) { r.volume[0] = 100, r.mute[3] = 1; }, -9999},
        {"ambient 13 uses group 7's mute", 0x110000, 100, [](SystemRecord& r) { r.volume[0] = 100, r.mute[7] = 1; },
         -9999},
        {"ambient 13 ignores group 4's mute", 0x110000, 100, [](SystemRecord& r) { r.volume[0] = 100, r.mute[4] = 1; },
         0},
    };
    for (const auto& c : cases) {
        ResetVolumes();
        c.settings(Settings());
        // The sound is loaded again for each case, so that the handle has something to carry the
        // volume.
        ASSERT_TRUE(Sound().LoadFixed(c.handle, (g_SysMain.GetDataFolder() + "voice\\probe.wav").c_str()));
        g_SysMain.SetChannelVolume(c.handle, c.percent, false, 0);
        EXPECT_EQ(Sound().GetVolume(c.handle), c.expected) << c.what;
    }
}

TEST_F(SoundFacade, VoicesFollowTheirClassAndSkipMode) {
    Put("voice/w000003b.wav", Wave(22050, 4000));
    Put("voice/w000004a.wav", Wave(22050, 4000));
    Put("voice/narrate.wav", Wave(48000, 4000));
    Settings().volume[0] = 90;
    Settings().volume[2] = 100;
    // Entry 9 scales this character's voices on top of the master and voice volumes: 0.9 * 1.0 *
    // 0.8 = 0.72, hence the -1400 below.
    Settings().volume[9] = 80;
    g_SysMain.PlayVoice("w000003b", 0);
    EXPECT_TRUE(g_SysMain.IsVoicePlaying());
    EXPECT_EQ(Sound().GetVolume(kVoiceHandle), -1400);
    EXPECT_EQ(g_SysMain.GetVoiceGroup(), 1);
    g_SysMain.StopVoice();
    EXPECT_FALSE(g_SysMain.IsVoicePlaying());
    EXPECT_EQ(g_SysMain.GetVoiceGroup(), 0);

    // In skip mode a character's voice is not started at all, while a file whose name has no
    // character pattern still plays.
    play_->subState = PlaySub::Skipping;
    g_SysMain.PlayVoice("w000003b", 0);
    EXPECT_FALSE(g_SysMain.IsVoicePlaying());
    g_SysMain.PlayVoice("narrate", 0);  // not a character's voice
    EXPECT_TRUE(g_SysMain.IsVoicePlaying());
    // Skip mode ends here, so that it cannot be the reason why the voices below stay silent.
    play_->subState = 0;

    Settings().voiceFilter = 1;
    // The narration is still playing. It has to stop first, or IsVoicePlaying would be true
    // whatever happens to the next voice.
    g_SysMain.StopVoice();
    g_SysMain.PlayVoice("w000004a", 0);
    EXPECT_FALSE(g_SysMain.IsVoicePlaying());
    Settings().mute[9] = 1;
    g_SysMain.PlayVoice("w000003b", 0);
    EXPECT_FALSE(g_SysMain.IsVoicePlaying());
    g_SysMain.PlayVoice("..\\w000003b", 0);
    EXPECT_FALSE(g_SysMain.IsVoicePlaying());
}

TEST_F(SoundFacade, AmbientChannelsOutsideTheRangeAreRefused) {
    Put("voice/rain.wav", Wave(22050, 4000));
    auto& boxes = static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes());
    // Channels run from 1 to 21, so 0 and 22 are the nearest numbers outside on either side.
    for (int channel : {0, 22, -1}) {
        g_SysMain.PlayEnvSound("rain", channel);
        EXPECT_EQ(boxes.shown.back().text, SoundTextOf(SoundText::AmbientChannel));
    }
    // A refused channel must not load anything, under its own index or by spilling over into
    // another one.
    for (int index = 0; index < 27; ++index) EXPECT_EQ(Sound().GetDataBytes(MakeSoundHandle(index, 0)), 0u);
    g_SysMain.PlayEnvSound("rain", 21);
    // Channel 21, the highest one, has index 25, which is 0x190000.
    EXPECT_TRUE(Sound().IsPlaying(0x190000));
    g_SysMain.StopAllSounds();
    EXPECT_FALSE(Sound().IsPlaying(0x190000));
}

TEST_F(SoundFacade, MusicStartsRecordsAndQueuesTracks) {
    std::vector<uint8_t> ogg;
    // One second of stereo: 44100 frames with two samples each. The loop fills it with a square
    // wave that changes sign every 50 samples.
    std::vector<int16_t> tone(44100 * 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(3000 * ((i / 50) % 2 ? 1 : -1));
    ASSERT_TRUE(plat::EncodeVorbis(tone, 2, 44100, 0.2f, &ogg));
    // Tracks are found by their two-digit number, here as Ogg Vorbis data with the extension eog
    // and below as a plain wav file.
    Put("bgm/05.eog", std::string(ogg.begin(), ogg.end()));
    Put("bgm/07.wav", Wave(44100, 44100));
    PlayStateRecord& save = *g_Save.GetData();

    g_SysMain.PlayBgm(5, 1, true);
    const SoundHandle first = g_SysMain.GetBgmHandle();
    EXPECT_TRUE(Sound().IsPlaying(first));
    EXPECT_EQ(save.musicTrack, 5);
    g_SysMain.PlayBgm(5, 1, true);
    // Asking for the looping track that is already playing does not start it again; the handle
    // stays the same.
    EXPECT_EQ(g_SysMain.GetBgmHandle(), first);

    g_SysMain.PlayBgm(7, 1, true);  // the old track stops first
    EXPECT_FALSE(Sound().IsPlaying(g_SysMain.GetBgmHandle()));
    // A change of track takes two steps: PlayBgm stops the old track and queues the new one, and
    // this frame update starts it.
    g_SysMain.UpdateBgm(false);
    EXPECT_TRUE(Sound().IsPlaying(g_SysMain.GetBgmHandle()));
    EXPECT_EQ(save.musicTrack, 7);
    EXPECT_EQ(Sound().FindFreeIndex(), 28);  // the old stream was freed

    g_SysMain.PlayBgm(42, 1, true);  // no such file: nothing changes
    EXPECT_EQ(save.musicTrack, 7);
    save.musicTrack = 0;
    // Track 0 in the record means silence, so the restore stops the music that is still playing.
    g_SysMain.RestoreSounds();
    EXPECT_FALSE(Sound().IsPlaying(g_SysMain.GetBgmHandle()));

    // A track played once is not recorded for a restore.
    g_SysMain.PlayBgm(5, 0, true);
    EXPECT_TRUE(Sound().IsPlaying(g_SysMain.GetBgmHandle()));
    EXPECT_EQ(save.musicTrack, 0);
}

// The idle wait keeps the frame rate while the music fades: the fade
// steps on the stream ticks.
TEST_F(SoundFacade, AMusicFadeIsSeenUntilItEnds) {
    Put("bgm/03.wav", Wave(44100, 44100 * 4));
    g_SysMain.PlayBgm(3, 1, true);
    EXPECT_FALSE(g_SysMain.IsBgmFading());
    g_SysMain.FadeOutBgm(1);
    EXPECT_TRUE(g_SysMain.IsBgmFading());
    // The limit of 30 ticks, 1.8 seconds in all, makes a fade that never ends fail the test
    // instead of hanging it.
    for (int tick = 0; tick < 30 && g_SysMain.IsBgmFading(); ++tick) {
        Clock().Advance(60);
        // Advancing the clock is not enough: the fade moves on only when UpdateSound runs.
        g_SysMain.UpdateSound();
    }
    EXPECT_FALSE(g_SysMain.IsBgmFading());
    // The fade ends by stopping the track, not by letting it play on unheard.
    EXPECT_FALSE(Sound().IsPlaying(g_SysMain.GetBgmHandle()));
    // Stopped halfway, the fade is over too.
    g_SysMain.PlayBgm(3, 1, true);
    g_SysMain.FadeOutBgm(2);
    Clock().Advance(500);
    g_SysMain.UpdateSound();
    EXPECT_TRUE(g_SysMain.IsBgmFading());
    g_SysMain.StopBgm(true);
    // Stopping has to clear the fade as well, or the idle wait would go on holding the frame rate
    // for a fade that has ended.
    EXPECT_FALSE(g_SysMain.IsBgmFading());
}

TEST_F(SoundFacade, RestoreStartsTheRecordedLoops) {
    Put("voice/rain.wav", Wave(22050, 4000));
    PlayStateRecord& save = *g_Save.GetData();
    // Index 1 is channel 2, which has sound index 6 and so the handle 0x60000. Index 2 below is
    // channel 3 at 0x70000.
    std::strcpy(save.ambient[1], "rain");
    std::strcpy(save.ambient[2], "..\\..\\rain");
    g_SysMain.RestoreSounds();
    EXPECT_TRUE(Sound().IsPlaying(0x60000));  // channel 2
    EXPECT_FALSE(Sound().IsPlaying(0x70000));
    // A name that leads out of the sound folder is not played, and it is also cleared in the
    // record, so the next save does not carry it on.
    EXPECT_EQ(save.ambient[2][0], '\0');
}

// The flag window's info lines follow what the facade starts and stops.
TEST_F(SoundFacade, TheFlagWindowShowsTheMusicAndAmbientChannels) {
    Put("bgm/03.wav", Wave(44100, 44100));
    Put("voice/rain.wav", Wave(22050, 4000));
    plat::FakeDebugWindow view;
    std::vector<int32_t> flags(kLocalFlagCount);
    g_FlagWindow.Init(&view, flags, flags);
    constexpr int kMusic = 1213, kChannel2 = 1215;

    g_SysMain.PlayBgm(3, 1, true);
    g_SysMain.PlayEnvSound("rain", 2);
    g_SysMain.PlayEnvSound("rain", 13);  // no line of its own
    EXPECT_EQ(view.GetText(kMusic), " 3");
    EXPECT_EQ(view.GetText(kChannel2), " rain");
    // The lines show what can be heard, not what was asked for last: a track or sound that is not
    // found leaves both the playing one and its line alone.
    g_SysMain.PlayBgm(42, 1, true);  // no such track: track 3 plays on
    g_SysMain.PlayEnvSound("snow", 2);
    EXPECT_EQ(view.GetText(kMusic), " 3");
    EXPECT_EQ(view.GetText(kChannel2), " rain");
    g_SysMain.StopEnvSound(2);
    g_SysMain.StopBgm(true);
    // An emptied line holds a single space, since the text is a space followed by the name or
    // number.
    EXPECT_EQ(view.GetText(kMusic), " ");
    EXPECT_EQ(view.GetText(kChannel2), " ");

    // The window does not follow the saved record: a track played once is not recorded for a
    // restore, but its number is shown here.
    g_SysMain.PlayBgm(3, 0, true);  // played once, it still shows
    g_SysMain.PlayEnvSound("rain", 2);
    EXPECT_EQ(view.GetText(kMusic), " 3");
    g_SysMain.StopAllSounds();  // as on entering the title
    EXPECT_EQ(view.GetText(kMusic), " ");
    EXPECT_EQ(view.GetText(kChannel2), " ");
    // The view is local to this test, so the global flag window has to let go of it before it is
    // destroyed.
    g_FlagWindow.Init(nullptr, {}, {});
}

}  // namespace
