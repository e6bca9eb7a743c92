#pragma once
// A movie decoded by FFmpeg on a thread of its own.
#include <memory>
#include <thread>

#include "platform/MovieDecoder.h"
#include "platform/ffmpeg/FfDecodeJob.h"

namespace plat::ffmpeg {

class FfMovieStream : public MovieStream {
public:
    // How long closing waits for the decode thread before letting it go.
    static constexpr int kStopWaitMs = 2000;

    explicit FfMovieStream(std::shared_ptr<FfDecodeJob> job);
    ~FfMovieStream() override;

    const MovieInfo& Info() const override { return job_->Info(); }
    bool PeekFrame(int64_t* time) override { return job_->PeekFrame(time); }
    bool TakeFrame(MovieFrame* out) override { return job_->TakeFrame(out); }
    void Recycle(MovieFrame&& frame) override { job_->Recycle(std::move(frame)); }
    size_t ReadAudio(int16_t* out, size_t frames) override { return job_->ReadAudio(out, frames); }
    void Seek(int64_t time) override { job_->Seek(time); }
    bool AtEnd() override { return job_->AtEnd(); }
    std::string Problems() override { return job_->Problems(); }

private:
    std::shared_ptr<FfDecodeJob> job_;
    std::thread thread_;
};

}  // namespace plat::ffmpeg
