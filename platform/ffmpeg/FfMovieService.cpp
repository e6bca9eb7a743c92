#include "platform/ffmpeg/FfMovieService.h"

extern "C" {
#include <libavutil/log.h>
}

#include "platform/ffmpeg/FfMovieStream.h"

namespace plat::ffmpeg {

std::unique_ptr<MovieStream> FfMovieService::Open(std::string_view path, std::string* error) {
    // The caller reports what fails; FFmpeg's own chatter stays quiet.
    av_log_set_level(AV_LOG_QUIET);
    std::string reason;
    auto job = std::make_shared<FfDecodeJob>();
    if (!job->Open(path, &reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return std::make_unique<FfMovieStream>(std::move(job));
}

}  // namespace plat::ffmpeg
