#pragma once
// Facts about the machine the game runs on.
#include <string>
#include <string_view>

namespace plat {

class HostInfo {
public:
    virtual ~HostInfo() = default;
    // The executable's path in CP932 with '\' between folders, as a module
    // path reads (for example "\usr\games\brambleway\brambleway"); the file
    // services take such paths. Empty when it cannot be read.
    virtual std::string ModuleFileName() = 0;
    // The root folder ('\'-terminated) of the game disc with this volume
    // label, or empty when there is none. This system has no disc drives;
    // a configured disc folder would be found here.
    virtual std::string FindDisc(std::string_view volumeLabelCp932) = 0;
};

}  // namespace plat
