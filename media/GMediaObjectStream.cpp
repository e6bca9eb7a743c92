/*
 * Plays a long sound through a ring buffer that is refilled chunk by chunk behind the play cursor.
 * Open finds the format, CreateBuffer sizes the ring from it, and Start fills the whole ring
 * before the timer runs. Update then moves a fade on and lets Refill replace the chunks already
 * played, from the file for WAVE or through decodeBuffer_ and carry_ for Vorbis. At the end of the
 * data playMode_ decides between looping and a tail of silence before the stop. StopRewind starts
 * the queued sound, if there is one, in the same object.
 */
#include "media/GMediaObjectStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Platform.h"

namespace {

constexpr uint32_t kStreamFlags = plat::DSBCAPS_GETCURRENTPOSITION2 | plat::DSBCAPS_GLOBALFOCUS |
                                  plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_LOCSOFTWARE;
// With the pause below, a lost buffer gets 100 tries 10 ms apart, about one second in all.
constexpr int kRestoreTries = 100;
constexpr uint32_t kRestoreSleepMs = 10;
constexpr float kRadiansPerDegree = 0.01745f;
constexpr int32_t kQuarterTurn = 90;

uint32_t Now() { return plat::Time().TimeGetTime(); }

}  // namespace

GMediaObjectStream::GMediaObjectStream() : carry_(kBatchBytes) {}

GMediaObjectStream::~GMediaObjectStream() { GMediaObjectStream::Release(); }

void GMediaObjectStream::Release() {
    // The timer stops before the buffer and the decode memory are given up, because refilling uses
    // both.
    GMMTimer::Stop();
    if (plat::SoundBuffer* b = Buffer(0)) b->Stop();
    decodeBuffer_.clear();
    decodeBuffer_.shrink_to_fit();
    GMediaObject::Release();
}

// Holds a single successor, so another call replaces it. The volume has a second use:
// RewindToLoopStart gives it to the current stream.
void GMediaObjectStream::SetNext(const char* name, int32_t volume, int32_t loop) {
    nextName_ = name ? name : "";
    nextVolume_ = volume;
    nextLoop_ = loop;
}

void GMediaObjectStream::Open(const char* name) {
    streamMark_ = 1;
    bufferCount_ = 1;
    if (!OpenWaveStream(name) && !OpenVorbisStream(name)) return;
    ResetBuffers(1);
    lengthMs_ = LengthMsOf(pcmBytes_);
}

int32_t GMediaObjectStream::CreateBuffer(plat::SoundDevice* device) {
    // Kept because StartQueued creates the next sound's buffer with no caller to pass the device.
    device_ = device;
    if (buffers_.empty() || !device) return 0;
    bufferSize_ = kRingSeconds * format_.avgBytesPerSec;
    chunkSize_ = bufferSize_ / kChunks;
    plat::SoundBufferDesc desc{kStreamFlags, bufferSize_, &format_};
    if (device->CreateSoundBuffer(desc, &buffers_[0]) == plat::DS_OK && buffers_[0]) buffers_[0]->SetCurrentPosition(0);
    return 0;
}

// The play mode is set before the first fill, so that a stream shorter than
// the ring knows at once whether it loops.
void GMediaObjectStream::Start(int32_t mode) {
    plat::SoundBuffer* b = Buffer(0);
    if (!b) return;
    playMode_ = mode;
    RestoreBuffer();
    b->SetCurrentPosition(0);
    playMark_ = 0;
    positionBase_ = 0;
    Prefill();
    // The buffer loops in both modes, because it is only a window onto the stream. A single play
    // is ended by CountOnceTail.
    b->Play(plat::DSBPLAY_LOOPING);
    GMMTimer::Start(kStreamPeriodMs);
}

void GMediaObjectStream::Play(int32_t) { Start(kOnce); }

void GMediaObjectStream::PlayLoop(int32_t, int32_t loopStart) {
    if (!Buffer(0)) return;
    fadeStartVolume_ = 0;
    loopStart_ = static_cast<uint32_t>(std::max(loopStart, 0));
    // A loop start at or past the end would leave nothing to repeat, so the whole sound loops
    // instead.
    if (loopStart_ >= pcmBytes_) loopStart_ = 0;
    Start(kLoop);
}

