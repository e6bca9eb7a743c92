/*
 * Keeps one sound decoded whole in memory and plays it through one or more device buffers. Setup
 * names the source, Load or CreateSilence fills pcm_ and makes a list of empty buffer slots, and
 * CreateBuffer gives the next slot its device buffer and copies the samples in. Playing needs that
 * last step, because the operations look their buffer up and do nothing on an empty slot. Open,
 * Seek and FadeIn are empty for such a sound.
 */
#include "media/GMediaObject.h"

#include <algorithm>
#include <cstring>

#include "media/SoundTexts.h"
#include "platform/Platform.h"

namespace {

// Two sets, because DirectSound does not allow pan control together with 3D control.
constexpr uint32_t kFlags2D = plat::DSBCAPS_GLOBALFOCUS | plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_CTRLPAN;
constexpr uint32_t kFlags3D = plat::DSBCAPS_GLOBALFOCUS | plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_CTRL3D;

}  // namespace

GMediaObject::GMediaObject() = default;

GMediaObject::~GMediaObject() { GMediaObject::Release(); }

plat::SoundBuffer* GMediaObject::Buffer(int32_t buffer) const {
    if (buffer < 0 || static_cast<size_t>(buffer) >= buffers_.size()) return nullptr;
    return buffers_[buffer].get();
}

void GMediaObject::Release() {
    for (auto& b : buffers_)
        if (b) b->Stop();
    // These pointers were obtained from the buffers, so they are dropped before the buffers are.
    buffers3d_.clear();
    buffers_.clear();
    GMediaObjectBase::ReleaseDecoder();
}

// Leaves count null slots for CreateBuffer to fill. In 3D buffers3d_ runs parallel to buffers_;
// otherwise it is empty and must not be indexed.
void GMediaObject::ResetBuffers(int32_t count) {
    for (auto& b : buffers_)
        if (b) b->Stop();
    buffers_.clear();
    buffers_.resize(count);
    buffers3d_.assign(use3D_ ? count : 0, nullptr);
    nextBuffer_ = 0;
}

void GMediaObject::Setup(GFilePack* pack, const std::string* packPath, int32_t use3D, uintptr_t window) {
    SetSource(pack, packPath);
    use3D_ = use3D;
    window_ = window;
    params3d_.size = sizeof(plat::Buffer3D);
}

void GMediaObject::Load(const char* name, int32_t count) {
    if (count > kMaxBuffers || count < 1) return;
    bufferCount_ = count;
    // Vorbis is tried only when the wave reader fails; if both fail, the buffer list and the
    // length stay as they were.
    if (!LoadWave(name) && !LoadVorbis(name)) return;
    ResetBuffers(count);
    lengthMs_ = LengthMsOf(pcm_.size());
}

void GMediaObject::Open(const char*) {}

void GMediaObject::CreateSilence(uint16_t channels, uint32_t rate, uint16_t bits) {
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    format_ = {plat::WAVE_FORMAT_PCM, channels, rate, align * rate, align, bits, 0};
    kind_ = kWave;
    // 8-bit PCM is unsigned with its midpoint at 0x80, while wider samples are signed and rest at
    // 0.
    pcm_.assign(kSilenceBytes, bits == 8 ? 0x80 : 0);
    pcmBytes_ = kSilenceBytes;
    WriteWaveImage();
    bufferCount_ = 1;
    ResetBuffers(1);
    lengthMs_ = LengthMsOf(pcm_.size());
}

void GMediaObject::ShowLockFailure(plat::SoundResult result) const {
    auto& boxes = plat::MessageBoxes();
    const std::string& text = SoundTextOf(SoundText::LockFailed);
    boxes.Show("", text, 0);
    static constexpr std::pair<plat::SoundResult, const char*> kNames[] = {
        {plat::DSERR_BUFFERLOST, "DSERR_BUFFERLOST"},
        {plat::DSERR_INVALIDCALL, "DSERR_INVALIDCALL"},
        {plat::DSERR_INVALIDPARAM, "DSERR_INVALIDPARAM"},
        {plat::DSERR_PRIOLEVELNEEDED, "DSERR_PRIOLEVELNEEDED"},
    };
    // A code outside the table gets only the general message above.
    for (const auto& [code, name] : kNames)
        if (code == result) boxes.Show("", name, 0);
}

