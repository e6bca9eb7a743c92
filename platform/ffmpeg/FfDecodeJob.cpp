/*
 * Decodes one movie on a thread that runs Run, and hands the results to a reader through two
 * queues, pictures in frames_ and interleaved samples in sound_. Open must succeed before Run
 * starts, since the decode thread then uses the container and decoders without a lock. Each pass
 * of Run either carries out a waiting seek or reads one packet, whose output goes through
 * PushPicture or PushSound. Both sides meet under mutex_ and wake_, and picture buffers go round
 * through spare_. A seek raises generation_, and output decoded for an older generation is dropped
 * instead of queued.
 */
#include "platform/ffmpeg/FfDecodeJob.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace plat::ffmpeg {
namespace {

// How far decoding runs ahead of the reader. While the sound is short the
// pictures may run further ahead, as files often store pictures well
// before the sound meant for their time, up to a bound in bytes.
constexpr size_t kFramesAhead = 8;
constexpr size_t kMaxFramesAhead = 96;
constexpr size_t kMaxFrameBytesAhead = size_t(96) << 20;
// Two seconds of interleaved samples, so the channel count is part of the figure; a quarter of it,
// half a second, counts as enough sound.
constexpr size_t kSoundAheadSamples = size_t(kMovieAudioRate) * kMovieAudioChannels * 2;
constexpr size_t kSoundEnoughSamples = kSoundAheadSamples / 4;
// A gap at the start of the sound longer than this is not filled.
constexpr int64_t kMaxLeadFrames = int64_t(kMovieAudioRate) * 10;

// Division drops the fraction, so a time difference shorter than one audio frame gives 0 and
// leaves the sound as it is.
int64_t TicksToFrames(int64_t ticks) { return ticks * int64_t(kMovieAudioRate) / kMovieTicksPerSecond; }

}  // namespace

FfDecodeJob::FfDecodeJob() : packet_(av_packet_alloc()), frame_(av_frame_alloc()) {}

FfDecodeJob::~FfDecodeJob() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
}

bool FfDecodeJob::Open(std::string_view path, std::string* error) {
    if (!packet_ || !frame_) {
        *error = "out of memory";
        return false;
    }
    // The container keeps the address of stop_ for its interrupt callback. stop_ is declared
    // before format_ and so outlives it.
    format_ = OpenMovieFile(path, &stop_, error);
    return format_ && OpenStreams(error);
}

bool FfDecodeJob::OpenStreams(std::string* error) {
    const int video = av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    std::string videoError, audioError;
    // A stream that fails to open is treated as absent, so a movie with a broken sound track still
    // plays its pictures. Opening fails only when neither stream is usable.
    hasVideo_ = video >= 0 && video_.Open(format_.get(), video, &videoError);
    hasAudio_ = audio >= 0 && audio_.Open(format_.get(), audio, &audioError);
    if (!hasVideo_ && !hasAudio_) {
        *error = !videoError.empty() ? videoError : !audioError.empty() ? audioError : "it holds no pictures or sound";
        return false;
    }
    if (hasVideo_) {
        info_.width = video_.Width();
        info_.height = video_.Height();
        info_.frameDuration = video_.FrameDuration();
    }
    info_.hasAudio = hasAudio_;
    return true;
}

// The decode thread ---------------------------------------------------------

bool FfDecodeJob::QueuesFull() const {
    // Samples before soundRead_ have been handed out but not yet erased, so they don't count as
    // queued.
    const size_t sound = sound_.size() - soundRead_;
    if (sound >= kSoundAheadSamples) return true;
    if (!hasVideo_) return false;
    const size_t frames = frames_.size();
    // Eight pictures are enough only while half a second of sound is waiting, or there is no sound
    // track. Otherwise decoding goes on to the limits below: at 640 x 480 a picture takes
    // 1,228,800 bytes, so the 82nd reaches the 96 MiB bound before the count of 96 does.
    if (frames >= kFramesAhead && (!hasAudio_ || sound >= kSoundEnoughSamples)) return true;
    const size_t frameBytes = size_t(info_.width) * size_t(info_.height) * 4;
    return frames >= kMaxFramesAhead || frames * frameBytes >= kMaxFrameBytesAhead;
}

void FfDecodeJob::Run() {
    for (;;) {
        int64_t seek = -1;
        {
            std::unique_lock lock(mutex_);
            // A seek wakes the thread even when the movie has ended or the queues are full. Stop
            // is tested first, so a seek still waiting at shutdown is not carried out.
            wake_.wait(lock, [&] { return stop_ || seekTo_ >= 0 || (!ended_ && !QueuesFull()); });
            if (stop_) break;
            if (seekTo_ >= 0) {
                seek = seekTo_;
                seekTo_ = -1;
                // Taken under the same lock as the seek target, so output from here on belongs to
                // this seek. If the reader seeks again meanwhile, the two numbers differ and that
                // output is thrown away.
                decoding_ = generation_;
            }
        }
        if (seek >= 0) {
            SeekTo(seek);
        } else {
            ReadPacket();
        }
    }
    std::lock_guard lock(mutex_);
    // The last use of the job's state by this thread; WaitStopped waits for this flag.
    stopped_ = true;
    wake_.notify_all();
}

