// The demo's generated pictures, as the build wrote them beside the program:
// each one the screens load is there, decodes, has the size its users cut
// from it and is not blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"

namespace {

// Tests run in build/tests; the game folder is build/game.
const std::string kPictures = "../game/cg/";

bool LoadPicture(const std::string& name, plat::Image* out) {
    GFileMem scrambled;
    if (scrambled.LoadFromFile((kPictures + name + ".gax").c_str(), 0) == 0) {
        GFileMem plain;
        if (GSecretFile().DecodeMem(&scrambled, &plain) != 0) return false;
        return plat::DecodePng(plain.GetMemBuffer(), plain.GetMemSize(), out);
    }
    return plat::LoadPngFile(kPictures + name + ".png", out);
}

// Distinct colours in a box: a blank or flat picture has one.
size_t Colours(const plat::Image& image, int x, int y, int w, int h) {
    std::vector<uint32_t> seen;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            uint32_t c = image.At(i, j);
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
            if (seen.size() > 16) return seen.size();
        }
    }
    return seen.size();
}

}  // namespace

TEST(DemoPictures, BasePicturesAndSystemBoxSheet) {
    plat::UseReal();
    struct Need {
        const char* name;
        int minWidth, minHeight;
        size_t minColours;
    } needs[] = {
        {"bgb", 1024, 768, 8},
        {"pWall", 128, 128, 4},
        {"pMsgBoxBase", 1024, 768, 1},
        {"pMsgbox", 642, 683, 16},
    };
    for (const Need& n : needs) {
        plat::Image image;
        ASSERT_TRUE(LoadPicture(n.name, &image)) << n.name;
        EXPECT_GE(image.width, n.minWidth) << n.name;
        EXPECT_GE(image.height, n.minHeight) << n.name;
        EXPECT_GE(Colours(image, 0, 0, n.minWidth, n.minHeight), n.minColours) << n.name;
    }
    plat::Image base;
    ASSERT_TRUE(LoadPicture("pMsgBoxBase", &base));
    EXPECT_GT(base.At(512, 384) >> 24, 0u);  // dims the screen
    EXPECT_LT(base.At(512, 384) >> 24, 255u);  // without hiding it
}

TEST(DemoPictures, SystemBoxSheetHasButtonsStackedAndEveryMessageLine) {
    plat::UseReal();
    plat::Image sheet;
    ASSERT_TRUE(LoadPicture("pMsgbox", &sheet));
    // Room for three button pictures one under the other (110 x 55, 2 apart).
    EXPECT_GT(sheet.height, 2 + 2 * 55 + 2);
    for (int x : {420, 532}) {
        for (int state = 0; state < 3; ++state) {
            EXPECT_GT(sheet.At(x + 55, 2 + state * 57 + 27) >> 24, 0u) << x << " " << state;
        }
    }
    for (int n = 0; n <= 8; ++n) {
        EXPECT_GE(Colours(sheet, 2, 188 + 55 * n, 416, 53), 3u) << "message line " << n;
    }
}
