/*
 * Answers lock requests from state that a test sets, without taking any lock of the system.
 * Unavailability is checked first, then the names held elsewhere; otherwise the name is recorded
 * as held.
 */
#pragma once
#include <set>
#include <string>

#include "platform/InstanceLock.h"

namespace plat {

// Names that "another process" holds are set by the test.
class FakeInstanceLock : public InstanceLock {
public:
    LockResult Acquire(std::string_view nameCp932) override {
        if (unavailable_) return LockResult::Unavailable;
        if (elsewhere_.count(std::string(nameCp932))) return LockResult::HeldElsewhere;
        // One name is kept, so acquiring another replaces it.
        held_ = nameCp932;
        return LockResult::Acquired;
    }
    void Release() override { held_.clear(); }

    void HoldElsewhere(std::string_view nameCp932) { elsewhere_.insert(std::string(nameCp932)); }
    const std::string& Held() const { return held_; }
    void MakeUnavailable() { unavailable_ = true; }

private:
    bool unavailable_ = false;
    std::set<std::string> elsewhere_;
    std::string held_;
};

}  // namespace plat
