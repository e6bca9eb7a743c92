/*
 * Maps sound handles to media objects in a table and passes each call on to the object, and where
 * it matters the buffer, that the handle names. Init opens the device and sizes the table; Load,
 * LoadStream and CreateSilence place an object and give its index, and CreateInstance turns that
 * index into a handle. Many calls that load or start sound do nothing while muted or before Init,
 * whereas settings such as volume and pan still go through. Uninit lets the objects go before the
 * device they play on.
 */
#include "media/GDSound.h"

#include <algorithm>

#include "media/GMediaObjectStream.h"
#include "platform/Platform.h"

namespace {

constexpr int32_t kMaxLoadBuffers = GMediaObject::kMaxBuffers;
constexpr uint32_t kDefaultFadeSeconds = 3;

}  // namespace

GDSound::GDSound() = default;

GDSound::~GDSound() { GDSound::Uninit(); }

// The high 16 bits are the table index and the low 16 the buffer: 0x001B0002 is buffer 2 of entry
// 27.
void GDSound::SplitHandle(SoundHandle h, uint32_t* index, uint32_t* buffer) {
    *index = h >> 16;
    *buffer = h & 0xFFFF;
}

// The index is unsigned, so one upper bound is enough; an empty slot gives null just as an index
// outside the table does.
GMediaObject* GDSound::Entry(SoundHandle h) const {
    uint32_t index = h >> 16;
    return index < table_.size() ? table_[index].get() : nullptr;
}

// Shows the message and hands the result back, so that Init can report and return in one
// statement.
plat::SoundResult GDSound::Fail(SoundText text, plat::SoundResult result) {
    plat::MessageBoxes().Show(SoundTextOf(SoundText::Message), SoundTextOf(text), 0);
    return result;
}

plat::SoundResult GDSound::SetPrimaryFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    if (!device_) return plat::DSERR_COM_NOTINITIALIZED;
    std::unique_ptr<plat::SoundBuffer> primary;
    // DirectSound takes neither a size nor a format when a primary buffer is created; the format
    // is set afterwards, and the buffer is released on return.
    plat::SoundBufferDesc desc{plat::DSBCAPS_PRIMARYBUFFER, 0, nullptr};
    if (plat::SoundResult r = device_->CreateSoundBuffer(desc, &primary); r != plat::DS_OK) return r;
    // Bytes of one sample frame: 16 bits and 2 channels give 16 / 8 * 2 = 4, which at 44100 Hz
    // makes 176400 bytes per second.
    const auto align = static_cast<uint16_t>(bits / 8 * channels);
    const plat::WaveFormat format{plat::WAVE_FORMAT_PCM, channels, rate, align * rate, align, bits, 0};
    return primary->SetFormat(format);
}

plat::SoundResult GDSound::Init(uintptr_t window, const char* packPath, int32_t use3D, int32_t tableLength,
                                uint32_t level, uint16_t channels, uint32_t rate, uint16_t bits) {
    // A repeated call succeeds without looking at its arguments, so the first window, pack and
    // table length stay in force.
    if (initialised_) return plat::DS_OK;
    use3D_ = use3D;
    window_ = window;
    if (plat::SoundResult r = plat::Sound().CreateDevice(&device_); r != plat::DS_OK) {
        device_.reset();
        return r;
    }
    plat::SoundResult level_result = device_->SetCooperativeLevel(window, level);
    if (level_result != plat::DS_OK) return Fail(SoundText::CooperativeLevel, level_result);
    if (SetPrimaryFormat(channels, rate, bits) != plat::DS_OK) return Fail(SoundText::PrimaryBuffer, plat::DSERR_GENERIC);
    // Tested before the resize, where a negative length would turn into a huge unsigned size.
    if (tableLength <= 0) return Fail(SoundText::NoMemory, plat::DSERR_GENERIC);
    table_.clear();
    table_.resize(tableLength);
    if (packPath) {
        wavePack_.Open(packPath);
        packPath_ = packPath;
    }
    if (use3D_ && !Create3DListener()) return Fail(SoundText::NoListener, plat::DSERR_GENERIC);
    // Set last: after a failure above, Guarded() stays true and the guarded operations keep doing
    // nothing.
    initialised_ = 1;
    return level_result;
}

