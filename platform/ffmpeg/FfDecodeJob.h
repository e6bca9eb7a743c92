#pragma once
// The decoding of one movie: its file and decoders, worked by the decode
// thread, and the queues of frames and sound that the reader takes from.
// The thread holds the job by a shared pointer, so a thread that does not
// stop in time can be let go without leaving it anything freed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MovieDecoder.h"
#include "platform/ffmpeg/FfAudioDecoder.h"
#include "platform/ffmpeg/FfMovieFile.h"
#include "platform/ffmpeg/FfVideoDecoder.h"

namespace plat::ffmpeg {

class FfDecodeJob {
public:
    FfDecodeJob();
    ~FfDecodeJob();
    FfDecodeJob(const FfDecodeJob&) = delete;
    FfDecodeJob& operator=(const FfDecodeJob&) = delete;

    // Opens the file and its decoders; false with a reason.
    bool Open(std::string_view path, std::string* error);
    const MovieInfo& Info() const { return info_; }

    // The decode thread's body; returns once RequestStop was called.
    void Run();
    void RequestStop();
    // Waits up to `ms` for Run to return; true when it has.
    bool WaitStopped(int ms);

    // The reader's side (see MovieStream).
    bool PeekFrame(int64_t* time);
    bool TakeFrame(MovieFrame* out);
    void Recycle(MovieFrame&& frame);
    size_t ReadAudio(int16_t* out, size_t frames);
    void Seek(int64_t time);
    bool AtEnd();
    std::string Problems();

private:
    bool OpenStreams(std::string* error);
    bool QueuesFull() const;  // with mutex_ held
    void ReadPacket();
    void DecodeVideo(const AVPacket* packet);
    void DecodeAudio(const AVPacket* packet);
    void PushPicture();
    void PushSound(int64_t time, bool timed);
    void TrimSoundStart(int64_t time);
    void Drain();
    void MarkEnded(int readError);
    void SeekTo(int64_t time);

    std::atomic<bool> stop_{false};
    FormatPtr format_;
    FfVideoDecoder video_;
    FfAudioDecoder audio_;
    bool hasVideo_ = false;
    bool hasAudio_ = false;
    MovieInfo info_;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;

    // Decode thread only.
    uint64_t decoding_ = 0;       // the seek generation being decoded
    int64_t lastPicture_ = 0;     // time of the last picture, for untimed ones
    bool trimSound_ = true;       // the next sound must start at soundStart_
    int64_t soundStart_ = 0;
    int64_t picturesFrom_ = 0;    // pictures wholly before a seek's target are dropped
    std::vector<int16_t> scratch_;

    // Shared, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<MovieFrame> frames_;
    std::vector<MovieFrame> spare_;
    std::vector<int16_t> sound_;
    size_t soundRead_ = 0;
    bool ended_ = false;
    bool stopped_ = false;
    int64_t seekTo_ = -1;
    uint64_t generation_ = 0;
    int damaged_ = 0;
    std::string readProblem_;
};

}  // namespace plat::ffmpeg
