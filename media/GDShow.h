#pragma once
// The movie player: one movie at a time, played by a newly built graph
// into the movie layer through the frame presenter. The application starts
// movies (Init, then Play), sets their volume and stops them; the frame
// loop and the play stage's movie wait poll it once per frame. Everything
// runs on the main thread.
#include <atomic>
#include <cstdint>
#include <memory>

class CAllocator;
class MovieGraph;

class GDSound;

namespace plat {
class Window;
}

class GDShow {
public:
    static constexpr int kNameSize = 260;

    GDShow();
    virtual ~GDShow();
    GDShow(const GDShow&) = delete;
    GDShow& operator=(const GDShow&) = delete;

    // Builds the graph; 0 at once when one is built already.
    int32_t Init(plat::Window* window);
    // Plays the file from the start, or from the position a Stop(1) kept.
    // A file that cannot be played completes at once (with a log line).
    int32_t Play(const char* fileName, int32_t loop);
    // 0 without a graph; else takes at most one event and gives 1 (any
    // non-zero result: a movie is still on).
    int32_t Poll();
    // Tears the graph down; with keepPosition 1 the name and position stay
    // for the next Play to resume.
    void Stop(int32_t keepPosition);
    // The game's sound device, whose platform device each graph plays the
    // movie's sound on; without one (or before it opens) a graph opens a
    // device of its own.
    void SetSound(GDSound* sound) { sound_ = sound; }
    // Hundredths of a decibel, -10000..0; false outside it.
    bool SetVolume(int32_t volume);
    void Terminate();
    void ReleaseInterfaces();

    const char* GetFileName() const { return fileName_; }
    int32_t GetLoopFlag() const { return loop_; }
    // Whether a graph is present: the one thing read from other threads.
    bool HasGraph() const { return hasGraph_.load(std::memory_order_acquire); }
    bool IsReady() const { return ready_; }
    // The position where the next Play resumes (0: none), in 100 ns.
    int64_t GetSavedPosition() const { return savedPosition_; }
    // The playing movie's position in 100 ns (0 without a graph).
    int64_t GetPosition() const;

private:
    int32_t BuildGraph();
    void SetGraphPresent(bool present);

    std::unique_ptr<CAllocator> allocator_;
    plat::Window* window_ = nullptr;
    GDSound* sound_ = nullptr;
    std::unique_ptr<MovieGraph> graph_;
    std::atomic<bool> hasGraph_{false};
    bool ready_ = false;
    int32_t loop_ = 0;
    char fileName_[kNameSize] = {};
    int64_t savedPosition_ = 0;
};