void GMediaObjectStream::Restart(int32_t buffer, int32_t ms) {
    if (kind_ == kVorbis)
        SetLoopStartMsVorbis(ms);
    else
        SetLoopStartMs(ms);
    PlayLoop(buffer, static_cast<int32_t>(loopStart_));
}

// The fade goes first, so that Refill judges the volume set in this same step.
void GMediaObjectStream::Update() {
    FadeStep();
    Refill();
}

// Restoring brings back the buffer's memory but not its contents, so the ring is filled again from
// the source's current position. The wait ends as soon as the result is anything but another loss.
bool GMediaObjectStream::RestoreBuffer() {
    plat::SoundBuffer* b = Buffer(0);
    uint32_t status = 0;
    if (!b || b->GetStatus(&status) != plat::DS_OK) return false;
    if (!(status & plat::DSBSTATUS_BUFFERLOST)) return true;
    for (int i = 0; i < kRestoreTries && b->Restore() == plat::DSERR_BUFFERLOST; ++i) plat::Time().Sleep(kRestoreSleepMs);
    return Prefill();
}

bool GMediaObjectStream::Prefill() {
    plat::SoundBuffer* b = Buffer(0);
    if (!b || bufferSize_ == 0) return false;
    plat::LockedRegion region;
    if (b->Lock(0, 0, &region, plat::DSBLOCK_ENTIREBUFFER) != plat::DS_OK) return false;
    if (kind_ == kVorbis) {
        // DecodeVorbis limits itself to the size of this buffer, so it must hold the whole ring
        // here; the later chunk requests are smaller.
        if (decodeBuffer_.size() < bufferSize_) decodeBuffer_.assign(bufferSize_, 0);
        DecodeVorbis(region.firstBytes);
    }
    FillChunk(region.first, region.firstBytes);
    b->Unlock(region);
    // The whole ring is fresh, so the first chunk is the next to be replaced, once the cursor has
    // left it.
    writeOffset_ = 0;
    return true;
}

void GMediaObjectStream::FillChunk(uint8_t* region, uint32_t length) {
    // 8-bit PCM is unsigned with its middle at 0x80, while 16-bit silence is 0. Whatever the data
    // does not reach keeps this value.
    const uint8_t silence = format_.bitsPerSample == 8 ? 0x80 : 0;
    std::memset(region, silence, length);
    if (kind_ == kWave) {
        FillWave(region, length);
    } else {
        std::memcpy(region, decodeBuffer_.data(), std::min(decodeFill_, length));
        // The decoded bytes are used up; clearing both marks lets Refill decode the next chunk.
        decodeFill_ = 0;
        decoded_ = false;
        if (ended_ && playMode_ == kOnce) {
            decoded_ = true;
            CountOnceTail();
        }
    }
}

// A loop is spliced as often as the region needs, so that loops shorter
// than a chunk still fill it; the bytes after the data are never read.
void GMediaObjectStream::FillWave(uint8_t* region, uint32_t length) {
    // Take 10,000 bytes of data, a loop start of 4,000 and a region of 16,000. The first pass
    // copies 10,000 and seeks to 4,000, the second copies the 6,000 from there to the end and
    // seeks back again, ready for the next chunk.
    const uint32_t dataEnd = streamDataStart_ + pcmBytes_;
    uint32_t done = 0;
    while (done < length && !ended_) {
        uint32_t at = SourcePosition();
        uint32_t n = at < dataEnd ? std::min(length - done, dataEnd - at) : 0;
        uint32_t got = n ? ReadSource(region + done, n) : 0;
        done += got;
        if (got < n) {
            EndOfData("the file ends inside its data");
            break;
        }
        if (SourcePosition() < dataEnd) continue;
        // A loop without any bytes ends the stream, as it would otherwise seek and read nothing
        // for ever.
        if (playMode_ == kLoop && pcmBytes_ - loopStart_ > 0) {
            SeekSource(streamDataStart_ + loopStart_);
        } else {
            ended_ = true;
        }
    }
    if (ended_ && playMode_ == kOnce) CountOnceTail();
}

