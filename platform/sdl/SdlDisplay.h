/*
 * Reports the display's modes through SDL, the desktop's own included.
 */
#pragma once
#include "platform/Display.h"

namespace plat {

class SdlDisplay : public Display {
public:
    DisplayMode Desktop() override;
    std::vector<DisplayMode> Modes() override;
};

}  // namespace plat
