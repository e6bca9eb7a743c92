/*
 * Keeps a looping sound buffer filled with a movie's decoded sound and counts the frames heard.
 * Positions are frame counts since the last Reset, and WriteAt folds them into the ring. Each Feed
 * first reads the cursors, then drops sound that came too late, then writes new sound and silence
 * up to one buffer length past the play cursor. The later steps rely on the counts taken first, so
 * the order must stay.
 */
#include "media/MovieAudio.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFrameBytes = plat::kMovieAudioChannels * sizeof(int16_t);

plat::WaveFormat MovieFormat() {
    plat::WaveFormat f;
    f.formatTag = plat::WAVE_FORMAT_PCM;
    f.channels = plat::kMovieAudioChannels;
    f.samplesPerSec = plat::kMovieAudioRate;
    f.bitsPerSample = 16;
    f.blockAlign = kFrameBytes;
    f.avgBytesPerSec = plat::kMovieAudioRate * kFrameBytes;
    return f;
}

}  // namespace

bool MovieAudio::Open(plat::SoundDevice& device) {
    const plat::WaveFormat format = MovieFormat();
    plat::SoundBufferDesc desc;
    desc.flags = plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_GLOBALFOCUS | plat::DSBCAPS_GETCURRENTPOSITION2;
    desc.bufferBytes = kBufferFrames * kFrameBytes;
    desc.format = &format;
    if (device.CreateSoundBuffer(desc, &buffer_) != plat::DS_OK) buffer_.reset();
    return buffer_ != nullptr;
}

void MovieAudio::Start() { wanted_ = true; }

void MovieAudio::Pause() {
    wanted_ = playing_ = false;
    if (buffer_) buffer_->Stop();
}

// Leaves wanted_ alone, so after an earlier Start the next Feed with sound sets the buffer playing
// again.
void MovieAudio::Reset() {
    played_ = consumed_ = data_ = soundEnd_ = silent_ = 0;
    cursor_ = 0;
    playing_ = false;
    if (!buffer_) return;
    buffer_->Stop();
    buffer_->SetCurrentPosition(0);
    WriteAt(0, nullptr, kBufferFrames);
}

// Adds the distance since the last call, modulo the ring: with cursor_ 100 frames before the end
// and play now at 50, it adds 150. A full lap between two calls goes uncounted, so calls must come
// less than one buffer length apart.
void MovieAudio::CountPlayed() {
    uint32_t play = 0, write = 0;
    buffer_->GetCurrentPosition(&play, &write);
    play /= kFrameBytes;
    write /= kFrameBytes;
    played_ += (play + kBufferFrames - cursor_) % kBufferFrames;
    cursor_ = play;
    consumed_ = std::max(consumed_, played_ + int64_t((write + kBufferFrames - play) % kBufferFrames));
}

// The mixer read past the sound written (the stream was late, or the frame
// loop stalled): what it read instead was silence, and the sound meant for
// that time is dropped.
void MovieAudio::SkipUnheard(plat::MovieStream& stream) {
    while (data_ < consumed_) {
        const auto want = size_t(std::min<int64_t>(consumed_ - data_, kBufferFrames));
        scratch_.resize(want * plat::kMovieAudioChannels);
        const size_t got = stream.ReadAudio(scratch_.data(), want);
        // With nothing to read, data_ still jumps to consumed_ below, but soundEnd_ stays at the
        // last real sound, so AllPlayed does not count silence.
        if (got == 0) break;
        data_ += int64_t(got);
        soundEnd_ = data_;
    }
    data_ = std::max(data_, consumed_);
}

void MovieAudio::Feed(plat::MovieStream& stream) {
    if (!buffer_) return;
    CountPlayed();
    SkipUnheard(stream);
    const int64_t limit = played_ + kBufferFrames;
    if (data_ < limit) {
        const auto room = size_t(limit - data_);
        scratch_.resize(room * plat::kMovieAudioChannels);
        const size_t got = stream.ReadAudio(scratch_.data(), room);
        WriteAt(data_, scratch_.data(), uint32_t(got));
        data_ += int64_t(got);
        if (got > 0) soundEnd_ = data_;
    }
    // Silence after the sound, so that a late stream is heard as a gap
    // rather than as the buffer's old contents.
    const int64_t from = std::max(data_, silent_);
    // Clears only what earlier calls have not: with silent_ 100 frames short of limit and data_
    // behind it, just those 100 are zeroed.
    if (from < limit) WriteAt(from, nullptr, uint32_t(limit - from));
    silent_ = limit;
    if (wanted_ && !playing_ && (data_ > 0 || stream.AtEnd())) {
        playing_ = buffer_->Play(plat::DSBPLAY_LOOPING) == plat::DS_OK;
    }
}

// The count must not exceed kBufferFrames. A range crossing the ring's end comes back from Lock as
// two parts, the second at the buffer's start.
void MovieAudio::WriteAt(int64_t position, const int16_t* frames, uint32_t count) {
    if (count == 0) return;
    plat::LockedRegion region;
    const uint32_t offset = uint32_t(position % kBufferFrames) * kFrameBytes;
    if (buffer_->Lock(offset, count * kFrameBytes, &region, 0) != plat::DS_OK) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(frames);
    if (bytes) {
        std::memcpy(region.first, bytes, region.firstBytes);
        if (region.second) std::memcpy(region.second, bytes + region.firstBytes, region.secondBytes);
    } else {
        std::memset(region.first, 0, region.firstBytes);
        if (region.second) std::memset(region.second, 0, region.secondBytes);
    }
    buffer_->Unlock(region);
}

void MovieAudio::SetVolume(int32_t volume) {
    if (buffer_) buffer_->SetVolume(volume);
}
