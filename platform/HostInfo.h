#pragma once
// Facts about the machine the game runs on.
#include <string>
#include <string_view>

namespace plat {

class HostInfo {
public:
    virtual ~HostInfo() = default;
    // The executable's path in CP932 with '\' between folders, as the file
    // services take it. The real host names the executable by its bare file
    // name: the file services' base folder (UseProgramFolder) is its folder,
    // kept in the system's own bytes, which CP932 may not hold. Empty when
    // it cannot be read.
    virtual std::string ModuleFileName() = 0;
    // The root folder ('\'-terminated) of the game disc with this volume
    // label, or empty when there is none. This system has no disc drives;
    // a configured disc folder would be found here.
    virtual std::string FindDisc(std::string_view volumeLabelCp932) = 0;
};

}  // namespace plat
