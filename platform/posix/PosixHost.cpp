#include "platform/posix/PosixHost.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/TextCodec.h"

namespace plat {

std::string PosixHost::ModuleFileName() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
    std::string path = Cp932FromUtf8(std::string_view(buffer.data(), static_cast<size_t>(n)));
    // '/' is never part of a double-byte character, so this is safe on CP932.
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string PosixHost::FindDisc(std::string_view) { return {}; }

}  // namespace plat
