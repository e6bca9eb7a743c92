#pragma once
#include <string>

#include "platform/HostInfo.h"

namespace plat {

// The executable "lives" where the test says, for example in a temporary
// data folder: "\tmp\bw-xyz\brambleway".
class FakeHost : public HostInfo {
public:
    std::string ModuleFileName() override { return module_; }
    std::string FindDisc(std::string_view) override { return disc_; }

    void SetModuleFileName(std::string cp932Path) { module_ = std::move(cp932Path); }
    void SetDisc(std::string rootCp932) { disc_ = std::move(rootCp932); }

private:
    std::string module_ = "\\opt\\brambleway\\brambleway";
    std::string disc_;
};

}  // namespace plat