// When the data ends, the ring still holds sound that has not been heard. Each fill from then on
// is counted, and the buffer stops only when the count has passed kOnceTailFills, so the last
// chunks play out.
void GMediaObjectStream::CountOnceTail() {
    if (onceCounter_ > kOnceTailFills) {
        GMMTimer::Stop();
        if (plat::SoundBuffer* b = Buffer(0)) b->Stop();
        onceCounter_ = 0;
        RewindToLoopStart();
    }
    ++onceCounter_;
}

// A null fault is the ordinary end. faulted_ stays set until ResetPlaying, so repeated faults give
// one log line.
void GMediaObjectStream::EndOfData(const char* fault) {
    if (fault && !faulted_) Complain(nullptr, fault);
    faulted_ = faulted_ || fault;
    ended_ = true;
    decoded_ = true;
    // A damaged stream does not loop over its fault: it plays out once.
    if (fault) playMode_ = kOnce;
}

// Measures how far the cursor is past playMark_, across the wrap if need be, and moves the mark by
// one chunk. With a ring of 8,000, chunks of 1,000, the mark at 7,000 and the cursor at 500, the
// distance is 1,500: the mark goes to 0 and the result is 1. The next call finds 500 and returns
// 0. A result of -1 means the position is not available.
int32_t GMediaObjectStream::NextChunkReady() {
    plat::SoundBuffer* b = Buffer(0);
    uint32_t play = 0;
    if (!b || chunkSize_ == 0 || b->GetCurrentPosition(&play, nullptr) != plat::DS_OK) return -1;
    uint32_t ahead = play < playMark_ ? bufferSize_ - playMark_ + play : play - playMark_;
    if (ahead < chunkSize_) return 0;
    playMark_ = (playMark_ + chunkSize_) % bufferSize_;
    ++chunksCounted_;
    return 1;
}

// Every chunk the play cursor has left is written again, so that a late
// update loses nothing.
void GMediaObjectStream::Refill() {
    plat::SoundBuffer* b = Buffer(0);
    if (!b) return;
    // Only the lowest volume itself passes this test, and it ends the stream. A loop with nothing
    // queued returns to its loop start; otherwise StopRewind runs and starts a queued sound.
    if (GetVolume(0) < plat::DSBVOLUME_MIN + 1) {
        GMMTimer::Stop();
        b->Stop();
        if (nextName_.empty() && playMode_ == kLoop)
            RewindToLoopStart();
        else
            StopRewind(0);
        ClearFade();
        state_ = kIdle;
        return;
    }
    UpdatePosition(0);
    // A locked chunk may come back as two regions when it crosses the end of the ring, so it is
    // built in one piece here and then divided.
    std::vector<uint8_t> staging(chunkSize_);
    while (Buffer(0) && NextChunkReady() == 1) {
        plat::LockedRegion region;
        if (b->Lock(writeOffset_, chunkSize_, &region, 0) != plat::DS_OK) return;
        if (kind_ == kVorbis && !decoded_ && !ended_) DecodeVorbis(chunkSize_);
        FillChunk(staging.data(), chunkSize_);
        std::memcpy(region.first, staging.data(), region.firstBytes);
        if (region.second) std::memcpy(region.second, staging.data() + region.firstBytes, region.secondBytes);
        b->Unlock(region);
        // Returning before the next line also keeps the write offset of 0 that the rewind has set.
        if (!IsPlaying(0)) return;  // a single play that has ended is rewound
        writeOffset_ = (writeOffset_ + chunkSize_) % bufferSize_;
    }
}

