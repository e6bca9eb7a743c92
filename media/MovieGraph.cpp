/*
 * Plays one movie by matching its decoded frames against a clock. RenderFile opens the stream and
 * prepares the presenter and the sound, Run starts the clock, and Update feeds the sound, shows
 * the newest due frame and queues the completion event that GetEvent hands out. The clock follows
 * the frames the mixer has played when the movie has sound and a buffer for it, otherwise the wall
 * clock while running. Positions count from base_, which a render sets to zero and a seek to its
 * target.
 */
#include "media/MovieGraph.h"

#include <algorithm>
#include <vector>

#include "media/CAllocator.h"
#include "media/MovieResults.h"
#include "platform/Platform.h"

namespace {

constexpr int64_t kTicksPerMs = plat::kMovieTicksPerSecond / 1000;
// The mixer reports its progress once per block it mixes: between two
// reports the clock runs on by the wall clock, at most this far.
constexpr uint32_t kSoundSlackMs = 50;

// Wraps after about 49.7 days; unsigned differences between two readings stay right across one
// wrap.
uint32_t Now() { return plat::Time().TimeGetTime(); }

}  // namespace

MovieGraph::MovieGraph(plat::SoundDevice* sound, std::unique_ptr<plat::SoundDevice> own)
    : ownSound_(std::move(own)), sound_(sound) {}

// Members are destroyed in reverse order, so audio_ drops its buffer before ownSound_, the device
// that may have made it, goes.
MovieGraph::~MovieGraph() = default;

std::string MovieGraph::RenderFile(const char* path, CAllocator& presenter) {
    Stop();  // a movie rendered into a running graph replaces its movie
    stream_.reset();
    completed_ = false;
    shown_ = false;
    std::string error;
    stream_ = plat::Movies().Open(path, &error);
    if (!stream_) return error.empty() ? "it cannot be opened" : error;
    const plat::MovieInfo& info = stream_->Info();
    // A file without pictures, width 0, skips the presenter and can still play its sound.
    if (info.width > 0 && presenter.InitializeDevice(info.width, info.height) != movie::kOk) {
        stream_.reset();
        return "its pictures cannot be shown";
    }
    if (info.hasAudio && sound_ && !audio_.IsOpen() && audio_.Open(*sound_)) audio_.SetVolume(volume_);
    audio_.Reset();
    base_ = runBefore_ = 0;
    lastFrameEnd_ = 0;
    return {};
}

void MovieGraph::Run() {
    // A second Run must not move runSince_, or the time run since the first would be lost.
    if (state_ == State::Running) return;
    state_ = State::Running;
    runSince_ = heardAt_ = Now();
    if (HasMovie() && stream_->Info().hasAudio) audio_.Start();
}

void MovieGraph::Pause() {
    if (state_ == State::Running) runBefore_ += int64_t(Now() - runSince_) * kTicksPerMs;
    state_ = State::Paused;
    audio_.Pause();
}

void MovieGraph::Stop() {
    Pause();
    state_ = State::Stopped;
}

int64_t MovieGraph::AudioPosition() const {
    const int64_t played = audio_.PlayedFrames();
    int64_t position = base_ + played * plat::kMovieTicksPerSecond / plat::kMovieAudioRate;
    // Extrapolates only while the count stands still: 30 ms after its last change adds 300,000
    // ticks, while 80 ms is cut to 50 and adds 500,000.
    if (state_ == State::Running && audio_.IsPlaying() && played == heard_) {
        position += int64_t(std::min(Now() - heardAt_, kSoundSlackMs)) * kTicksPerMs;
    }
    return position;
}

int64_t MovieGraph::ClockPosition() const {
    int64_t run = runBefore_;
    if (state_ == State::Running) run += int64_t(Now() - runSince_) * kTicksPerMs;
    return base_ + run;
}

int64_t MovieGraph::GetPosition() const {
    const bool heard = HasMovie() && stream_->Info().hasAudio && audio_.IsOpen();
    return heard ? AudioPosition() : ClockPosition();
}

void MovieGraph::SetPosition(int64_t position) {
    position = std::max<int64_t>(0, position);
    base_ = position;
    runBefore_ = 0;
    runSince_ = heardAt_ = Now();
    // No real count is -1, so the next running Update with sound takes the count as new and
    // restarts heardAt_; until then nothing is extrapolated.
    heard_ = -1;
    lastFrameEnd_ = position;
    completed_ = false;
    if (!stream_) return;
    stream_->Seek(position);
    audio_.Reset();
    if (state_ == State::Running && stream_->Info().hasAudio) audio_.Start();
}

// The value is kept because the buffer may not exist yet; RenderFile applies it when it makes one.
void MovieGraph::SetVolume(int32_t volume) {
    volume_ = volume;
    audio_.SetVolume(volume);
}

void MovieGraph::DiscardSound() {
    int16_t sink[4096];
    while (stream_->ReadAudio(sink, sizeof(sink) / sizeof(sink[0]) / plat::kMovieAudioChannels) > 0) {
    }
}

void MovieGraph::PresentDue(CAllocator& presenter) {
    // Every frame whose time has come is taken; only the newest is shown,
    // so a slow frame loop drops frames instead of falling behind.
    const int64_t position = GetPosition();
    bool took = false;
    int64_t time = 0;
    while (stream_->PeekFrame(&time) && time <= position && stream_->TakeFrame(&frame_)) took = true;
    // With no new frame, or one the presenter refuses, the previous picture is presented again and
    // lastFrameEnd_ stays put.
    if (!took || presenter.PresentImage(frame_) != movie::kOk) {
        presenter.PresentSame();
        return;
    }
    shown_ = true;
    lastFrameEnd_ = frame_.time + stream_->Info().frameDuration;
}

// Needs a stream, which Update checks first. The last frame also gets its full time: one at
// 400,000 lasting 400,000 holds completion back until 800,000.
bool MovieGraph::Finished() const {
    if (!stream_->AtEnd()) return false;
    if (stream_->Info().hasAudio && audio_.IsOpen() && !audio_.AllPlayed()) return false;
    return GetPosition() >= lastFrameEnd_;
}

void MovieGraph::Update(CAllocator& presenter) {
    if (!stream_) {
        // Nothing to play: the movie is over at once.
        if (!completed_) events_.push_back(movie::kEventComplete);
        completed_ = true;
        return;
    }
    if (state_ != State::Running) {
        presenter.PresentSame();
        return;
    }
    if (stream_->Info().hasAudio && audio_.IsOpen()) {
        audio_.Feed(*stream_);
        if (audio_.PlayedFrames() != heard_) {
            heard_ = audio_.PlayedFrames();
            heardAt_ = Now();
        }
    } else {
        DiscardSound();
    }
    PresentDue(presenter);
    if (!completed_ && Finished()) {
        completed_ = true;
        events_.push_back(movie::kEventComplete);
    }
}

bool MovieGraph::GetEvent(int32_t* code) {
    if (events_.empty()) return false;
    *code = events_.front();
    events_.pop_front();
    return true;
}

std::string MovieGraph::Problems() const { return stream_ ? stream_->Problems() : std::string(); }