// Gets the listener from a primary buffer that must be kept as long as the listener is used. On
// failure both members are left null, and the listener methods then do nothing.
bool GDSound::Create3DListener() {
    if (!device_) return false;
    plat::SoundBufferDesc desc{plat::DSBCAPS_PRIMARYBUFFER | plat::DSBCAPS_CTRL3D, 0, nullptr};
    if (device_->CreateSoundBuffer(desc, &primary_) != plat::DS_OK) return false;
    if (primary_->Get3DListener(&listener_) != plat::DS_OK || !listener_) {
        listener_ = nullptr;
        primary_.reset();
        return false;
    }
    listenerParams_ = plat::Listener3D{};
    SetListenerParameters(listenerParams_);
    // The parameters above were only deferred and need this commit. It tests use3D_, which Init
    // sets before it calls here.
    ListenerCommit();
    return true;
}

// Stops and frees from the outside in: objects with their buffers, then the listener and the
// primary buffer that owns it, and the device last. A second call finds everything empty.
void GDSound::Uninit() {
    for (auto& entry : table_)
        if (entry) entry->Release();
    table_.clear();
    listener_ = nullptr;
    primary_.reset();
    device_.reset();
    initialised_ = 0;
}

// Skips the fixed channels: a table of 32 entries hands out 27 to 31, and one of 27 or fewer hands
// out none and gives -1.
int32_t GDSound::FindFreeIndex() {
    for (int32_t i = kFixedChannels; i < GetTableLength(); ++i)
        if (!table_[i]) return i;
    return -1;
}

// Takes the object over in either case; with a full table it is destroyed on return and the caller
// gets -1. Setup comes before the caller's Load or Open because it supplies the pack and path they
// read from.
int32_t GDSound::Place(std::unique_ptr<GMediaObject> object) {
    int32_t index = FindFreeIndex();
    if (index < 0) return -1;
    object->Setup(&wavePack_, &packPath_, use3D_, window_);
    table_[index] = std::move(object);
    return index;
}

// Each call readies the object's next buffer in turn, so a sound loaded with 3 buffers can overlap
// itself through 3 handles; the fourth call comes back to buffer 0.
SoundHandle GDSound::CreateInstance(int32_t index) {
    if (Guarded() || index < 0) return 0;
    GMediaObject* entry = index < GetTableLength() ? table_[index].get() : nullptr;
    if (!entry) return 0;
    return MakeSoundHandle(static_cast<uint32_t>(index), static_cast<uint32_t>(entry->CreateBuffer(device_.get())));
}

// The index tells that a slot was taken, not that the file could be read.
int32_t GDSound::Load(const char* name, int32_t bufferCount) {
    if (Guarded() || bufferCount > kMaxLoadBuffers) return -1;
    int32_t index = Place(std::make_unique<GMediaObject>());
    if (index >= 0) table_[index]->Load(name, bufferCount);
    return index;
}

int32_t GDSound::LoadStream(const char* name) {
    if (Guarded()) return -1;
    int32_t index = Place(std::make_unique<GMediaObjectStream>());
    if (index >= 0) table_[index]->Open(name);
    return index;
}

int32_t GDSound::CreateSilence(uint16_t channels, uint32_t rate, uint16_t bits) {
    if (Guarded()) return -1;
    int32_t index = Place(std::make_unique<GMediaObject>());
    if (index >= 0) table_[index]->CreateSilence(channels, rate, bits);
    return index;
}

// Replaces the sound of a fixed channel. The media object stays in its slot and is refilled, so
// handles to the channel keep working and address the new sound.
bool GDSound::LoadFixedIndex(int32_t index, const char* name) {
    // Being muted or not initialised counts as success, so the caller sees no load error.
    if (Guarded()) return true;
    // The smaller bound covers a table that is shorter than the fixed range.
    if (index < 0 || index >= std::min(kFixedChannels, GetTableLength())) return false;
    auto& entry = table_[index];
    if (!entry) {
        entry = std::make_unique<GMediaObject>();
        entry->Setup(&wavePack_, &packPath_, use3D_, window_);
    }
    entry->StopRewind(0);
    entry->Release();
    entry->Load(name, 1);
    // With one buffer CreateBuffer gives 0 or -1, and -1 masked to 16 bits is 0xFFFF.
    return (entry->CreateBuffer(device_.get()) & 0xFFFF) != 0xFFFF;
}

