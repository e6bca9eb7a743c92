#pragma once
#include <set>
#include <string>

#include "platform/InstanceLock.h"

namespace plat {

// Names that "another process" holds are set by the test.
class FakeInstanceLock : public InstanceLock {
public:
    bool Acquire(std::string_view nameCp932) override {
        if (elsewhere_.count(std::string(nameCp932))) return false;
        held_ = nameCp932;
        return true;
    }
    void Release() override { held_.clear(); }

    void HoldElsewhere(std::string_view nameCp932) { elsewhere_.insert(std::string(nameCp932)); }
    const std::string& Held() const { return held_; }

private:
    std::set<std::string> elsewhere_;
    std::string held_;
};

}  // namespace plat
