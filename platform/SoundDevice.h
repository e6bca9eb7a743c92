#pragma once
// The sound device the engine plays through: secondary buffers of PCM that
// our software mixer plays to the output, and the primary buffer that holds
// the output format. Result codes, flags and units keep the numeric values
// of the Windows sound interfaces the engine's sound code was written for:
// volumes and pans are in hundredths of a decibel, -10000 is silence.
#include <cstdint>
#include <memory>
#include <span>

namespace plat {

// HRESULT-style: 0 is success, negative values are failures.
using SoundResult = int32_t;

constexpr SoundResult DS_OK = 0;
constexpr SoundResult DSERR_GENERIC = static_cast<SoundResult>(0x80004005u);  // also E_FAIL
constexpr SoundResult DSERR_UNSUPPORTED = static_cast<SoundResult>(0x80004001u);
constexpr SoundResult DSERR_NOINTERFACE = static_cast<SoundResult>(0x80004002u);
constexpr SoundResult DSERR_INVALIDPARAM = static_cast<SoundResult>(0x80070057u);
constexpr SoundResult DSERR_OUTOFMEMORY = static_cast<SoundResult>(0x8007000Eu);
constexpr SoundResult DSERR_COM_NOTINITIALIZED = static_cast<SoundResult>(0x800401F0u);  // CO_E_NOTINITIALIZED
constexpr SoundResult DSERR_ALLOCATED = static_cast<SoundResult>(0x8878000Au);
constexpr SoundResult DSERR_CONTROLUNAVAIL = static_cast<SoundResult>(0x8878001Eu);
constexpr SoundResult DSERR_INVALIDCALL = static_cast<SoundResult>(0x88780032u);
constexpr SoundResult DSERR_PRIOLEVELNEEDED = static_cast<SoundResult>(0x88780046u);
constexpr SoundResult DSERR_BADFORMAT = static_cast<SoundResult>(0x88780064u);
constexpr SoundResult DSERR_NODRIVER = static_cast<SoundResult>(0x88780078u);
constexpr SoundResult DSERR_BUFFERLOST = static_cast<SoundResult>(0x88780096u);
constexpr SoundResult DSERR_UNINITIALIZED = static_cast<SoundResult>(0x887800AAu);
constexpr SoundResult DSERR_BUFFERTOOSMALL = static_cast<SoundResult>(0x887800B4u);
constexpr SoundResult DSERR_FXUNAVAILABLE = static_cast<SoundResult>(0x887800DCu);
constexpr SoundResult DSERR_OBJECTNOTFOUND = static_cast<SoundResult>(0x88781161u);

// Cooperative levels.
constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSSCL_EXCLUSIVE = 3;
constexpr uint32_t DSSCL_WRITEPRIMARY = 4;

// Buffer capabilities (SoundBufferDesc::flags).
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr uint32_t DSBCAPS_STATIC = 0x00000002;
constexpr uint32_t DSBCAPS_LOCHARDWARE = 0x00000004;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr uint32_t DSBCAPS_CTRL3D = 0x00000010;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x00000040;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr uint32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr uint32_t DSBCAPS_CTRLFX = 0x00000200;
constexpr uint32_t DSBCAPS_STICKYFOCUS = 0x00004000;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;
constexpr uint32_t DSBCAPS_MUTE3DATMAXDISTANCE = 0x00020000;
constexpr uint32_t DSBCAPS_LOCDEFER = 0x00040000;

constexpr uint32_t DSBPLAY_LOOPING = 0x00000001;

constexpr uint32_t DSBSTATUS_PLAYING = 0x00000001;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr uint32_t DSBSTATUS_LOOPING = 0x00000004;

constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x00000002;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_CENTER = 0;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 200000;
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;
constexpr uint32_t DSBSIZE_FX_MIN_MS = 150;  // shortest buffer with an effects chain

constexpr uint32_t DS3D_IMMEDIATE = 0;
constexpr uint32_t DS3D_DEFERRED = 1;

// Per-effect results of SoundBuffer::SetFX.
constexpr uint32_t DSFXR_LOCSOFTWARE = 2;
constexpr uint32_t DSFXR_FAILED = 4;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// The PCM format record, field for field as the sound data stores it.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

struct SoundBufferDesc {
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;            // 0 for the primary buffer
    const WaveFormat* format = nullptr;  // none for the primary buffer
};

// What Lock hands out: one piece, or two when the region wraps the end.
struct LockedRegion {
    uint8_t* first = nullptr;
    uint32_t firstBytes = 0;
    uint8_t* second = nullptr;
    uint32_t secondBytes = 0;
};

struct SoundVector {
    float x = 0, y = 0, z = 0;
};

struct Listener3D {
    uint32_t size = 64;
    SoundVector position;
    SoundVector velocity;
    SoundVector front{0, 0, 1};
    SoundVector top{0, 1, 0};
    float distanceFactor = 1;
    float rolloffFactor = 1;
    float dopplerFactor = 1;
};
static_assert(sizeof(Listener3D) == 64);

struct Buffer3D {
    uint32_t size = 64;
    SoundVector position;
    SoundVector velocity;
    uint32_t insideConeAngle = 360;
    uint32_t outsideConeAngle = 360;
    SoundVector coneOrientation{0, 0, 1};
    int32_t coneOutsideVolume = 0;
    float minDistance = 1;
    float maxDistance = 1e9f;
    uint32_t mode = 0;
};
static_assert(sizeof(Buffer3D) == 64);

// The standard effects a buffer's chain may hold.
enum class SoundEffectKind : uint32_t {
    Echo,
    Chorus,
    Compressor,
    Distortion,
    Flanger,
    Gargle,
    ParamEq,
    I3dl2Reverb,
};

// One effect of a chain. Its parameters are kept as given; no effect
// alters the mixed sound.
class SoundEffect {
public:
    virtual ~SoundEffect() = default;
    virtual SoundResult SetAllParameters(std::span<const uint8_t> record) = 0;
    virtual SoundResult SetPreset(uint32_t preset) = 0;   // reverb only
    virtual SoundResult SetQuality(int32_t quality) = 0;  // reverb only
};

// The 3D parameters of a mono buffer made with DSBCAPS_CTRL3D; kept, not
// rendered.
class Sound3DBuffer {
public:
    virtual ~Sound3DBuffer() = default;
    virtual SoundResult GetAllParameters(Buffer3D* out) = 0;
    virtual SoundResult SetAllParameters(const Buffer3D& params, uint32_t apply) = 0;
};

// The listener of a primary buffer made with DSBCAPS_CTRL3D. Deferred
// settings take effect at CommitDeferredSettings.
class Sound3DListener {
public:
    virtual ~Sound3DListener() = default;
    virtual SoundResult GetAllParameters(Listener3D* out) = 0;
    virtual SoundResult SetAllParameters(const Listener3D& params, uint32_t apply) = 0;
    virtual SoundResult SetPosition(float x, float y, float z, uint32_t apply) = 0;
    virtual SoundResult SetOrientation(SoundVector front, SoundVector top, uint32_t apply) = 0;
    virtual SoundResult CommitDeferredSettings() = 0;
};

// A sound buffer. A secondary buffer holds PCM bytes and plays them through
// the mixer; the primary buffer stands for the output and only takes a
// format and hands out the listener. Every call is safe against the audio
// thread. Objects handed out by pointer belong to their buffer (or device).
class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    virtual SoundResult GetFormat(WaveFormat* out) = 0;
    virtual SoundResult SetFormat(const WaveFormat& format) = 0;
    // Offsets and sizes in bytes; see DSBLOCK_*. One lock at a time; the
    // pointers stay valid until Unlock.
    virtual SoundResult Lock(uint32_t offset, uint32_t bytes, LockedRegion* out, uint32_t flags) = 0;
    virtual SoundResult Unlock(const LockedRegion& region) = 0;
    // Plays from the current position; DSBPLAY_LOOPING wraps at the end.
    virtual SoundResult Play(uint32_t flags) = 0;
    virtual SoundResult Stop() = 0;  // the position stays
    virtual SoundResult SetCurrentPosition(uint32_t offset) = 0;
    // The play cursor is exact: the bytes the mixer has consumed.
    virtual SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
    virtual SoundResult GetStatus(uint32_t* status) = 0;
    virtual SoundResult Restore() = 0;  // buffers are never lost
    virtual SoundResult SetVolume(int32_t volume) = 0;
    virtual SoundResult GetVolume(int32_t* volume) = 0;
    virtual SoundResult SetPan(int32_t pan) = 0;
    virtual SoundResult GetPan(int32_t* pan) = 0;
    virtual SoundResult SetFrequency(uint32_t hz) = 0;
    virtual SoundResult GetFrequency(uint32_t* hz) = 0;
    // Replaces the effects chain (none clears it); results may be empty.
    virtual SoundResult SetFX(std::span<const SoundEffectKind> effects, std::span<uint32_t> results) = 0;
    // The index-th effect of that kind in the chain.
    virtual SoundResult GetEffect(SoundEffectKind kind, uint32_t index, SoundEffect** out) = 0;
    virtual SoundResult Get3DBuffer(Sound3DBuffer** out) = 0;
    virtual SoundResult Get3DListener(Sound3DListener** out) = 0;
};

// The device: mixes at 44,100 Hz, 16 bits, stereo. The window is only
// recorded; the audio output does not depend on it.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual SoundResult SetCooperativeLevel(uintptr_t window, uint32_t level) = 0;
    virtual SoundResult CreateSoundBuffer(const SoundBufferDesc& desc, std::unique_ptr<SoundBuffer>* out) = 0;
};

// The service: opens the default output device.
class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    virtual SoundResult CreateDevice(std::unique_ptr<SoundDevice>* out) = 0;
};

}  // namespace plat
