// The configuration screen with the demo's pictures on the real GL device,
// its font list drawn in the installed Japanese faces, compared with a
// committed picture (BRAMBLE_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScreenGolden.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/TUFontNameList.h"
#include "screens/StageTable.h"
#include "screens/TUStageConfig.h"

namespace fs = std::filesystem;

namespace {

// Tests run in build/tests; the demo's pictures are in build/game/cg.
const fs::path kDemoPictures = "../game/cg";

// The real faces, but a list of families that does not depend on what else
// the machine has installed: fewer than a page of them.
class FixedFamilies : public plat::GlyphRasteriser {
public:
    explicit FixedFamilies(std::unique_ptr<plat::GlyphRasteriser> real) : real_(std::move(real)) {}
    std::vector<std::string> FontFamilies() override { return {plat::kFaceMsGothic, "IPAGothic", "IPAPGothic"}; }
    std::unique_ptr<plat::Font> CreateFont(const plat::FontRequest& request) override {
        return real_->CreateFont(request);
    }

private:
    std::unique_ptr<plat::GlyphRasteriser> real_;
};

class ConfigGolden : public ScreenGolden {
protected:
    void SetUp() override {
        ScreenGolden::SetUp();
        if (!golden::HasGothicFace()) GTEST_SKIP() << "no Japanese Gothic font installed (fonts-ipafont-gothic)";
        plat::Glyphs();
        plat::Current().glyphs = std::make_unique<FixedFamilies>(std::move(plat::Current().glyphs));
        g_FontNames.Enumerate();
        ASSERT_TRUE(OpenDevice(kStageConfig));
        for (const char* name : {"pConfig", "pConfigButton", "pConfigInfo"}) {
            const fs::path from = kDemoPictures / (std::string(name) + ".png");
            ASSERT_TRUE(fs::exists(from)) << "build the demo first";
            fs::copy_file(from, data_.Host("cg/") + name + ".png");
        }
    }
    void TearDown() override {
        g_FontNames.Clear();
        g_SysMain.ReplaceStage(kStageConfig, nullptr);
        ScreenGolden::TearDown();
    }
    static void Advance(uint32_t ms) { static_cast<plat::FakeClock&>(*plat::Current().clock).Advance(ms); }
};

}  // namespace

TEST_F(ConfigGolden, TheSettingsAndFewerFacesThanAPage) {
    SystemRecord& r = *g_Config.GetData();
    r.skipUnread = 1;
    r.globalFlags[0] = 1;
    r.textSpeed = 0;
    std::strcpy(r.fontFace, "IPAPGothic");
    g_SysMain.ReplaceStage(kStageConfig, CreateStage(kStageConfig));
    TUStage& config = *g_SysMain.GetStageObject(kStageConfig);
    config.Init();
    config.Run();  // builds under the black cover
    plat::Image back;
    for (int frame = 0; frame < 20; ++frame) {  // the cover fades out
        Advance(16);
        config.Run();
        back = golden::Capture();
    }
    ASSERT_EQ(back.width, 1024);
    golden::ExpectMatches(back, "config_screen");
}