bool GDSound::LoadFixed(SoundHandle h, const char* name) { return LoadFixedIndex(static_cast<int32_t>(h >> 16), name); }

void GDSound::Play(SoundHandle h) {
    if (GMediaObject* e = Entry(h); e && !Guarded()) e->Play(BufferOf(h));
}

void GDSound::PlayLoop(SoundHandle h, int32_t loopStart) {
    if (GMediaObject* e = Entry(h); e && !Guarded()) e->PlayLoop(BufferOf(h), loopStart);
}

void GDSound::Stop(SoundHandle h) {
    if (GMediaObject* e = Entry(h); e && !Guarded()) e->StopRewind(BufferOf(h));
}

bool GDSound::IsPlaying(SoundHandle h) {
    GMediaObject* e = Entry(h);
    return e && e->IsPlaying(BufferOf(h));
}

// Asked of the object as a whole; the buffer half of the handle plays no part, as in GetLength and
// GetPosition.
bool GDSound::IsFading(SoundHandle h) {
    GMediaObject* e = Entry(h);
    return e && e->IsFading();
}

uint32_t GDSound::GetLength(SoundHandle h) {
    GMediaObject* e = Entry(h);
    return e ? e->GetLength() : 0;
}

void GDSound::SetMute(int32_t flag) {
    mute_ = flag;
    // StopAll is not guarded, so it still works once mute_ is 1. It runs for flag 0 too: unmuting
    // resumes nothing.
    StopAll();
}

void GDSound::Free(SoundHandle h) {
    uint32_t index = h >> 16;
    if (index >= table_.size() || !table_[index]) return;
    table_[index]->Release();
    table_[index].reset();
}

// Empties the fixed channels as well but keeps the table's length, so new sounds can be placed at
// once.
void GDSound::FreeAll() {
    for (int32_t i = 0; i < GetTableLength(); ++i) Free(MakeSoundHandle(i, 0));
}

void GDSound::SetFrequency(SoundHandle h, int32_t hz) {
    if (GMediaObject* e = Entry(h)) e->SetFrequency(BufferOf(h), std::clamp(hz, 100, 100000));
}

// The delta goes on unclamped, since only the sum with the current rate can be checked against the
// range.
void GDSound::AddFrequency(SoundHandle h, int32_t delta) {
    if (GMediaObject* e = Entry(h)) e->AddFrequency(BufferOf(h), delta);
}

void GDSound::SetPan(SoundHandle h, int32_t pan) {
    if (GMediaObject* e = Entry(h)) e->SetPan(BufferOf(h), std::clamp(pan, plat::DSBPAN_LEFT, plat::DSBPAN_RIGHT));
}

void GDSound::AddPan(SoundHandle h, int32_t delta) {
    if (GMediaObject* e = Entry(h)) e->AddPan(BufferOf(h), delta);
}

void GDSound::SetVolume(SoundHandle h, int32_t volume) {
    if (GMediaObject* e = Entry(h))
        e->SetVolume(BufferOf(h), std::clamp(volume, plat::DSBVOLUME_MIN, plat::DSBVOLUME_MAX));
}

void GDSound::AddVolume(SoundHandle h, int32_t delta) {
    if (GMediaObject* e = Entry(h)) e->AddVolume(BufferOf(h), delta);
}

int32_t GDSound::GetVolume(SoundHandle h) {
    GMediaObject* e = Entry(h);
    return e ? e->GetVolume(BufferOf(h)) : plat::DSBVOLUME_MIN;
}

void GDSound::Restart(SoundHandle h, int32_t ms) {
    if (GMediaObject* e = Entry(h); e && !Guarded()) e->Restart(BufferOf(h), ms);
}

void GDSound::FadeOut(SoundHandle h, int32_t seconds) {
    if (GMediaObject* e = Entry(h)) e->FadeOut(BufferOf(h), seconds);
}

void GDSound::FadeIn(SoundHandle h, int32_t seconds) {
    if (GMediaObject* e = Entry(h); e && !Guarded()) e->FadeIn(BufferOf(h), seconds);
}

