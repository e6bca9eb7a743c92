// The sound instructions, compiled and run, on the application's facade
// over the fake device: what plays, what the save record keeps, and that a
// scan starts nothing.
#include <filesystem>

#include "SceneTestSupport.h"
#include "app/TUSysMain.h"
#include "lib/WaveBytes.h"
#include "platform/Platform.h"
#include "scenario/SceSoundCalls.h"

using namespace scetest;

namespace {

// Runs sound instructions from a compiled script against a fake device and compares the handles
// that play with what the save record holds. The host hands each music, effect and ambient call to
// the matching sce function, which acts on the global g_SysMain and g_Save. The fixture prepares
// wave files and full volume, then one test steps a script from message to message, while the
// other calls the host directly with the scan flag set.
class SoundHost : public RecordingHost {
public:
    void MusicPlay(const SceMusic& m) override { sce::PlayMusic(m); }
    void MusicStop(const SceAt& at) override { sce::StopMusic(at); }
    void SoundEffectPlay(const SceSound& s) override { sce::PlaySoundEffect(s); }
    void SoundEffectStop(const SceAt& at) override { sce::StopSoundEffect(at); }
    void AmbientPlay(const SceSound& s) override { sce::PlayAmbient(s); }
    void AmbientStop(const SceSound& s) override { sce::StopAmbient(s); }
    void AmbientStopAll(const SceAt& at) override { sce::StopAllAmbient(at); }
};

std::string Wave(uint32_t frames) { return RampWave(22050, frames, 91); }

class SceSoundRun : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        plat::UseFakes();
        sound_.folder = folder_.Folder();
        // Must follow the base SetUp, which connects the engine to host_. Start still compiles
        // with host_, so sound_ receives just the calls made while running.
        sce_->SetHost(&sound_);
        g_SysMain.SetDataFolder(folder_.Folder());
        std::filesystem::create_directories(folder_.File("voice"));
        std::filesystem::create_directories(folder_.File("bgm"));
        for (const char* name : {"voice/rain.wav", "voice/5.wav", "bgm/03.wav"}) folder_.Write(name, Wave(44100));
        // The base SetUp zeroes the whole system record, volumes included.
        std::fill(std::begin(g_Config.GetData()->volume), std::end(g_Config.GetData()->volume), 100);
        g_SysMain.GetSound().Uninit();
        g_SysMain.LocateVoiceArchive();
    }
    void TearDown() override {
        // g_SysMain is global and outlives the fixture, so a loop left playing would carry over
        // into the next test.
        g_SysMain.StopAllSounds();
        g_SysMain.GetSound().Uninit();
    }
    void RunAll() {
        for (int i = 0; i < 20 && !sound_.ended && !sound_.titles; ++i) {
            sound_.subState = 0;
            sce_->Run(0);
        }
    }
    GDSound& Sound() { return g_SysMain.GetSound(); }
    SoundHost sound_;
};

TEST_F(SceSoundRun, MusicEffectsAndLoopsPlayAndAreRecorded) {
    Start("MusicPlay 3\nSoundEffectPlay 5\nSoundEffectPlayLoopABCD 2 rain\nSoundEffectPlayLoopABCD 21 rain\n"
          "「一」\nSoundEffectPlayLoopStopABCD 21\n「二」\nSoundEffectPlayLoopStopABCDALL\nMusicStop\n「三」\n");
    sound_.subState = 0;
    sce_->Run(0);
    // A reference, so the checks after each later Run see the current record.
    PlayStateRecord& save = *g_Save.GetData();
    EXPECT_TRUE(Sound().IsPlaying(g_SysMain.GetBgmHandle()));
    EXPECT_EQ(save.musicTrack, 3);
    EXPECT_TRUE(Sound().IsPlaying(kSeHandle));
    // The handle's upper half is the channel plus 4: channel 2 gives 0x60000 and channel 21 gives
    // 0x190000. The record counts from zero, so they are kept in ambient[1] and ambient[20].
    EXPECT_TRUE(Sound().IsPlaying(0x60000));
    EXPECT_TRUE(Sound().IsPlaying(0x190000));
    EXPECT_STREQ(save.ambient[1], "rain");
    EXPECT_STREQ(save.ambient[20], "rain");

    sound_.subState = 0;
    sce_->Run(0);
    // Both loops play the same file, so this shows that the stop goes by channel and not by name.
    EXPECT_FALSE(Sound().IsPlaying(0x190000));
    EXPECT_STREQ(save.ambient[20], "");
    EXPECT_TRUE(Sound().IsPlaying(0x60000));

    sound_.subState = 0;
    sce_->Run(0);
    EXPECT_FALSE(Sound().IsPlaying(0x60000));
    EXPECT_STREQ(save.ambient[1], "");
    EXPECT_FALSE(Sound().IsPlaying(g_SysMain.GetBgmHandle()));
    EXPECT_EQ(save.musicTrack, 0);
}

// A scan (the search for the case after a choice) starts nothing.
TEST_F(SceSoundRun, AScanStartsNoSound) {
    // The last field is the scan flag. The names are ones that SetUp provides files for, so the
    // silence comes from the flag and not from a missing wave.
    const SceAt scan{0x6e, 0, true};
    sound_.MusicPlay(SceMusic{scan, 3});
    sound_.SoundEffectPlay(::SceSound{scan, 0, "5"});
    sound_.AmbientPlay(::SceSound{scan, 3, "rain"});
    EXPECT_FALSE(Sound().IsPlaying(g_SysMain.GetBgmHandle()));
    EXPECT_FALSE(Sound().IsPlaying(kSeHandle));
    EXPECT_FALSE(Sound().IsPlaying(0x70000));
}

}  // namespace
