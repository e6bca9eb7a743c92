#pragma once
#include "platform/MovieDecoder.h"

namespace plat::ffmpeg {

// Movies through FFmpeg's demuxers and decoders.
class FfMovieService : public MovieService {
public:
    std::unique_ptr<MovieStream> Open(std::string_view path, std::string* error) override;
};

}  // namespace plat::ffmpeg
