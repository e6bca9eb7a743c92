#pragma once
// One movie being played: its decoded stream, its sound on the mixer and
// the clock that decides which frame is due. It takes the place of the
// media framework's filter graph, with the graph's run, pause and stop,
// positions in 100-ns units, volume and completion event; the player
// drives it once per frame on the main thread.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "media/MovieAudio.h"
#include "platform/MovieDecoder.h"

namespace plat {
class SoundDevice;
}
class CAllocator;

class MovieGraph {
public:
    enum class State { Stopped, Paused, Running };

    // `sound` plays the movie's sound (null: the movie keeps its own time);
    // `own` is a device of the graph's own, when `sound` is that one.
    MovieGraph(plat::SoundDevice* sound, std::unique_ptr<plat::SoundDevice> own);
    ~MovieGraph();

    // Opens the file and sets up the presenter for its frames. A file that
    // cannot be played completes at once; the reason is returned.
    std::string RenderFile(const char* path, CAllocator& presenter);
    bool HasMovie() const { return stream_ != nullptr; }

    void Run();
    void Pause();
    void Stop();
    State GetState() const { return state_; }

    // The current position, and a jump to another (0: the start).
    int64_t GetPosition() const;
    void SetPosition(int64_t position);
    void SetVolume(int32_t volume);

    // Once per frame: the sound fed, the frame that is due presented, the
    // completion event posted when everything has been played.
    void Update(CAllocator& presenter);
    // The next event, false when none waits.
    bool GetEvent(int32_t* code);
    // Damage met while decoding, for the log.
    std::string Problems() const;

private:
    int64_t AudioPosition() const;
    int64_t ClockPosition() const;
    void PresentDue(CAllocator& presenter);
    void DiscardSound();
    bool Finished() const;

    std::unique_ptr<plat::SoundDevice> ownSound_;
    plat::SoundDevice* sound_;
    std::unique_ptr<plat::MovieStream> stream_;
    MovieAudio audio_;
    State state_ = State::Stopped;
    int32_t volume_ = 0;

    // The clock: the position at the last start or seek, and what has run
    // since (the sound played, or the milliseconds of a silent movie).
    int64_t base_ = 0;
    uint32_t runSince_ = 0;     // ms clock when it last started running
    int64_t runBefore_ = 0;     // 100-ns run before that, for a silent movie
    int64_t heard_ = -1;        // the sound's played frames last seen
    uint32_t heardAt_ = 0;      // ms clock when they last moved

    plat::MovieFrame frame_;    // the frame shown
    bool shown_ = false;
    int64_t lastFrameEnd_ = 0;
    bool completed_ = false;
    std::deque<int32_t> events_;
};
