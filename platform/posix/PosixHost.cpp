#include "platform/posix/PosixHost.h"

#include "platform/TextCodec.h"
#include "platform/posix/PosixFileSystem.h"

namespace plat {

std::string PosixHost::ModuleFileName() {
    // The folder is the file services' base folder (UseProgramFolder), in
    // its own bytes: only the file name is the engine's to read.
    std::string path = ProgramPath();
    if (path.empty()) return {};
    return Cp932FromUtf8(std::string_view(path).substr(path.rfind('/') + 1));
}

std::string PosixHost::FindDisc(std::string_view) { return {}; }

}  // namespace plat
