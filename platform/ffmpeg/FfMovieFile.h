#pragma once
// A movie file opened for FFmpeg's demuxers through the file services. The
// demuxer reads this one file only: it opens no protocol and no other file,
// and only movie container formats are tried, so that a picture or a list
// of other files named like a movie is refused.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

struct AVFormatContext;

namespace plat::ffmpeg {

struct FormatCloser {
    void operator()(AVFormatContext* context) const;
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// The opened container with its streams read; null with a reason. Reading
// gives up as soon as *stop becomes true.
FormatPtr OpenMovieFile(std::string_view path, const std::atomic<bool>* stop, std::string* error);

// FFmpeg's text for an error code.
std::string ErrorText(int code);

}  // namespace plat::ffmpeg
