#pragma once
#include "platform/Display.h"

namespace plat {

// A display with a chosen desktop and mode list (default: a 1920x1080
// desktop that also lists 1280x768 and 1024x768 at 32 bits).
class FakeDisplay : public Display {
public:
    DisplayMode Desktop() override { return desktop_; }
    std::vector<DisplayMode> Modes() override { return modes_; }

    void SetDesktop(const DisplayMode& mode) { desktop_ = mode; }
    void SetModes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }

private:
    DisplayMode desktop_{1920, 1080, 32, 60};
    std::vector<DisplayMode> modes_{{1920, 1080, 32, 60}, {1280, 768, 32, 60}, {1024, 768, 32, 60}};
};

}  // namespace plat
