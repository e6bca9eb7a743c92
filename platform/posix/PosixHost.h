/*
 * Gives the program's own file name; its disc search finds nothing.
 */
#pragma once
#include "platform/HostInfo.h"

namespace plat {

class PosixHost : public HostInfo {
public:
    std::string ModuleFileName() override;
    std::string FindDisc(std::string_view volumeLabelCp932) override;
};

}  // namespace plat
