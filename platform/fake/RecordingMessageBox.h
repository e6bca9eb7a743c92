#pragma once
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Win32Messages.h"

namespace plat {

// Keeps every box instead of showing it.
class RecordingMessageBox : public MessageBox {
public:
    struct Shown {
        std::string caption;  // CP932, as passed
        std::string text;
        uint32_t flags = 0;
    };
    int Show(std::string_view captionCp932, std::string_view textCp932, uint32_t flags) override {
        shown.push_back({std::string(captionCp932), std::string(textCp932), flags});
        return IDOK;
    }
    std::vector<Shown> shown;
};

}  // namespace plat
