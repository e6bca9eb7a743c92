// The CPU-made mipmap levels: sizes, area weights on odd sides, straight
// channels.
#include <gtest/gtest.h>

#include "platform/gl/MipLevels.h"

namespace {

plat::Image Row(std::initializer_list<uint32_t> texels) {
    plat::Image image(int(texels.size()), 1);
    std::copy(texels.begin(), texels.end(), image.argb.begin());
    return image;
}

}  // namespace

TEST(MipLevels, EachSideHalvesRoundedDownToOne) {
    const struct {
        int width, height, nextWidth, nextHeight;
    } cases[] = {{1024, 768, 512, 384}, {61, 37, 30, 18}, {1, 9, 1, 4}, {3, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}};
    for (const auto& c : cases) {
        const plat::Image next = plat::gl::NextMipLevel(plat::Image(c.width, c.height));
        EXPECT_EQ(next.width, c.nextWidth) << c.width << "x" << c.height;
        EXPECT_EQ(next.height, c.nextHeight) << c.width << "x" << c.height;
        EXPECT_EQ(next.argb.size(), size_t(c.nextWidth) * size_t(c.nextHeight));
    }
}

TEST(MipLevels, TexelsAreRoundedAreaAveragesOfEachChannel) {
    // 2x2 block: alpha (0+1+2+3)/4 rounds to 2, red 3*255/4 to 191, green
    // and blue 2*255/4 up to 128; alpha weighs nothing (not premultiplied).
    plat::Image block(2, 2);
    block.argb = {0x00FF0000, 0x01FF00FF, 0x02FFFF00, 0x0300FFFF};
    EXPECT_EQ(plat::gl::NextMipLevel(block).argb[0], 0x02BF8080u);
    // An odd side of three covers all three with equal weight.
    EXPECT_EQ(plat::gl::NextMipLevel(Row({0xFF000000, 0xFF000090, 0xFF000000})).argb[0], 0xFF000030u);
    // Five into two: weights 2, 2, 1 and 1, 2, 2 (of 5).
    const plat::Image five = plat::gl::NextMipLevel(Row({0xFF0000FA, 0, 0, 0, 0xFF00FA00}));
    EXPECT_EQ(five.argb[0], 0x66000064u);
    EXPECT_EQ(five.argb[1], 0x66006400u);
}

TEST(MipLevels, AnEvenColourStaysEvenDownToOneTexel) {
    // Weights that do not sum to the whole would show here on odd sides.
    plat::Image level(61, 37, 0x80C04020);
    while (level.width > 1 || level.height > 1) {
        level = plat::gl::NextMipLevel(level);
        for (uint32_t texel : level.argb) ASSERT_EQ(texel, 0x80C04020u) << level.width << "x" << level.height;
    }
}
