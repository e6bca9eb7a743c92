/*
 * A map owns the timers while each thread works on its own Timer through a plain pointer, so an
 * entry must stay at one address and outlive its thread.
 */
#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/TimerService.h"
#include "platform/Window.h"

namespace plat {

// Each timer is a thread that sleeps to its next deadline and posts.
class ThreadTimers : public TimerService {
public:
    ThreadTimers() = default;
    // Stops every timer, so no thread is left using a freed Timer.
    ~ThreadTimers() override;
    ThreadTimers(const ThreadTimers&) = delete;
    ThreadTimers& operator=(const ThreadTimers&) = delete;

    uint32_t Start(uint32_t periodMs, uint32_t message) override;
    void Stop(uint32_t id) override;

private:
    struct Timer {
        std::mutex mutex;
        std::condition_variable wake;
        // Read and written under mutex; wake announces the change.
        bool stop = false;
        std::thread thread;
    };
    static void Run(Timer* timer, Window* target, uint32_t periodMs, uint32_t message);

    std::map<uint32_t, std::unique_ptr<Timer>> timers_;
    uint32_t nextId_ = 1;
};

}  // namespace plat
