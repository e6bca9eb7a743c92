// The message window and the backlog on the real GL device with the
// installed Japanese font, compared with committed pictures
// (BRAMBLE_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppGlobals.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/LayerNumbers.h"
#include "graphics/PictureLayer.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUTextureControl.h"
#include "ScreenGolden.h"
#include "graphics/GoldenPicture.h"
#include "lib/TempDataFolder.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakeClock.h"
#include "scenario/ScenarioGlobals.h"
#include "scenario/TUSceSystem.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"

namespace fs = std::filesystem;

namespace {

class PlayGolden : public ScreenGolden {
protected:
    void SetUp() override {
        ScreenGolden::SetUp();
        if (!golden::HasGothicFace()) GTEST_SKIP() << "no Japanese Gothic font installed (fonts-ipafont-gothic)";
        ASSERT_TRUE(OpenDevice(kStagePlay));
        std::strcpy(g_Config.GetData()->fontFace, plat::kFaceMsGothic);
        g_Config.GetData()->textSpeed = 1;  // at once: the picture does not depend on time
        g_Save.ResetState();
        g_Message.ClearBacklog();
        g_Select.SetCount(-1);
        g_Anime.StopAll();
        g_Anime.CancelPending();
        Picture("pMessageWindow", golden::Gradient(1024, 302, 0x203060, 0x101828));
        Picture("pMessageWindowButton", golden::Gradient(512, 288, 0x5060A0, 0x303860));
        Picture("pAnimeCursor", golden::Gradient(102, 34, 0xF0E080, 0xA08020, true));
        Picture("pBackLog", golden::Gradient(1024, 768, 0x141C38, 0x06080F));
        Picture("pBackLogButton", golden::Gradient(128, 768, 0x8FA8D8, 0x405080));
        // The opaque backdrop the game keeps under everything: without it a
        // frame would blend the translucent window over the frame before.
        SetPictureLayer({.number = kBackdropLayer, .group = kGroupBase, .width = 1024, .height = 768,
                         .colour = {0, 0, 0, 255}});
    }
    void TearDown() override {
        g_Message.ClearBacklog();
        ScreenGolden::TearDown();
    }

    static std::string Sjis(const char* utf8) { return plat::Cp932FromUtf8(utf8); }

    // A frame with the named animations stepped, as the game's frame does.
    static plat::Image Frame() {
        static_cast<plat::FakeClock&>(*plat::Current().clock).Advance(16);
        g_Anime.Update();
        return golden::Capture();
    }

};

}  // namespace

TEST_F(PlayGolden, TheMessageWindowWithASpeakerRubyAndTheCursor) {
    // The cursor's animations as the demo's definition file gives them.
    const std::string define =
        "SetAnime CursorAnime1 0 pAnimeCursor 0 0 32 32 0 0 60 1 3 2 1 0\r\n"
        "SetAnime CursorAnime 0 pAnimeCursor 0 0 32 32 400 0 120 -1 4 0 1 2 1\r\n";
    std::ofstream(data_.Host("brw_define.txt"), std::ios::binary) << define;
    ASSERT_TRUE(g_SceSystem.Load("brw_define", 3));
    g_Message.CreateWindowLayers(0, 0);
    g_Message.SetWindowVisible(true);
    const std::string name = Sjis("千早");
    const std::string text = Sjis("「@[茨:いばら]の小道の先に、@[洋館:ようかん]があるはず」");
    g_Message.SetMessage("wchi0001", name.c_str(), text.c_str());
    Frame();  // the text is complete: the cursor starts
    const plat::Image back = Frame();
    ASSERT_EQ(back.width, 1024);
    EXPECT_TRUE(g_Anime.IsRunning(TUSysAnime::kCursorSlot));
    golden::ExpectMatches(back, "play_message");
}

TEST_F(PlayGolden, TheBacklogWithNamesTextsAndReplayButtons) {
    const char* lines[][3] = {
        {"wchi0001", "千早", "「……本当に、こんな奥に家なんてあるのかな」"},
        {nullptr, nullptr, "祖母から届いた古い手紙には、この道の先に洋館があると書かれていた。"},
        {"wtsu0001", "つぐみ", "「@[鉄:くろがね]の門が見えたら、そこが館ですよ」"},
        {nullptr, nullptr, "選択：門をくぐって中へ入る"},
    };
    for (const auto& l : lines) {
        const std::string voice = l[0] ? l[0] : "", name = l[1] ? Sjis(l[1]) : "", text = Sjis(l[2]);
        g_Message.AddBacklog(l[0] ? voice.c_str() : nullptr, l[1] ? name.c_str() : nullptr, text.c_str());
    }
    g_Message.ShowBacklogBackground();
    g_Message.OpenBacklog();
    const plat::Image back = Frame();
    ASSERT_EQ(back.width, 1024);
    golden::ExpectMatches(back, "play_backlog");
}

TEST_F(PlayGolden, TheWindowAlphaSettingShowsOnScreen) {
    // Over the black backdrop the window's pixels scale with its alpha, also
    // once it has been hidden and shown again.
    int brightness[2] = {};
    const uint32_t alphas[2] = {0x40, 0xFF};
    for (int i = 0; i < 2; ++i) {
        g_Config.GetData()->windowAlpha = alphas[i];
        g_Message.CreateWindowLayers(0, 0);
        g_Message.SetWindowVisible(true);
        g_Message.SetWindowVisible(false);
        g_Message.SetWindowVisible(true);
        const plat::Image back = Frame();
        ASSERT_EQ(back.width, 1024);
        brightness[i] = golden::Channel(back.At(500, 700), 0) + golden::Channel(back.At(500, 700), 16);
    }
    EXPECT_GT(brightness[0], 0);
    EXPECT_NEAR(brightness[0] * 4, brightness[1], brightness[1] / 8);
}
