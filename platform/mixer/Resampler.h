#pragma once
// Stereo float frames from one rate to another through libsoxr (its medium
// recipe: 16-bit precision, linear phase, a wider passband than speexdsp's
// quality 3 at about a quarter of its cost). Output frame k lies
// exactly k x num / den input frames after the first: the resampler steps
// by that rational rule, so that the caller knows beforehand how many input
// frames a number of output frames consumes; voices then hand over exactly
// that much, and their cursors count it without drift. The library's own
// bursts are smoothed by a fixed read-ahead and a queue of its outputs.
#include <cstdint>
#include <memory>
#include <vector>

struct soxr;

namespace plat {

class Resampler {
public:
    Resampler(uint32_t inRate, uint32_t outRate);
    ~Resampler();

    // Input frames read ahead of the one being heard.
    uint32_t Latency() const { return latency_; }

    // Input frames that the next `outputs` output frames consume. Process
    // must be handed one frame more, which it reads but leaves for next time.
    uint32_t InputFor(uint32_t outputs) const;

    // in: InputFor(outputs) + 1 frames. false when the library went its own
    // way (it is then reset and the output is silence).
    bool Process(const float* in, float* out, uint32_t outputs);

    // Back to silence, as if new.
    void Reset();

    // Where the next output frame lies between two input frames, in
    // 1/den of a frame.
    uint32_t Phase() const { return frac_; }

    // A fresh start can be led by `inputs` history frames from before the
    // start, of which the first `outputs` output frames are thrown away: the
    // next one then falls `phase` (as Phase() counts it) past the start, its
    // filter full of real samples, so that a group restarted mid-play goes
    // on exactly where it was. false (and both zero) for ratios where that
    // costs too much.
    bool Prime(uint32_t phase, uint32_t* inputs, uint32_t* outputs) const;

private:
    struct Free {
        void operator()(soxr* state) const;
    };

    std::unique_ptr<soxr, Free> state_;
    std::vector<float> queue_;  // the library's outputs not yet handed out
    size_t queued_ = 0;         // frames at the queue's start
    uint32_t num_ = 1;  // input frames per den_ output frames, in lowest terms
    uint32_t den_ = 1;
    uint32_t latency_ = 0;
    uint32_t frac_ = 0;        // position between input frames, in 1/den_
    bool started_ = false;     // the first call also fills the read-ahead
    uint32_t numInverse_ = 0;  // num_ * numInverse_ = 1 (mod den_)
};

}  // namespace plat
