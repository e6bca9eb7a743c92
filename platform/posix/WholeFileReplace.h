#pragma once
// Replacing a saved file whole without ever leaving it torn or writing
// through a planted link. Platform-internal.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace plat::posix {

// Writes the bytes to a fresh temporary file beside `hostPath` (mkstemp:
// exclusive, so never through a link), flushes it, gives it the old file's
// permission bits (or the default ones for a new file) and renames it over
// `hostPath`. Refuses a path that is a folder or a file that its owner may
// not write. False, the temporary file removed and the old file untouched,
// when any step fails.
bool ReplaceWhole(const std::string& hostPath, const void* data, size_t size);
// The same with the bytes made chunk by chunk (0 from fill ends them).
bool ReplaceWholeFrom(const std::string& hostPath, const std::function<size_t(uint8_t*, size_t)>& fill);

}  // namespace plat::posix
