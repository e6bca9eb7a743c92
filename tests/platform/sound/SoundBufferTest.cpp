// The buffer and device calls: locking, validation, the controls a
// buffer's flags allow, the primary buffer, listener, 3D and effects.
#include "SoundFixture.h"

namespace soundtest {
namespace {

using SoundBufferTest = SoundTest;

// The 200 bytes asked for at offset 900 of 1000 split into 100 at the end and 100 at the start.
// Each piece gets its own fill value, so swapped or misplaced pieces would show.
TEST_F(SoundBufferTest, LockAtTheWrapGivesTwoPiecesAndUnlockWritesBoth) {
    auto buffer = Make(Pcm(1, 44100, 8), std::vector<uint8_t>(1000, 0x80));
    LockedRegion region;
    ASSERT_EQ(buffer->Lock(900, 200, &region, 0), DS_OK);
    ASSERT_EQ(region.firstBytes, 100u);
    ASSERT_EQ(region.secondBytes, 100u);
    ASSERT_NE(region.second, nullptr);
    std::fill_n(region.first, 100, 0xC0);
    std::fill_n(region.second, 100, 0x40);
    ASSERT_EQ(buffer->Unlock(region), DS_OK);

    ASSERT_EQ(buffer->Lock(0, 0, &region, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(region.firstBytes, 1000u);
    EXPECT_EQ(region.second, nullptr);
    // The second piece belongs at bytes 0 to 99 and the first at 900 to 999. Bytes 100 and 899 are
    // their inner neighbours and must still hold the 0x80 the buffer was made with.
    EXPECT_EQ(region.first[99], 0x40);
    EXPECT_EQ(region.first[100], 0x80);
    EXPECT_EQ(region.first[899], 0x80);
    EXPECT_EQ(region.first[900], 0xC0);
    ASSERT_EQ(buffer->Unlock(region), DS_OK);

    // The mixer plays what was written: the end, then the start again.
    buffer->SetCurrentPosition(990);
    buffer->Play(DSBPLAY_LOOPING);
    auto out = Channel(mixer_->Render(20), 0);
    // A frame is one byte here, so from byte 990 the tenth frame is byte 999 and the eleventh is
    // byte 0. Unsigned 8-bit samples are centred on 0x80: 0xC0 gives (192 - 128) * 256 = 16384 and
    // 0x40 gives -16384.
    EXPECT_EQ(out[9], 16384);
    EXPECT_EQ(out[10], -16384);
}

TEST_F(SoundBufferTest, UnlockWritesOnlyTheBytesGivenBack) {
    auto buffer = Make16(1, 44100, std::vector<int16_t>(100, 0));
    LockedRegion region;
    ASSERT_EQ(buffer->Lock(0, 200, &region, 0), DS_OK);
    std::fill_n(region.first, 200, 0x11);
    // All 200 bytes were filled, but only 4 are given back, which is two 16-bit frames. Frame 1
    // therefore plays as 0x1111 while frame 2 keeps the zero from before the lock.
    region.firstBytes = 4;
    ASSERT_EQ(buffer->Unlock(region), DS_OK);
    buffer->Play(0);
    auto out = Channel(mixer_->Render(3), 0);
    EXPECT_EQ(out[1], 0x1111);
    EXPECT_EQ(out[2], 0);
}

TEST_F(SoundBufferTest, BadLocksAreRefused) {
    auto buffer = Make(Pcm(1, 44100, 8), std::vector<uint8_t>(1000, 0x80));
    // The accepted rows also show when the offset counts: with the entire-buffer or write-cursor
    // flag an offset of 5000, far past the 1000 bytes, is no error.
    struct Case {
        uint32_t offset, bytes, flags;
        SoundResult result;
    } cases[] = {
        {1000, 1, 0, DSERR_INVALIDPARAM},  // offset past the end
        {0, 0, 0, DSERR_INVALIDPARAM},
        {0, 1001, 0, DSERR_INVALIDPARAM},
        {999, 1000, 0, DS_OK},             // wraps to just before the offset
        {5000, 0, DSBLOCK_ENTIREBUFFER, DS_OK},
        {5000, 10, DSBLOCK_FROMWRITECURSOR, DS_OK},
    };
    for (const Case& c : cases) {
        LockedRegion region;
        EXPECT_EQ(buffer->Lock(c.offset, c.bytes, &region, c.flags), c.result) << c.offset << "+" << c.bytes;
        if (c.result == DS_OK) {
            // Zero bytes in an accepted row means a whole-buffer lock, hence 1000. The sum covers
            // both pieces because a lock may wrap: 1000 bytes from offset 999 come as 1 and 999.
            EXPECT_EQ(region.firstBytes + region.secondBytes, c.bytes ? c.bytes : 1000u);
            LockedRegion again;
            EXPECT_EQ(buffer->Lock(0, 10, &again, 0), DSERR_INVALIDCALL) << "one lock at a time";
            // A region whose pointer was moved by one byte is refused, and the refusal must leave
            // the lock in place: the true region still unlocks right after. That unlock also frees
            // the buffer for the next row.
            LockedRegion wrong = region;
            wrong.first += 1;
            EXPECT_EQ(buffer->Unlock(wrong), DSERR_INVALIDPARAM);
            EXPECT_EQ(buffer->Unlock(region), DS_OK);
        }
    }
    // No lock is held any more, so the answer is an invalid call, not the invalid parameter that a
    // wrong region gets during a lock.
    EXPECT_EQ(buffer->Unlock(LockedRegion{}), DSERR_INVALIDCALL);
}

TEST_F(SoundBufferTest, ControlsFollowTheCreationFlags) {
    uint32_t hz = 0;
    int32_t value = 0;
    SoundEffectKind echo[] = {SoundEffectKind::Echo};
    Sound3DBuffer* b3d = nullptr;
    SoundEffect* effect = nullptr;

    // The explicit 0 replaces the fixture's default flags, so even volume 0 and pan 0, values that
    // are in range, are refused for want of the control.
    auto bare = Make16(1, 22050, std::vector<int16_t>(100), 0);
    EXPECT_EQ(bare->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(bare->GetVolume(&value), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(bare->SetPan(0), DSERR_CONTROLUNAVAIL);

    // What the game makes: volume and pan only.
    auto game = Make16(1, 22050, std::vector<int16_t>(100));
    // 100 Hz is within the range checked further down, so this refusal comes from the missing flag
    // and not from the value.
    EXPECT_EQ(game->SetFrequency(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(game->GetFrequency(&hz), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(game->SetFX(echo, {}), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(game->GetEffect(SoundEffectKind::Echo, 0, &effect), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(game->Get3DBuffer(&b3d), DSERR_NOINTERFACE);
    EXPECT_EQ(b3d, nullptr);
    // Volume runs from -10000 to 0 in hundredths of a decibel, so it can only attenuate; pan runs
    // from -10000 to 10000. The values tried lie one step outside.
    EXPECT_EQ(game->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(game->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(game->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(game->SetVolume(-1234), DS_OK);
    EXPECT_EQ(game->GetVolume(&value), DS_OK);
    EXPECT_EQ(value, -1234);
    EXPECT_EQ(game->Restore(), DS_OK);
    // Even a buffer's own format is refused here; SetFormat belongs to the primary buffer.
    EXPECT_EQ(game->SetFormat(Pcm(1, 22050, 16)), DSERR_INVALIDCALL);

    // These flags replace the defaults too, leaving frequency as the one control. The values on
    // both sides of the range from 100 to 200000 are refused.
    auto withFrequency = Make16(1, 22050, std::vector<int16_t>(100), DSBCAPS_CTRLFREQUENCY);
    EXPECT_EQ(withFrequency->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(withFrequency->SetFrequency(200001), DSERR_INVALIDPARAM);
    EXPECT_EQ(withFrequency->SetFrequency(100000), DS_OK);
}

TEST_F(SoundBufferTest, EffectsChainKeepsItsEffectsOnlyOnFxBuffers) {
    // One second of sound is well over the 150 ms that a buffer with effects must hold.
    auto buffer = Make16(1, 44100, std::vector<int16_t>(44100), DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFX);
    SoundEffectKind chain[] = {SoundEffectKind::Echo, SoundEffectKind::I3dl2Reverb, SoundEffectKind::Echo};
    uint32_t results[3] = {};
    ASSERT_EQ(buffer->SetFX(chain, results), DS_OK);
    EXPECT_EQ(results[2], DSFXR_LOCSOFTWARE);
    SoundEffect* effect = nullptr;
    // The index counts among effects of the same kind, not along the chain: Echo 1 is the third
    // entry, behind the reverb, and Echo 2 does not exist.
    ASSERT_EQ(buffer->GetEffect(SoundEffectKind::Echo, 1, &effect), DS_OK);
    uint8_t record[20] = {};
    EXPECT_EQ(effect->SetAllParameters(record), DS_OK);
    EXPECT_EQ(effect->SetPreset(1), DSERR_INVALIDCALL) << "presets are the reverb's";
    EXPECT_EQ(buffer->GetEffect(SoundEffectKind::Echo, 2, &effect), DSERR_OBJECTNOTFOUND);
    ASSERT_EQ(buffer->GetEffect(SoundEffectKind::I3dl2Reverb, 0, &effect), DS_OK);
    EXPECT_EQ(effect->SetPreset(2), DS_OK);
    EXPECT_EQ(effect->SetQuality(3), DS_OK);

    // Nothing is rendered between Play and SetFX, so the buffer cannot have reached its end and is
    // sure to be playing when the change is tried.
    buffer->Play(0);
    EXPECT_EQ(buffer->SetFX({}, {}), DSERR_INVALIDCALL) << "not while playing";
    buffer->Stop();
    // An empty chain takes the effects away. The pointer in effect dates from the old chain, so
    // from here on only the result of the lookup is used.
    ASSERT_EQ(buffer->SetFX({}, {}), DS_OK);
    EXPECT_EQ(buffer->GetEffect(SoundEffectKind::Echo, 0, &effect), DSERR_OBJECTNOTFOUND);
}

TEST_F(SoundBufferTest, CreationChecksTheDescription) {
    // Each refused row is meant to break one rule. The six-channel row has 120 bytes, ten whole
    // frames of 12, so its size is not at issue; the wrong block align is 2 where two 16-bit
    // channels need 4. For effects, 150 ms of 16-bit mono at 44100 Hz is 13230 bytes, so 1000 is
    // too few and 26460 is enough.
    struct Case {
        const char* name;
        uint32_t flags, bytes;
        WaveFormat format;
        SoundResult result;
    } cases[] = {
        {"not PCM", 0, 100, {3, 1, 44100, 176400, 4, 32, 0}, DSERR_BADFORMAT},
        {"24 bits", 0, 100, Pcm(1, 44100, 24), DSERR_BADFORMAT},
        {"6 channels", 0, 120, Pcm(6, 44100, 16), DSERR_BADFORMAT},
        {"rate too low", 0, 100, Pcm(1, 99, 16), DSERR_INVALIDPARAM},
        {"block align wrong", 0, 100, {1, 2, 44100, 176400, 2, 16, 0}, DSERR_INVALIDPARAM},
        {"too small", 0, 3, Pcm(1, 44100, 8), DSERR_INVALIDPARAM},
        {"too large", 0, DSBSIZE_MAX + 1, Pcm(1, 44100, 8), DSERR_INVALIDPARAM},
        {"effects need 150 ms", DSBCAPS_CTRLFX, 1000, Pcm(1, 44100, 16), DSERR_BUFFERTOOSMALL},
        {"smallest", 0, 4, Pcm(2, 44100, 16), DS_OK},
        {"odd size", 0, 7, Pcm(1, 44100, 16), DS_OK},
        {"stream ring", 0x180C8, 705600, Pcm(2, 44100, 16), DS_OK},
        {"3D with effects", 0x8290, 13230 * 2, Pcm(1, 44100, 16), DS_OK},
    };
    for (const Case& c : cases) {
        // A new pointer for each row starts out null, so the check below can tell that a failed
        // creation left nothing behind. A buffer that was made is gone before the next row.
        std::unique_ptr<SoundBuffer> buffer;
        SoundBufferDesc desc{c.flags, c.bytes, &c.format};
        EXPECT_EQ(device_->CreateSoundBuffer(desc, &buffer), c.result) << c.name;
        EXPECT_EQ(buffer != nullptr, c.result == DS_OK) << c.name;
    }
    std::unique_ptr<SoundBuffer> buffer;
    // A normal buffer needs a format, while the primary must come with neither a size nor a
    // format. Each of these three calls breaks just one of those rules.
    EXPECT_EQ(device_->CreateSoundBuffer({0, 100, nullptr}, &buffer), DSERR_INVALIDPARAM);
    WaveFormat format = Pcm(2, 44100, 16);
    EXPECT_EQ(device_->CreateSoundBuffer({DSBCAPS_PRIMARYBUFFER, 100, nullptr}, &buffer), DSERR_INVALIDPARAM);
    EXPECT_EQ(device_->CreateSoundBuffer({DSBCAPS_PRIMARYBUFFER, 0, &format}, &buffer), DSERR_INVALIDPARAM);
}

TEST_F(SoundBufferTest, OddSizedBufferPlaysItsWholeFrames) {
    // Five bytes make two 16-bit frames, 0x0010 and 0x0020, and half of a third. The stray 0x30
    // must not be played, and the voice ends after frame 1, which leaves silence and a status of
    // 0.
    auto buffer = Make(Pcm(1, 44100, 16), {0x10, 0x00, 0x20, 0x00, 0x30});
    buffer->Play(0);
    auto out = Channel(mixer_->Render(4), 0);
    EXPECT_EQ(out, (std::vector<int16_t>{0x10, 0x20, 0, 0}));
    EXPECT_EQ(Status(*buffer), 0u);
}

TEST_F(SoundBufferTest, PrimaryBufferTakesTheFormatAtPriorityLevel) {
    std::unique_ptr<SoundBuffer> primary;
    ASSERT_EQ(device_->CreateSoundBuffer({DSBCAPS_PRIMARYBUFFER, 0, nullptr}, &primary), DS_OK);
    WaveFormat game = Pcm(2, 44100, 16);
    // The same format is accepted below once the priority level is set, so the order of calls
    // matters: SetCooperativeLevel first, then SetFormat.
    EXPECT_EQ(primary->SetFormat(game), DSERR_PRIOLEVELNEEDED);
    EXPECT_EQ(device_->SetCooperativeLevel(0, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
    EXPECT_EQ(device_->SetCooperativeLevel(7, 9), DSERR_INVALIDPARAM);
    ASSERT_EQ(device_->SetCooperativeLevel(7, DSSCL_PRIORITY), DS_OK);
    // With the level granted, the format itself is now judged, so the error is a bad format and no
    // longer a missing priority level.
    EXPECT_EQ(primary->SetFormat({3, 2, 44100, 0, 8, 32, 0}), DSERR_BADFORMAT);
    ASSERT_EQ(primary->SetFormat(game), DS_OK);
    WaveFormat got;
    ASSERT_EQ(primary->GetFormat(&got), DS_OK);
    EXPECT_EQ(got.samplesPerSec, 44100u);
    EXPECT_EQ(got.avgBytesPerSec, 176400u);
    EXPECT_EQ(got.blockAlign, 4);
    LockedRegion region;
    // The priority level is enough to set the format but not to lock the primary's own samples.
    EXPECT_EQ(primary->Lock(0, 0, &region, DSBLOCK_ENTIREBUFFER), DSERR_PRIOLEVELNEEDED);
    Sound3DListener* listener = nullptr;
    EXPECT_EQ(primary->Get3DListener(&listener), DSERR_NOINTERFACE) << "without DSBCAPS_CTRL3D";
}

TEST_F(SoundBufferTest, ListenerAppliesDeferredSettingsAtCommit) {
    std::unique_ptr<SoundBuffer> primary;
    ASSERT_EQ(device_->CreateSoundBuffer({DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, nullptr}, &primary), DS_OK);
    Sound3DListener* listener = nullptr;
    ASSERT_EQ(primary->Get3DListener(&listener), DS_OK);
    primary.reset();  // the listener belongs to the device

    // All three deferred calls add to one pending set. The full parameters go first because they
    // carry position and orientation as well; set last, they would replace the values of the two
    // narrower calls.
    Listener3D params;
    params.dopplerFactor = 2;
    ASSERT_EQ(listener->SetAllParameters(params, DS3D_DEFERRED), DS_OK);
    ASSERT_EQ(listener->SetPosition(1, 2, 3, DS3D_DEFERRED), DS_OK);
    ASSERT_EQ(listener->SetOrientation({0, 0, -1}, {0, 1, 0}, DS3D_DEFERRED), DS_OK);
    Listener3D got;
    ASSERT_EQ(listener->GetAllParameters(&got), DS_OK);
    EXPECT_EQ(got.dopplerFactor, 1) << "deferred settings wait for the commit";
    ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
    ASSERT_EQ(listener->GetAllParameters(&got), DS_OK);
    EXPECT_EQ(got.dopplerFactor, 2);
    EXPECT_EQ(got.position.y, 2);
    EXPECT_EQ(got.front.z, -1);
    // The size field comes filled in by default, which is why the calls above work without setting
    // it. Any caller that alters it, here to 60, is refused.
    got.size = 60;
    EXPECT_EQ(listener->GetAllParameters(&got), DSERR_INVALIDPARAM);
}

TEST_F(SoundBufferTest, OnlyMonoBuffersWithCtrl3DHaveA3DBuffer) {
    Sound3DBuffer* b3d = nullptr;
    // Both buffers get the same flags, so the channel count alone decides which has a 3D
    // interface.
    auto stereo = Make16(2, 44100, std::vector<int16_t>(200), 0x8090);
    EXPECT_EQ(stereo->Get3DBuffer(&b3d), DSERR_NOINTERFACE);
    auto mono = Make16(1, 44100, std::vector<int16_t>(200), 0x8090);
    ASSERT_EQ(mono->Get3DBuffer(&b3d), DS_OK);
    Buffer3D params;
    params.position = {4, 5, 6};
    // Unlike the listener's, a buffer's deferred settings are expected to read back at once: z is
    // 6 with no commit in between.
    ASSERT_EQ(b3d->SetAllParameters(params, DS3D_DEFERRED), DS_OK);
    Buffer3D got;
    ASSERT_EQ(b3d->GetAllParameters(&got), DS_OK);
    EXPECT_EQ(got.position.z, 6);
}

// A plain TEST with its own system, since the fixture's SetUp would already have created a device.
// The failure lasts until FailWith(DS_OK) lifts it, and the failed attempt is not counted among
// the devices created.
TEST(FakeSoundSystemTest, CreationCanFailLikeAMachineWithoutSound) {
    FakeSoundSystem system;
    std::unique_ptr<SoundDevice> device;
    system.FailWith(DSERR_NODRIVER);
    EXPECT_EQ(system.CreateDevice(&device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    system.FailWith(DS_OK);
    EXPECT_EQ(system.CreateDevice(&device), DS_OK);
    EXPECT_EQ(system.DevicesCreated(), 1);
}

}  // namespace
}  // namespace soundtest
