#pragma once
// Replacing a saved file whole without ever leaving it torn or writing
// through a planted link. Platform-internal.
#include <cstddef>
#include <string>

namespace plat::posix {

// Writes the bytes to a fresh temporary file beside `hostPath` (mkstemp:
// exclusive, so never through a link), flushes it, gives it the old file's
// permission bits (or the default ones for a new file) and renames it over
// `hostPath`. Refuses a path that is a folder or a file that its owner may
// not write. False, the temporary file removed and the old file untouched,
// when any step fails.
bool ReplaceWhole(const std::string& hostPath, const void* data, size_t size);

}  // namespace plat::posix
