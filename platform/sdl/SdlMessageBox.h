/*
 * Shows a CP932 caption and text to the user, returning IDOK.
 */
#pragma once
#include "platform/MessageBox.h"

namespace plat {

class SdlMessageBox : public MessageBox {
public:
    int Show(std::string_view captionCp932, std::string_view textCp932, uint32_t flags) override;
};

}  // namespace plat
