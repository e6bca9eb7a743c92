#pragma once
// Movies made up by a test: each path it names plays a given number of
// plain-coloured frames (and optionally sound of one level), all of them
// ready at once, with no thread. Other paths do not open.
#include <map>
#include <string>
#include <vector>

#include "platform/MovieDecoder.h"

namespace plat {

struct FakeMovie {
    int width = 64;
    int height = 48;
    int frames = 10;
    int64_t frameDuration = kMovieTicksPerSecond / 25;
    std::vector<uint32_t> colours{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};  // frame i: colours[i % size]
    bool hasAudio = false;
    int16_t level = 1000;  // every sample of the sound, which lasts as long as the frames
};

class FakeMovieService : public MovieService {
public:
    void Add(const std::string& path, const FakeMovie& movie) { movies_[path] = movie; }
    std::unique_ptr<MovieStream> Open(std::string_view path, std::string* error) override;
    int Opened() const { return opened_; }

private:
    std::map<std::string, FakeMovie, std::less<>> movies_;
    int opened_ = 0;
};

}  // namespace plat