// Fills decodeBuffer_ with up to the wanted bytes, first from the carry and then step by step. For
// 10,000 wanted bytes and two full batches of 8,192, the second gives 1,808 and the other 6,384
// are carried over.
void GMediaObjectStream::DecodeVorbis(uint32_t wanted) {
    if (!decoder_ || format_.channels == 0 || decodeBuffer_.empty()) return;
    wanted = std::min<uint32_t>(wanted, static_cast<uint32_t>(decodeBuffer_.size()));
    decodeFill_ = 0;
    decoded_ = false;
    if (carryFill_) {
        const uint8_t* carried = carry_.data();
        uint32_t n = carryFill_;
        // Cleared before the call, because TakeDecoded sets it again to whatever is still left
        // over.
        carryFill_ = 0;
        TakeDecoded(carried, n, wanted);
    }
    while (decodeFill_ < wanted && DecodeStep(wanted)) {
    }
    if (decodeFill_ >= wanted) decoded_ = true;
}

// Puts decoded bytes after what the decode buffer holds; what goes beyond
// the wanted bytes is carried to the next chunk (at most one batch).
void GMediaObjectStream::TakeDecoded(const uint8_t* bytes, uint32_t count, uint32_t wanted) {
    // Bytes before a loop start or seek target are decoded but dropped here. With 10,000 to skip,
    // a batch of 8,192 goes entirely and the next loses its first 1,808.
    uint32_t drop = std::min(skipBytes_, count);
    skipBytes_ -= drop;
    bytes += drop;
    count -= drop;
    uint32_t n = std::min(count, wanted - decodeFill_);
    std::memmove(decodeBuffer_.data() + decodeFill_, bytes, n);
    decodeFill_ += n;
    // The source may be carry_ itself, when the carried bytes exceed what is wanted, so the ranges
    // can overlap and memcpy would not do.
    std::memmove(carry_.data(), bytes + n, count - n);
    carryFill_ = count - n;
}

// One packet or page or block of input; false when the data has ended.
bool GMediaObjectStream::DecodeStep(uint32_t wanted) {
    int16_t batch[kBatchBytes / 2];
    const auto batchFrames = static_cast<uint32_t>(kBatchBytes / format_.blockAlign);
    if (uint32_t frames = decoder_->TakePcm(batch, batchFrames)) {
        uint32_t bytes = frames * format_.blockAlign;
        // Skipped bytes count too, so this is the position from the start of the sound and can be
        // compared with loopStart_.
        decodedBytes_ += bytes;
        TakeDecoded(reinterpret_cast<const uint8_t*>(batch), bytes, wanted);
        return true;
    }
    int p = decoder_->PacketOut();
    if (p == 1) {
        decoder_->Synthesize();
        return true;
    }
    if (p < 0) {
        EndOfData("a packet of the Ogg stream is missing");
        return false;
    }
    if (!decoder_->PageEnded()) {
        int r = decoder_->PageOut();
        if (r == 1) return true;
        if (r < 0) {
            EndOfData("a damaged Ogg page");
            return false;
        }
        if (FeedDecoder()) return true;
    }
    // The end of the data. A loop goes on from its loop start within the
    // same chunk, so it joins without a gap or a repeat.
    if (playMode_ == kLoop && decodedBytes_ > loopStart_) {
        // The condition above requires this pass to have decoded beyond the loop start. Without
        // it, a loop start that is never reached would restart the decoder again and again.
        ResetDecoder(loopStart_);
        return true;
    }
    EndOfData(decoder_->PageEnded() ? nullptr : "the Ogg stream ends before its last page");
    return false;
}

// Vorbis is not entered in the middle: decoding begins again at the first page, and TakeDecoded
// throws away skipBytes of output. A later target therefore costs more decoding.
void GMediaObjectStream::ResetDecoder(uint32_t skipBytes) {
    SeekSource(oggStart_);
    uint32_t bytes = 0;
    if (ReadVorbisHeaders(&bytes) != 1 || !decoder_->StartSynthesis()) {
        EndOfData("the Ogg stream cannot be read again");
        return;
    }
    skipBytes_ = skipBytes;
    decodedBytes_ = 0;
}

void GMediaObjectStream::ClearFade() {
    fadeSeconds_ = 0;
    fadeLastTime_ = 0;
    fadeElapsed_ = 0;
    fadePeriod_ = 0;
}