void GDSound::StopAll() {
    for (auto& e : table_) {
        if (!e) continue;
        for (int32_t b = 0; b < e->GetBufferCount(); ++b)
            if (e->IsPlaying(b)) e->StopRewind(b);
    }
}

// Always asks for 3 seconds on buffer 0, whatever buffer the handle names, and unlike FadeIn it is
// not held back by mute.
void GDSound::FadeInDefault(SoundHandle h, int32_t) {
    if (GMediaObject* e = Entry(h)) e->FadeIn(0, kDefaultFadeSeconds);
}

void GDSound::FadeOutChecked(SoundHandle h, int32_t seconds) { FadeOut(h, seconds); }

void GDSound::ClearEffects(SoundHandle h) {
    if (GMediaObject* e = Entry(h)) e->ClearEffects(BufferOf(h));
}

void GDSound::AddEffect(SoundHandle h, plat::SoundEffectKind kind, std::span<const uint8_t> params) {
    if (GMediaObject* e = Entry(h)) e->AddEffect(BufferOf(h), kind, params);
}

void GDSound::AddI3DL2Reverb(SoundHandle h, uint32_t preset, std::span<const uint8_t> params) {
    if (GMediaObject* e = Entry(h)) e->AddI3DL2Reverb(BufferOf(h), preset, params);
}

uint32_t GDSound::GetDataBytes(SoundHandle h) {
    GMediaObject* e = Entry(h);
    return e ? e->GetDataBytes() : 0;
}

uint32_t GDSound::GetPosition(SoundHandle h) {
    GMediaObject* e = Entry(h);
    return e ? e->GetPositionMs() : 0;
}

void GDSound::SetNextStream(SoundHandle h, const char* name, int32_t volume, int32_t loop) {
    if (GMediaObject* e = Entry(h); e && !Guarded()) e->SetNext(name, volume, loop);
}

void GDSound::Seek(SoundHandle h, int32_t ms) {
    if (GMediaObject* e = Entry(h)) e->Seek(ms);
}

void GDSound::Update(SoundHandle h) {
    if (GMediaObject* e = Entry(h); e && !Guarded()) e->Update();
}

void GDSound::Pause(SoundHandle h) {
    if (GMediaObject* e = Entry(h)) e->Pause();
}

void GDSound::Resume(SoundHandle h, int32_t) {
    if (GMediaObject* e = Entry(h)) e->Resume();
}

void GDSound::Set3DPosition(SoundHandle h, plat::SoundVector position, plat::SoundVector velocity) {
    if (GMediaObject* e = Entry(h)) e->Set3DParameters(BufferOf(h), position, velocity);
}

int32_t GDSound::GetStreamState(SoundHandle h) {
    GMediaObject* e = Entry(h);
    return e ? e->GetStreamState() : 0;
}

float GDSound::GetSampleLevel(SoundHandle h, uint32_t byteOffset) {
    GMediaObject* e = Entry(h);
    return e ? e->GetSampleLevel(byteOffset) : 0.0f;
}

// Positions and orientations are set deferred, here and in the media objects, and take effect
// together at this call. A frame should therefore make all its changes first and commit once.
void GDSound::ListenerCommit() {
    if (use3D_ && listener_) listener_->CommitDeferredSettings();
}

void GDSound::GetListenerParameters(plat::Listener3D* out) {
    if (!listener_ || !out) return;
    // DirectSound expects the structure's size to be filled in before the call.
    out->size = sizeof(plat::Listener3D);
    listener_->GetAllParameters(out);
}

void GDSound::SetListenerParameters(const plat::Listener3D& params) {
    if (listener_) listener_->SetAllParameters(params, plat::DS3D_DEFERRED);
}

void GDSound::SetListenerPosition(float x, float y, float z) {
    if (listener_) listener_->SetPosition(x, y, z, plat::DS3D_DEFERRED);
}

void GDSound::SetListenerOrientation(float x, float y, float z) {
    // Only the front vector varies; the top stays at +Y, so the listener can turn and tilt but not
    // roll.
    if (listener_) listener_->SetOrientation({x, y, z}, {0, 1, 0}, plat::DS3D_DEFERRED);
}