// Readies the next slot in rotation and gives its number, or -1. A device buffer made earlier is
// reused and refilled: with 2 slots, successive calls give 0, 1, 0.
int32_t GMediaObject::CreateBuffer(plat::SoundDevice* device) {
    // A sound without samples (a WAVE file without a "data" chunk) has
    // nothing to play.
    if (buffers_.empty() || !device || pcm_.empty()) return -1;
    const int32_t i = nextBuffer_;
    if (!buffers_[i]) {
        uint32_t flags = kFlags2D;
        // DirectSound refuses effect control on very short buffers, so it is requested only from a
        // minimum length on.
        if (use3D_) flags = kFlags3D | (lengthMs_ >= kFxLengthMs ? plat::DSBCAPS_CTRLFX : 0);
        plat::SoundBufferDesc desc{flags, static_cast<uint32_t>(pcm_.size()), &format_};
        if (device->CreateSoundBuffer(desc, &buffers_[i]) != plat::DS_OK || !buffers_[i]) return -1;
        // 3D positioning works on mono sound; a stereo one keeps a null entry here, which
        // Set3DParameters skips.
        if (use3D_ && format_.channels != 2 && buffers_[i]->Get3DBuffer(&buffers3d_[i]) != plat::DS_OK) return -1;
    }
    plat::SoundBuffer& b = *buffers_[i];
    b.SetCurrentPosition(0);
    // 0 is full volume, which undoes whatever an earlier use of this slot had set.
    b.SetVolume(0);
    plat::LockedRegion region;
    if (plat::SoundResult r = b.Lock(0, 0, &region, plat::DSBLOCK_ENTIREBUFFER); r != plat::DS_OK) {
        ShowLockFailure(r);
        return -1;
    }
    std::memcpy(region.first, pcm_.data(), std::min<size_t>(region.firstBytes, pcm_.size()));
    b.Unlock(region);
    // Reached only on success, so a slot that failed is tried again by the next call.
    nextBuffer_ = static_cast<int16_t>(i + 1 >= static_cast<int32_t>(buffers_.size()) ? 0 : i + 1);
    // Fetches the whole set, so that Set3DParameters can change position and velocity and send the
    // rest back unchanged.
    if (use3D_ && buffers3d_[i]) buffers3d_[i]->GetAllParameters(&params3d_);
    return i;
}

// SetFX replaces the whole chain, so a buffer carries one effect at a time and a new one drops the
// one before. Null for a marked stream, a missing buffer or a refused effect.
plat::SoundEffect* GMediaObject::SetEffect(int32_t buffer, plat::SoundEffectKind kind) {
    plat::SoundBuffer* b = Buffer(buffer);
    if (streamMark_ || !b) return nullptr;
    const plat::SoundEffectKind chain[] = {kind};
    if (b->SetFX(chain, {}) != plat::DS_OK) return nullptr;
    plat::SoundEffect* effect = nullptr;
    return b->GetEffect(kind, 0, &effect) == plat::DS_OK ? effect : nullptr;
}

void GMediaObject::AddEffect(int32_t buffer, plat::SoundEffectKind kind, std::span<const uint8_t> params) {
    plat::SoundEffect* effect = SetEffect(buffer, kind);
    if (effect && !params.empty()) effect->SetAllParameters(params);
}

void GMediaObject::AddI3DL2Reverb(int32_t buffer, uint32_t preset, std::span<const uint8_t> params) {
    plat::SoundEffect* effect = SetEffect(buffer, plat::SoundEffectKind::I3dl2Reverb);
    if (!effect) return;
    // Explicit parameters win; the preset and the quality apply only when none are given.
    if (!params.empty()) {
        effect->SetAllParameters(params);
    } else {
        effect->SetPreset(preset);
        effect->SetQuality(3);
    }
}

void GMediaObject::ClearEffects(int32_t buffer) {
    if (plat::SoundBuffer* b = Buffer(buffer)) {
        // DirectSound does not change the effects of a playing buffer, so it is stopped first; the
        // empty chain then removes them.
        b->Stop();
        b->SetFX({}, {});
    }
}

uint32_t GMediaObject::UpdatePosition(int32_t buffer) {
    plat::SoundBuffer* b = Buffer(buffer);
    uint32_t play = 0;
    // When the position cannot be read, the last known one is given.
    if (!b || format_.avgBytesPerSec == 0 || b->GetCurrentPosition(&play, nullptr) != plat::DS_OK) return positionMs_;
    // The product needs 64 bits: in 32 it would overflow past 4294967 bytes, some 24 seconds at
    // 176400 bytes per second. At that rate byte 88200 is 500 ms.
    positionMs_ = static_cast<uint32_t>(uint64_t{play} * 1000 / format_.avgBytesPerSec);
    return positionMs_;
}