void GMediaObjectStream::FadeOut(int32_t, int32_t seconds) {
    if (!IsPlaying(0) || state_ == kFadingOut) return;
    if (seconds <= 0) {  // no time to fade: it ends at once
        ClearFade();
        state_ = kIdle;
        StopRewind(0);
        return;
    }
    state_ = kFadingOut;
    fadeSeconds_ = seconds;
    // Milliseconds for each degree of a quarter turn: 3 seconds give 33. One second still gives
    // 11, so a running fade does not have the 0 that FadeStep takes as no fade.
    fadePeriod_ = static_cast<uint32_t>(seconds) * 1000 / kQuarterTurn;
    fadeLastTime_ = Now();
    fadeElapsed_ = 0;
    fadeStartVolume_ = GetVolume(0);
}

// A rising fade from silence to the volume the stream had, along a sine.
void GMediaObjectStream::FadeIn(int32_t, int32_t seconds) {
    if (!Buffer(0) || state_ == kFadingIn) return;
    fadeStartVolume_ = GetVolume(0);
    if (seconds <= 0) return;
    state_ = kFadingIn;
    fadeSeconds_ = seconds;
    fadePeriod_ = static_cast<uint32_t>(seconds) * 1000 / kQuarterTurn;
    fadeLastTime_ = Now();
    fadeElapsed_ = 0;
    SetVolume(0, plat::DSBVOLUME_MIN + 1);
}

void GMediaObjectStream::FadeStep() {
    if (fadePeriod_ == 0) return;
    uint32_t now = Now();
    // The unsigned difference stays right when the millisecond clock wraps round to 0.
    fadeElapsed_ += now - fadeLastTime_;
    fadeLastTime_ = now;
    const uint32_t degrees = fadeElapsed_ / fadePeriod_;
    const float angle = static_cast<float>(degrees) * kRadiansPerDegree;
    if (state_ == kFadingIn) {
        if (degrees >= kQuarterTurn) {
            SetVolume(0, fadeStartVolume_);
            ClearFade();
            state_ = kIdle;
            return;
        }
        SetVolume(0, static_cast<int32_t>((fadeStartVolume_ + 10000) * std::sin(angle) - 10000));
        return;
    }
    // Adding 10,000 turns the range of -10,000 to 0 into 0 to 10,000, which the curve scales
    // before it is shifted back. From volume 0, 60 degrees give about -5,000.
    SetVolume(0, static_cast<int32_t>((fadeStartVolume_ + 10000) * std::cos(angle) - 10000));
    if (GetVolume(0) <= kFadeEndVolume && state_ != kIdle) {
        ClearFade();
        state_ = kIdle;
        StopRewind(0);
    }
}

// Without a queued name this only stops: the source and the ring position stay where they are.
// RewindToLoopStart does the actual rewinding.
void GMediaObjectStream::StopRewind(int32_t) {
    if (!buffers_.empty()) {
        GMMTimer::Stop();
        if (plat::SoundBuffer* b = Buffer(0)) b->Stop();
    }
    if (!nextName_.empty()) StartQueued();
}

void GMediaObjectStream::ResetPlaying() {
    writeOffset_ = chunkSize_ = bufferSize_ = loopStart_ = playMark_ = 0;
    playMode_ = kNotStarted;
    state_ = kIdle;
    carryFill_ = decodeFill_ = 0;
    decoded_ = ended_ = faulted_ = false;
    onceCounter_ = 0;
    chunksCounted_ = positionBase_ = 0;
    decodedBytes_ = skipBytes_ = 0;
    ClearFade();
    decodeBuffer_.clear();
}

// The queue is copied and its name cleared first, so the new sound does not find itself queued
// when it stops. The volume comes last because it needs the new buffer.
void GMediaObjectStream::StartQueued() {
    const std::string name = nextName_;
    const int32_t volume = nextVolume_;
    const bool loop = nextLoop_ == 1;
    nextName_.clear();
    ResetPlaying();
    Release();
    Open(name.c_str());
    CreateBuffer(device_);
    if (loop)
        PlayLoop(0, 0);
    else
        Play(0);
    SetVolume(0, volume);
}

