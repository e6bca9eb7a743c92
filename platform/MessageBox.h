#pragma once
// Modal message boxes with one OK button. Caption and text are CP932; flags
// take the MB_ICON* values of Win32Messages.h. Without a display (and in the
// test environment, BRAMBLE_MESSAGE_BOX=stderr) the message goes to stderr
// and nothing waits.
#include <cstdint>
#include <string_view>

namespace plat {

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Returns IDOK once the box is closed.
    virtual int Show(std::string_view captionCp932, std::string_view textCp932, uint32_t flags) = 0;
};

}  // namespace plat