void FfDecodeJob::RequestStop() {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the decode thread cannot miss the wake-up between testing its
    // condition and going to sleep. It is atomic as well because FFmpeg's interrupt callback reads
    // it without the lock in the middle of a read.
    stop_ = true;
    wake_.notify_all();
}

bool FfDecodeJob::WaitStopped(int ms) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopped_; });
}

void FfDecodeJob::ReadPacket() {
    const int rc = av_read_frame(format_.get(), packet_);
    // Nothing is ready yet, which is no end: Run simply comes round again.
    if (rc == AVERROR(EAGAIN)) return;
    if (rc < 0) {
        // Decoders hold pictures and sound back, so they are emptied before the end is declared. A
        // read broken off by a stop is not reported as a problem.
        Drain();
        MarkEnded(rc == AVERROR_EOF || stop_ ? 0 : rc);
        return;
    }
    if (hasVideo_ && packet_->stream_index == video_.Codec().Index()) {
        DecodeVideo(packet_);
    } else if (hasAudio_ && packet_->stream_index == audio_.Codec().Index()) {
        DecodeAudio(packet_);
    }
    av_packet_unref(packet_);
}

// A null packet tells the decoder that no more input comes, and the loop then collects what it
// held back. A packet can yield no picture or several, and the loop runs even after a refused
// packet.
void FfDecodeJob::DecodeVideo(const AVPacket* packet) {
    if (!video_.Codec().Send(packet)) {
        std::lock_guard lock(mutex_);
        ++damaged_;
    }
    while (video_.Codec().Receive(frame_)) {
        PushPicture();
        av_frame_unref(frame_);
    }
}

void FfDecodeJob::DecodeAudio(const AVPacket* packet) {
    if (!audio_.Codec().Send(packet)) {
        std::lock_guard lock(mutex_);
        ++damaged_;
    }
    while (audio_.Codec().Receive(frame_)) {
        int64_t time = 0;
        // The time is passed on with a flag because untimed sound cannot be lined up with
        // soundStart_.
        const bool timed = audio_.Codec().TimeOf(frame_, &time);
        scratch_.clear();
        if (audio_.Convert(frame_, &scratch_)) PushSound(time, timed);
        av_frame_unref(frame_);
    }
}

void FfDecodeJob::PushPicture() {
    MovieFrame picture;
    {
        // The lock is held just to fetch a used buffer, not during the conversion below, so the
        // reader isn't kept waiting by scaling.
        std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
            picture = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    // A picture the decoder had to patch up counts as damage, shown or not.
    const bool patched = frame_->decode_error_flags != 0 || (frame_->flags & AV_FRAME_FLAG_CORRUPT) != 0;
    const bool converted = video_.Convert(frame_, &picture);
    int64_t time = 0;
    // An untimed picture is placed one frame duration after the one before it; SeekTo sets
    // lastPicture_ so that this also works after a seek.
    if (!video_.Codec().TimeOf(frame_, &time)) time = lastPicture_ + info_.frameDuration;
    lastPicture_ = time;
    picture.time = time;
    // A seek lands on the key picture before its target: what lies wholly
    // before the target must not flash up ahead of the resumed picture.
    const bool beforeTarget = time + info_.frameDuration <= picturesFrom_;
    std::lock_guard lock(mutex_);
    if (patched) ++damaged_;
    if (!converted) {
        ++damaged_;
    } else if (decoding_ == generation_ && !beforeTarget) {
        frames_.push_back(std::move(picture));
        return;
    }
    spare_.push_back(std::move(picture));
}

// The first sound after the start or a seek begins exactly at soundStart_:
// earlier samples are cut, a late start is led in with silence.
void FfDecodeJob::TrimSoundStart(int64_t time) {
    // Take a block of 1024 frames. At offset -300, 300 frames are cut and 724 remain; at -2000 the
    // whole block goes and trimSound_ stays set for the next one; at +500, 500 frames of silence
    // go in front. A lead beyond ten seconds is left unfilled, and the sound follows at once.
    const int64_t offset = TicksToFrames(time - soundStart_);
    const int64_t frames = int64_t(scratch_.size() / kMovieAudioChannels);
    if (offset < 0) {
        const int64_t cut = std::min(-offset, frames);
        scratch_.erase(scratch_.begin(), scratch_.begin() + cut * kMovieAudioChannels);
        if (cut == frames) return;  // the wanted start lies further on
    } else if (offset > 0 && offset <= kMaxLeadFrames) {
        scratch_.insert(scratch_.begin(), size_t(offset) * kMovieAudioChannels, 0);
    }
    trimSound_ = false;
}

void FfDecodeJob::PushSound(int64_t time, bool timed) {
    if (trimSound_) {
        if (timed) TrimSoundStart(time);
        else trimSound_ = false;
    }
    if (scratch_.empty()) return;
    std::lock_guard lock(mutex_);
    if (decoding_ == generation_) sound_.insert(sound_.end(), scratch_.begin(), scratch_.end());
}

void FfDecodeJob::Drain() {
    if (hasVideo_) DecodeVideo(nullptr);
    if (hasAudio_) {
        DecodeAudio(nullptr);
        scratch_.clear();
        // What the converter still holds comes last, after the decoder's own remainder, and
        // follows straight on from it, so it needs no time.
        if (audio_.Convert(nullptr, &scratch_)) PushSound(0, false);
    }
}

void FfDecodeJob::MarkEnded(int readError) {
    std::lock_guard lock(mutex_);
    // If a seek arrived during the drain, setting ended_ would outlast it, and Run would carry out
    // the seek and then sleep instead of decoding.
    if (decoding_ != generation_) return;
    ended_ = true;
    if (readError != 0) readProblem_ = "reading stopped early (" + ErrorText(readError) + ")";
}

void FfDecodeJob::SeekTo(int64_t time) {
    AVFormatContext* format = format_.get();
    const int64_t start = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    // Movie times count from zero, but a container's clock may start elsewhere, so its start is
    // added. Stream -1 in the seek call means the target is in AV_TIME_BASE units.
    const int64_t target = start + av_rescale(time, AV_TIME_BASE, kMovieTicksPerSecond);
    if (av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD) < 0 && time == 0) {
        // A container without a time index still rewinds by bytes.
        av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE);
    }
    // Decoders still hold data from the old position, which would otherwise come out as if it
    // belonged to the new one.
    if (hasVideo_) video_.Codec().Flush();
    if (hasAudio_) {
        audio_.Codec().Flush();
        audio_.Reset();
    }
    lastPicture_ = time;
    soundStart_ = time;
    picturesFrom_ = time;
    trimSound_ = true;
}

