#include "platform/ffmpeg/FfMovieStream.h"

namespace plat::ffmpeg {

FfMovieStream::FfMovieStream(std::shared_ptr<FfDecodeJob> job)
    : job_(std::move(job)), thread_([job = job_] { job->Run(); }) {}

FfMovieStream::~FfMovieStream() {
    job_->RequestStop();
    // The thread keeps its own hold on the job: one that is stuck in the
    // file can be let go without anything it uses going away.
    if (job_->WaitStopped(kStopWaitMs)) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

}  // namespace plat::ffmpeg
