#pragma once
// The movie decoder: a movie file opened and decoded ahead on a thread of
// its own, handing out its pictures as ARGB frames with their times and its
// sound as PCM at the mixer's format. The caller decides what is due when;
// the stream only keeps a few frames and a few seconds of sound ready.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Movie times are in 100-nanosecond units from the movie's start.
constexpr int64_t kMovieTicksPerSecond = 10'000'000;
// The sound comes as 16-bit stereo frames at this rate.
constexpr uint32_t kMovieAudioRate = 44100;
constexpr uint32_t kMovieAudioChannels = 2;
// Frames never exceed this size: larger videos are scaled down to fit.
constexpr int kMovieMaxSide = 2048;

struct MovieFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, rows top-down, tightly packed
    int64_t time = 0;
};

struct MovieInfo {
    int width = 0;   // of every frame handed out; 0 without video
    int height = 0;
    bool hasAudio = false;
    int64_t frameDuration = 0;  // the nominal time between frames
};

class MovieStream {
public:
    // Stops the decode thread, waiting a bounded time for it.
    virtual ~MovieStream() = default;
    virtual const MovieInfo& Info() const = 0;

    // The time of the oldest frame ready, false when none is.
    virtual bool PeekFrame(int64_t* time) = 0;
    // Moves the oldest frame ready into *out (whose buffer the stream may
    // reuse later); false when none is.
    virtual bool TakeFrame(MovieFrame* out) = 0;
    // Gives back a frame's buffer for reuse.
    virtual void Recycle(MovieFrame&& frame) = 0;
    // Up to `frames` stereo frames of sound into out; how many came.
    virtual size_t ReadAudio(int16_t* out, size_t frames) = 0;

    // Drops everything ready; decoding goes on from the key frame at or
    // before `time`, the sound from `time` exactly.
    virtual void Seek(int64_t time) = 0;
    // Decoding reached the end of the file (or a point it cannot read past)
    // and everything decoded has been taken.
    virtual bool AtEnd() = 0;
    // Empty, or a description of the damage met while decoding.
    virtual std::string Problems() = 0;
};

class MovieService {
public:
    virtual ~MovieService() = default;
    // Opens a movie (a CP932 path as the file services take it). Null with
    // a reason when the file is missing, unreadable or not a movie.
    virtual std::unique_ptr<MovieStream> Open(std::string_view path, std::string* error) = 0;
};

}  // namespace plat
