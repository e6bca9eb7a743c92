#pragma once
// A movie's sound on its way to the mixer: a looping sound buffer that is
// kept filled ahead of its play cursor. What the mixer has played is the
// movie's clock; a gap in the decoded sound plays as silence and the sound
// it stood for is skipped, so that the sound never falls behind the clock.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MovieDecoder.h"
#include "platform/SoundDevice.h"

class MovieAudio {
public:
    // Two seconds: the frame loop may stall this long without a gap.
    static constexpr uint32_t kBufferFrames = plat::kMovieAudioRate * 2;

    // A buffer on the device; false when it cannot be made.
    bool Open(plat::SoundDevice& device);
    bool IsOpen() const { return buffer_ != nullptr; }

    // Playing starts once the first sound is in (or the stream has none
    // left), so that the clock does not run ahead of a slow start.
    void Start();
    void Pause();
    bool IsPlaying() const { return playing_; }
    // Back to silence with nothing played, as after a seek.
    void Reset();
    // Counts what the mixer played and moves the stream's sound in as far
    // as the buffer has room.
    void Feed(plat::MovieStream& stream);
    // Frames the mixer has played since the last Reset.
    int64_t PlayedFrames() const { return played_; }
    // Everything the stream gave has been heard.
    bool AllPlayed() const { return played_ >= soundEnd_; }
    void SetVolume(int32_t volume);

private:
    void CountPlayed();
    void SkipUnheard(plat::MovieStream& stream);
    // Writes frames at an absolute frame position (null: silence).
    void WriteAt(int64_t position, const int16_t* frames, uint32_t count);

    std::unique_ptr<plat::SoundBuffer> buffer_;
    int64_t played_ = 0;    // frames the play cursor has passed
    int64_t consumed_ = 0;  // frames the mixer has read (the write cursor)
    int64_t data_ = 0;      // frames of the movie's sound written
    int64_t soundEnd_ = 0;  // where the last of the stream's sound lies
    int64_t silent_ = 0;    // silence written up to here, past data_
    uint32_t cursor_ = 0;   // the play cursor last seen, in frames
    bool wanted_ = false;   // Start was called
    bool playing_ = false;  // the buffer plays
    std::vector<int16_t> scratch_;
};