void GMediaObject::SetFrequency(int32_t buffer, int32_t hz) {
    if (plat::SoundBuffer* b = Buffer(buffer)) b->SetFrequency(static_cast<uint32_t>(std::clamp(hz, 100, 100000)));
}

void GMediaObject::AddFrequency(int32_t buffer, int32_t delta) {
    uint32_t hz = 0;
    // SetFrequency clamps the sum: 44100 with a delta of -44050 would be 50 and becomes 100.
    if (plat::SoundBuffer* b = Buffer(buffer); b && b->GetFrequency(&hz) == plat::DS_OK)
        SetFrequency(buffer, static_cast<int32_t>(hz) + delta);
}

void GMediaObject::SetPan(int32_t buffer, int32_t pan) {
    if (plat::SoundBuffer* b = Buffer(buffer)) b->SetPan(std::clamp(pan, plat::DSBPAN_LEFT, plat::DSBPAN_RIGHT));
}

void GMediaObject::AddPan(int32_t buffer, int32_t delta) {
    int32_t pan = 0;
    if (plat::SoundBuffer* b = Buffer(buffer); b && b->GetPan(&pan) == plat::DS_OK) SetPan(buffer, pan + delta);
}

void GMediaObject::SetVolume(int32_t buffer, int32_t volume) {
    if (plat::SoundBuffer* b = Buffer(buffer))
        b->SetVolume(std::clamp(volume, plat::DSBVOLUME_MIN, plat::DSBVOLUME_MAX));
}

// Without a buffer GetVolume gives the minimum and SetVolume then does nothing.
void GMediaObject::AddVolume(int32_t buffer, int32_t delta) { SetVolume(buffer, GetVolume(buffer) + delta); }

int32_t GMediaObject::GetVolume(int32_t buffer) {
    int32_t volume = plat::DSBVOLUME_MIN;
    if (plat::SoundBuffer* b = Buffer(buffer); !b || b->GetVolume(&volume) != plat::DS_OK) return plat::DSBVOLUME_MIN;
    return volume;
}

void GMediaObject::Play(int32_t buffer) {
    if (plat::SoundBuffer* b = Buffer(buffer)) {
        // Play does not rewind, so this notes the position from which the sound goes on.
        UpdatePosition(buffer);
        b->Play(0);
    }
}

void GMediaObject::PlayLoop(int32_t buffer, int32_t) {
    if (plat::SoundBuffer* b = Buffer(buffer)) b->Play(plat::DSBPLAY_LOOPING);
}

// Loops on from the current position; the time argument has no effect for a sound held in memory.
void GMediaObject::Restart(int32_t buffer, int32_t) { PlayLoop(buffer, 0); }

// There is no gradual fade here: the sound stops at once, whatever the seconds.
void GMediaObject::FadeOut(int32_t buffer, int32_t) { StopRewind(buffer); }

void GMediaObject::FadeIn(int32_t, int32_t) {}

void GMediaObject::StopRewind(int32_t buffer) {
    if (plat::SoundBuffer* b = Buffer(buffer)) {
        // Rewinding here is what lets a later Play start from the beginning.
        b->SetCurrentPosition(0);
        b->Stop();
    }
}

void GMediaObject::Seek(int32_t) {}

void GMediaObject::Set3DParameters(int32_t buffer, plat::SoundVector position, plat::SoundVector velocity) {
    if (!use3D_ || buffer < 0 || static_cast<size_t>(buffer) >= buffers3d_.size() || !buffers3d_[buffer]) return;
    params3d_.position = position;
    params3d_.velocity = velocity;
    // Deferred: the change is heard only after GDSound::ListenerCommit.
    buffers3d_[buffer]->SetAllParameters(params3d_, plat::DS3D_DEFERRED);
}

bool GMediaObject::IsPlaying(int32_t buffer) {
    uint32_t status = 0;
    plat::SoundBuffer* b = Buffer(buffer);
    return b && b->GetStatus(&status) == plat::DS_OK && (status & plat::DSBSTATUS_PLAYING);
}

float GMediaObject::GetSampleLevel(uint32_t byteOffset) const {
    // The size is tested first because size() - 2 is unsigned and would wrap for fewer than two
    // bytes.
    if (pcm_.size() < 2 || byteOffset > pcm_.size() - 2) return 0.0f;
    // Joins two bytes, low one first, into a signed 16-bit sample and gives it with the sign
    // turned: 00 40 is 16384 and yields -0.5.
    auto s = static_cast<int16_t>(pcm_[byteOffset] | pcm_[byteOffset + 1] << 8);
    return -s / 32768.0f;
}