void GMediaObjectStream::RewindToLoopStart() {
    if (plat::SoundBuffer* b = Buffer(0)) {
        b->Stop();
        b->SetCurrentPosition(0);
    }
    chunksCounted_ = decodeFill_ = carryFill_ = writeOffset_ = positionBase_ = playMark_ = 0;
    // Must come before ResetDecoder, which sets the flag again if the stream cannot be reread.
    ended_ = false;
    SetVolume(0, nextVolume_);
    if (kind_ == kWave) {
        SeekSource(streamDataStart_ + loopStart_);
    } else {
        ResetDecoder(loopStart_);
        decoded_ = false;
    }
}

// 441 / k is the number of frames in a millisecond, 44.1 for k = 10. In 16-bit stereo at 44,100
// Hz, 1,500 ms give 2 * 441 * 2 * 1,500 / 10 = 264,600 bytes. Other rates than the three listed,
// and times past the end, give 0.
void GMediaObjectStream::SetLoopStartMs(int32_t ms) {
    ms = std::max(ms, 0);
    int32_t k = 0;
    switch (format_.samplesPerSec) {
    case 11025: k = 40; break;
    case 22050: k = 20; break;
    case 44100: k = 10; break;
    default: break;
    }
    int64_t bytes = k ? int64_t{format_.bitsPerSample / 8} * 441 * format_.channels * ms / k : 0;
    loopStart_ = bytes < pcmBytes_ ? static_cast<uint32_t>(bytes) : 0;
}

void GMediaObjectStream::SetLoopStartMsVorbis(int32_t ms) { SetLoopStartMs(std::max(ms, 0)); }

// Adds the whole rings played to the cursor's distance from positionBase_. With a ring of 8,000, a
// base of 0, the cursor at 3,000 and two rings counted, that is 19,000 bytes. Past the sound's
// length a single play is held at the end, while a loop takes the cursor as its new base and
// counts from zero.
uint32_t GMediaObjectStream::UpdatePosition(int32_t) {
    plat::SoundBuffer* b = Buffer(0);
    uint32_t play = 0;
    if (!b || bufferSize_ == 0 || b->GetCurrentPosition(&play, nullptr) != plat::DS_OK) return positionMs_;
    uint64_t u = (uint64_t{bufferSize_} - positionBase_ + play) % bufferSize_;
    uint64_t bytes = u + uint64_t{chunksCounted_ / kChunks} * bufferSize_;
    positionMs_ = LengthMsOf(bytes);
    if (positionMs_ > lengthMs_) {
        if (playMode_ == kOnce) {
            positionMs_ = lengthMs_;
        } else {
            positionBase_ = play;
            chunksCounted_ = 0;
        }
    }
    return positionMs_;
}

// Both kinds start again at the whole second asked for, from a fresh ring.
void GMediaObjectStream::Seek(int32_t ms) {
    plat::SoundBuffer* b = Buffer(0);
    if (!b || format_.blockAlign == 0) return;
    // Whole seconds times the byte rate fall on a frame boundary: 2,700 ms become 2 seconds, or
    // 352,800 bytes at 176,400 a second. A target past the end becomes 0.
    uint64_t bytes = uint64_t(std::max(ms, 0) / 1000) * format_.avgBytesPerSec;
    if (bytes >= pcmBytes_) bytes = 0;
    b->SetCurrentPosition(0);
    playMark_ = positionBase_ = chunksCounted_ = 0;
    ended_ = false;
    // Leftovers of the old position would otherwise be heard first and also use up part of the
    // skip.
    carryFill_ = 0;
    if (kind_ == kWave)
        SeekSource(streamDataStart_ + static_cast<uint32_t>(bytes));
    else
        ResetDecoder(static_cast<uint32_t>(bytes));
    Prefill();
}

// The timer keeps running, but the cursor stands still, so no further chunks fall due. Marks and
// source stay put, and Resume carries on from the same place.
void GMediaObjectStream::Pause() {
    if (plat::SoundBuffer* b = Buffer(0)) b->Stop();
}

void GMediaObjectStream::Resume() {
    if (plat::SoundBuffer* b = Buffer(0)) b->Play(plat::DSBPLAY_LOOPING);
}
