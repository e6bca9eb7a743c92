/*
 * Checks the way from recipe text to finished picture: ParseRecipes splits the text into recipes,
 * Draw turns one into an image, and Encode or WriteAll makes file bytes that are decoded again and
 * compared. Errors arise at two stages, in parsing and in drawing, and both must name the line of
 * the text. The helpers serve texts with exactly one picture; tests with several pictures call
 * ParseRecipes or WriteAll themselves. Pixels are compared as 0xAARRGGBB, whereas recipes write
 * colours as #RRGGBB or #RRGGBBAA.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"
#include "tools/demogen/Recipes.h"
#include "tools/demogen/Writer.h"

using demogen::Recipe;

namespace {

// The expectations do not stop the test, so an empty list has to be caught here before list[0] is
// touched; the caller then goes on with a blank recipe.
Recipe Parse(const std::string& text) {
    std::vector<Recipe> list;
    std::string error;
    EXPECT_TRUE(demogen::ParseRecipes(text, &list, &error)) << error;
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? Recipe{} : list[0];
}

plat::Image DrawOk(const std::string& text) {
    plat::Image image;
    std::string error;
    EXPECT_TRUE(demogen::Draw(Parse(text), &image, &error)) << error;
    return image;
}

}  // namespace

TEST(Demogen, MalformedRecipesNameTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"fill #000000\n", "line 1: a drawing command before the first picture"},
        {"picture a png 0 10\n", "line 1: expected"},
        {"picture a bmp 10 10\n", "line 1: expected"},
        {"# comment\npicture a png 4 4\ntext 0 0 4 10 #FFFFFF left \"open\n", "line 3: unclosed quote"},
    };
    for (const Case& c : cases) {
        std::vector<Recipe> list;
        std::string error;
        EXPECT_FALSE(demogen::ParseRecipes(c.text, &list, &error)) << c.text;
        // rfind from position 0 is a starts-with test, so the rest of the message may change
        // freely.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    const char* badDrawing[] = {
        "picture a png 4 4\nfill red\n",
        "picture a png 4 4\nrect 0 0 4\n",
        "picture a png 4 4\nwobble 1 2\n",
        "picture a png 4 4\nbutton 0 0 4 4 diagonal \"x\"\n",
    };
    for (const char* text : badDrawing) {
        plat::Image image;
        std::string error;
        // Parse must succeed here: even an unknown command such as "wobble" gets through the
        // parser, and the recipe keeps its line number for Draw to report.
        EXPECT_FALSE(demogen::Draw(Parse(text), &image, &error)) << text;
        EXPECT_EQ(error.rfind("line 2: cannot draw", 0), 0u) << error;
    }
}

TEST(Demogen, ColoursGradientsAndPanels) {
    plat::Image image = DrawOk(
        "picture a png 20 10\n"
        "fill #10203040\n"
        "rect 0 0 2 2 #FF0000\n"
        "gradient 10 0 10 10 #000000 #FFFFFF horizontal\n"
        "panel 2 2 6 6 #0000FF #00000000 0 0\n");
    // The gradient covers columns 10 to 19, so its last column must reach the end colour in full.
    EXPECT_EQ(image.At(19, 9), 0xFFFFFFFFu);
    EXPECT_EQ(image.At(10, 0), 0xFF000000u);
    EXPECT_EQ(image.At(0, 0), 0xFFFF0000u);
    // This point lies outside the rectangle, the panel and the gradient and shows the bare fill:
    // the alpha 40 moves from the end of the text to the top byte.
    EXPECT_EQ(image.At(9, 9), 0x40102030u);  // #RRGGBBAA
    EXPECT_EQ(image.At(4, 4), 0xFF0000FFu);  // an opaque panel covers what is under it
}

TEST(Demogen, ButtonStatesLieTwoPixelsApart) {
    const std::string text = "picture b png 40 40\nbutton 0 0 10 12 stacked \"a\" 8\n";
    plat::Image image = DrawOk(text);
    // Each state's centre is opaque, the gaps between them stay empty, and
    // the three states differ.
    const uint32_t normal = image.At(1, 6), hover = image.At(1, 6 + 14), on = image.At(1, 6 + 28);
    // 0xC0 is 192 of 255, so a face about three quarters opaque is enough.
    EXPECT_GE(normal >> 24, 0xC0u);
    EXPECT_NE(normal, hover);
    EXPECT_NE(hover, on);
    EXPECT_EQ(image.At(5, 12), 0u);
    EXPECT_EQ(image.At(5, 13), 0u);
    EXPECT_EQ(image.At(5, 26), 0u);
    EXPECT_EQ(image.At(5, 27), 0u);
}

TEST(Demogen, ScrambledPictureRoundTripsThroughTheRealScrambler) {
    plat::UseFakes();
    const std::string text =
        "picture g gax 64 32\ngradient 0 0 64 32 #102030 #C0D0E0\n"
        "text 0 4 64 20 #FFFFFF centre \"はい\"\n";
    plat::Image image = DrawOk(text);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(demogen::Encode(image, true, &bytes, &error)) << error;
    ASSERT_GT(bytes.size(), 20u);
    // memcmp is needed because the mark begins with zero bytes, where a string comparison would
    // stop at once.
    EXPECT_EQ(std::memcmp(bytes.data(), "\0\0\0\1", 4), 0);

    GFileMem in, out;
    in.Alloc(static_cast<uint32_t>(bytes.size()));
    std::memcpy(in.GetMemBuffer(), bytes.data(), bytes.size());
    // DecodeMem and LoadWholeFile return 0 for success, the reverse of the bool calls around them.
    ASSERT_EQ(GSecretFile().DecodeMem(&in, &out), 0u);
    plat::Image back;
    ASSERT_TRUE(plat::DecodePng(out.GetMemBuffer(), out.GetMemSize(), &back, &error)) << error;
    EXPECT_EQ(back.width, 64);
    EXPECT_EQ(back.argb, image.argb);
    // The label drew something: the centre is no longer the gradient alone.
    plat::Image plain = DrawOk("picture g png 64 32\ngradient 0 0 64 32 #102030 #C0D0E0\n");
    EXPECT_NE(plain.argb, image.argb);
}

TEST(Demogen, TurnedCopiesReadUpwardsAndLikeRepeatsAPicture) {
    std::vector<Recipe> list;
    std::string error;
    ASSERT_TRUE(demogen::ParseRecipes("picture a png 8 8\n"
                                      "rect 0 0 3 1 #FF0000\n"  // a bar of three texels, left to right
                                      "rect 2 0 1 1 #00FF00\n"  // its right end green
                                      "turn 0 0 3 1 5 2\n"
                                      "picture b png 8 8\n"
                                      "like a\n",
                                      &list, &error))
        << error;
    ASSERT_EQ(list.size(), 2u);
    plat::Image image;
    // Draw is handed only the second recipe, so "like a" must already have brought the first one's
    // commands into it.
    ASSERT_TRUE(demogen::Draw(list[1], &image, &error)) << error;
    // The bar stands upright at x 5, its right end on top.
    EXPECT_EQ(image.At(5, 2), 0xFF00FF00u);
    // A source texel at x lands on row 2 + (2 - x): green from x 2 on row 2, red from x 1 and 0 on
    // rows 3 and 4.
    EXPECT_EQ(image.At(5, 3), 0xFFFF0000u);
    EXPECT_EQ(image.At(5, 4), 0xFFFF0000u);
    EXPECT_EQ(image.At(6, 2), 0u);
}

TEST(Demogen, ShrinkDrawsAnEarlierPictureReduced) {
    plat::UseFakes();
    const std::string text =
        "picture big png 8 4\n"
        "rect 0 0 4 4 #FF0000\n"
        "rect 4 0 4 4 #0000FF\n"
        "rect 7 2 1 2 #FFFFFF\n"
        "picture sheet png 6 2\n"
        "shrink big 1 0 4 2\n"
        "picture bad png 2 2\n"
        "shrink nothing 0 0 2 2\n";
    const std::string folder = "/shrunk";
    ASSERT_TRUE(plat::Files().MakeDirectory(folder));
    int written = 0;
    std::string error;
    // The last recipe names a picture that was never drawn: the whole run fails on it.
    EXPECT_FALSE(demogen::WriteAll(text, folder, false, &written, &error));
    EXPECT_EQ(error.rfind("bad: line 8: cannot draw", 0), 0u) << error;
    // The pictures before the failing one stay written, which is why sheet.png can still be read
    // below.
    EXPECT_EQ(written, 2);

    GFileMem file;
    ASSERT_EQ(file.LoadWholeFile((folder + "/sheet.png").c_str(), 1 << 20), 0u);
    plat::Image sheet;
    ASSERT_TRUE(plat::DecodePng(file.GetMemBuffer(), file.GetMemSize(), &sheet, &error)) << error;
    EXPECT_EQ(sheet.At(0, 0), 0u);  // outside the box nothing is drawn
    // The 8 x 4 picture goes into a 4 x 2 box starting at column 1, so each texel stands for a 2 x
    // 2 block; this one covers columns 0 and 1 of the red half.
    EXPECT_EQ(sheet.At(1, 0), 0xFFFF0000u);
    EXPECT_EQ(sheet.At(4, 0), 0xFF0000FFu);
    // Each texel is the mean of the four it covers: two blue, two white.
    EXPECT_EQ(sheet.At(4, 1), 0xFF8080FFu);
}
