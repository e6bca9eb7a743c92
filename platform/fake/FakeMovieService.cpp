/*
 * Plays movies as arithmetic on a frame counter and a sound counter, with no file to decode. Open
 * gives each stream its own copy of the movie, so a later Add under the same path leaves open
 * streams alone. TakeFrame and ReadAudio advance their counters independently, Seek sets both from
 * one time, and a movie with sound ends when both have run out.
 */
#include "platform/fake/FakeMovieService.h"

#include <algorithm>

namespace plat {
namespace {

class FakeMovieStream : public MovieStream {
public:
    explicit FakeMovieStream(const FakeMovie& movie) : movie_(movie) {
        info_.width = movie.width;
        info_.height = movie.height;
        info_.hasAudio = movie.hasAudio;
        info_.frameDuration = movie.frameDuration;
    }

    const MovieInfo& Info() const override { return info_; }

    bool PeekFrame(int64_t* time) override {
        if (next_ >= movie_.frames) return false;
        *time = next_ * movie_.frameDuration;
        return true;
    }

    bool TakeFrame(MovieFrame* out) override {
        if (next_ >= movie_.frames) return false;
        out->width = movie_.width;
        out->height = movie_.height;
        out->time = next_ * movie_.frameDuration;
        // The colour list must not be empty, since its size is the divisor.
        out->argb.assign(size_t(movie_.width) * size_t(movie_.height),
                         movie_.colours[size_t(next_) % movie_.colours.size()]);
        ++next_;
        return true;
    }

    void Recycle(MovieFrame&&) override {}

    size_t ReadAudio(int16_t* out, size_t frames) override {
        if (!movie_.hasAudio) return 0;
        const int64_t total = movie_.frames * movie_.frameDuration * kMovieAudioRate / kMovieTicksPerSecond;
        // Ten frames of 1/25 s last 0.4 s, so total is 17,640 at 44,100 Hz. The lower bound of 0
        // covers a seek beyond the end.
        const size_t n = size_t(std::clamp<int64_t>(total - sound_, 0, int64_t(frames)));
        std::fill(out, out + n * kMovieAudioChannels, movie_.level);
        sound_ += int64_t(n);
        return n;
    }

    void Seek(int64_t time) override {
        // Rounds down to the frame that covers this time; the frame count itself means the end.
        next_ = int(std::min<int64_t>(time / movie_.frameDuration, movie_.frames));
        sound_ = time * kMovieAudioRate / kMovieTicksPerSecond;
    }

    bool AtEnd() override { return next_ >= movie_.frames && (!movie_.hasAudio || ReadNothingLeft()); }
    std::string Problems() override { return {}; }

private:
    bool ReadNothingLeft() const {
        return sound_ >= movie_.frames * movie_.frameDuration * kMovieAudioRate / kMovieTicksPerSecond;
    }

    FakeMovie movie_;
    MovieInfo info_;
    int next_ = 0;
    int64_t sound_ = 0;  // stereo frames read
};

}  // namespace

std::unique_ptr<MovieStream> FakeMovieService::Open(std::string_view path, std::string* error) {
    auto it = movies_.find(path);
    if (it == movies_.end()) {
        if (error) *error = "the file cannot be opened";
        return nullptr;
    }
    ++opened_;
    return std::make_unique<FakeMovieStream>(it->second);
}

}  // namespace plat
