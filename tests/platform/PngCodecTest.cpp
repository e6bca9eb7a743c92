/*
 * Checks the PNG codec from three sides: stored pictures decode to known ARGB texels, an image
 * survives saving and loading, and damaged data is refused. The stored pictures are found through
 * the BRAMBLE_TEST_DATA environment variable, which has to be set; the other tests make their own
 * data in memory or in a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/PngCodec.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) {
    return std::string(std::getenv("BRAMBLE_TEST_DATA")) + "/platform/png/" + name;
}

// A file that cannot be opened gives an empty vector, which the caller checks before decoding.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DecodeCase {
    const char* file;
    int width;
    int height;
    // Texels are 0xAARRGGBB, row by row and not premultiplied: 0x000000FF is fully transparent and
    // still keeps its blue.
    std::vector<uint32_t> argb;
};

}  // namespace

TEST(PngCodec, ExpandsEveryColourTypeToArgb) {
    const DecodeCase cases[] = {
        {"palette_trns.png", 3, 1, {0xFFFF0000, 0x8000FF00, 0x000000FF}},
        {"grey8.png", 2, 1, {0xFF101010, 0xFFF0F0F0}},
        {"grey1.png", 8, 1, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}},
        {"grey_alpha.png", 1, 1, {0x80404040}},
        {"rgb16.png", 2, 1, {0xFF12569A, 0xFFFF0080}},
        {"rgb_trns.png", 2, 1, {0x00010203, 0xFF040506}},
        {"grey16_trns.png", 2, 1, {0x00010101, 0xFFFFFFFF}},
        {"rgba.png", 2, 2, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x280A141E}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto bytes = ReadBytes(Fixture(c.file));
        ASSERT_FALSE(bytes.empty());
        plat::Image image;
        std::string error;
        ASSERT_TRUE(plat::DecodePng(bytes.data(), bytes.size(), &image, &error)) << error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.argb, c.argb);
    }
}

TEST(PngCodec, SaveThenLoadKeepsEveryTexel) {
    plat::Image image(37, 5);
    // The product is cut to 32 bits, and the odd factor gives every texel a different value. All
    // four channels vary, alpha included, so swapped channels or shifted rows would show.
    for (size_t i = 0; i < image.argb.size(); ++i) image.argb[i] = uint32_t(i * 2654435761u);
    TempFolder dir;
    const std::string path = dir.Host("pic.png");
    std::string error;
    ASSERT_TRUE(plat::SavePngFile(path, image, &error)) << error;
    // Exactly one entry means that saving left no temporary file beside the picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    plat::Image back;
    ASSERT_TRUE(plat::LoadPngFile(path, &back, &error)) << error;
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.argb, image.argb);
}

TEST(PngCodec, RefusesTruncatedAndCorruptData) {
    plat::Image image(16, 16, 0xFF336699);
    std::vector<uint8_t> good;
    ASSERT_TRUE(plat::EncodePng(image, &good));
    std::vector<std::vector<uint8_t>> bad;
    // The cuts fall around the 8-byte signature, inside the header chunk, right after it at 33,
    // and in the data. The closing chunk takes 12 bytes, so dropping 13 also takes one from the
    // chunk before it.
    for (size_t cut : {size_t(0), size_t(7), size_t(8), size_t(20), size_t(33), good.size() / 2, good.size() - 13})
        bad.emplace_back(good.begin(), good.begin() + ptrdiff_t(cut));
    auto flipped = good;
    flipped[40] ^= 0x5A;  // inside the compressed data: CRC mismatch
    bad.push_back(flipped);
    auto huge = good;
    // Width is stored high byte first from offset 16, so 16 becomes 0x7F000010. The header's
    // checksum is not renewed, so either check may refuse it.
    huge[16] = 0x7F;  // width 0x7F0000xx
    bad.push_back(huge);
    for (const auto& data : bad) {
        plat::Image out;
        std::string error;
        EXPECT_FALSE(plat::DecodePng(data.data(), data.size(), &out, &error)) << data.size();
        EXPECT_FALSE(error.empty());
        // A refused decode must leave no half-filled image behind.
        EXPECT_TRUE(out.Empty());
    }
    plat::Image missing;
    // The error string is left out here, so a failed load has to work without one.
    EXPECT_FALSE(plat::LoadPngFile("/nonexistent/none.png", &missing));
}