// The reader's side ---------------------------------------------------------

bool FfDecodeJob::PeekFrame(int64_t* time) {
    std::lock_guard lock(mutex_);
    if (frames_.empty()) return false;
    *time = frames_.front().time;
    return true;
}

bool FfDecodeJob::TakeFrame(MovieFrame* out) {
    std::lock_guard lock(mutex_);
    if (frames_.empty()) return false;
    // Swapping gives the caller the picture and takes the caller's old buffer in return, which is
    // kept for reuse if it holds memory.
    std::swap(*out, frames_.front());
    if (!frames_.front().argb.empty()) spare_.push_back(std::move(frames_.front()));
    frames_.pop_front();
    wake_.notify_all();
    return true;
}

void FfDecodeJob::Recycle(MovieFrame&& frame) {
    std::lock_guard lock(mutex_);
    // Beyond eight spares the buffer is not kept, so returned frames cannot pile up here.
    if (spare_.size() < kFramesAhead) spare_.push_back(std::move(frame));
}

size_t FfDecodeJob::ReadAudio(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    // Counts in samples, while the argument and the result count frames of all channels. Fewer
    // frames than asked for, even 0, means the queue ran short, not that the movie is over; AtEnd
    // tells that.
    const size_t samples = std::min(frames * kMovieAudioChannels, sound_.size() - soundRead_);
    if (samples > 0) std::memcpy(out, sound_.data() + soundRead_, samples * sizeof(int16_t));
    soundRead_ += samples;
    // Erasing moves all later samples, so it waits until two seconds have been read instead of
    // happening on every call.
    if (soundRead_ >= kSoundAheadSamples) {
        sound_.erase(sound_.begin(), sound_.begin() + ptrdiff_t(soundRead_));
        soundRead_ = 0;
    }
    if (samples > 0) wake_.notify_all();
    return samples / kMovieAudioChannels;
}

void FfDecodeJob::Seek(int64_t time) {
    std::lock_guard lock(mutex_);
    // Negative times become 0 because -1 means that no seek is waiting. A newer seek overwrites
    // one not yet begun.
    seekTo_ = std::max<int64_t>(0, time);
    ++generation_;
    // The queues are emptied here, not on the decode thread, so the reader gets nothing from the
    // old position once this returns.
    for (auto& f : frames_) spare_.push_back(std::move(f));
    frames_.clear();
    sound_.clear();
    soundRead_ = 0;
    ended_ = false;
    wake_.notify_all();
}

bool FfDecodeJob::AtEnd() {
    std::lock_guard lock(mutex_);
    // ended_ says just that decoding is through; the reader may still have pictures or sound to
    // take.
    return ended_ && seekTo_ < 0 && frames_.empty() && sound_.size() == soundRead_;
}

std::string FfDecodeJob::Problems() {
    std::lock_guard lock(mutex_);
    // Seek clears neither the count nor the read error, so the text covers the whole life of the
    // job.
    std::string text = readProblem_;
    if (damaged_ > 0) {
        if (!text.empty()) text += "; ";
        text += std::to_string(damaged_) + " damaged packets or pictures skipped";
    }
    return text;
}

}  // namespace plat::ffmpeg
