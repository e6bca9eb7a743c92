/*
 * Checks a scrambled format made of a 4-byte tag, a 16-byte key and the data XORed with that key.
 * After 16 data bytes the key is mixed again, driven by the 15th plain byte of the group, so
 * decoding has to recover the plain bytes in order. The key is drawn from GRandom, which is why
 * tests that compare exact bytes seed it first. The same format is tested on raw buffers, on
 * memory files and in pieces.
 */
#include "foundation/GSecretFile.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "foundation/GRandom.h"
#include "TempFolder.h"

namespace {

// Scrambles with a new GSecret and checks that the reported size is the plain size plus the 20
// header bytes.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& plain) {
    GSecret s;
    std::vector<uint8_t> out(plain.size() + 20);
    uint32_t n = 0;
    // data() of an empty vector may be null, and Encode refuses a null source even for length 0.
    static const uint8_t none = 0;
    EXPECT_EQ(s.Encode(plain.empty() ? &none : plain.data(), static_cast<uint32_t>(plain.size()), out.data(),
                       static_cast<uint32_t>(out.size()), &n), 0u);
    EXPECT_EQ(n, out.size());
    return out;
}

// Needs at least 20 bytes of input, since the unsigned subtraction would wrap below that. The
// extra output byte keeps data() non-null when the input is a bare header; resize then cuts the
// result to the length Decode reported.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& scrambled, uint32_t* status) {
    GSecret s;
    std::vector<uint8_t> out(scrambled.size() - 20 + 1);
    uint32_t n = 0;
    *status = s.Decode(scrambled.data(), static_cast<uint32_t>(scrambled.size()), out.data(),
                       static_cast<uint32_t>(out.size()), &n);
    out.resize(n);
    return out;
}

}  // namespace

TEST(GSecret, RoundTripsEveryLengthAndEveryKeyVariant) {
    std::mt19937 rng(7);
    std::vector<uint8_t> data(4100);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    // Also make the driving byte of group g select variant g % 8 in order.
    std::vector<uint8_t> cycling(4100);
    // Index 14 is the 15th byte of a group. For i = 158 the group is 9, so the byte is 9 % 8 = 1
    // and selects variant 1.
    for (size_t i = 0; i < cycling.size(); ++i) cycling[i] = static_cast<uint8_t>(i % 16 == 14 ? (i / 16) % 8 : i * 31);
    for (const auto* source : {&data, &cycling}) {
        // Going through each length from 0 to 4100 covers groups that end at any offset, and the
        // eight variants repeat every 128 bytes.
        for (size_t n = 0; n <= source->size(); ++n) {
            std::vector<uint8_t> plain(source->begin(), source->begin() + n);
            auto scrambled = Encode(plain);
            ASSERT_EQ(scrambled.size(), n + 20);
            uint32_t status = 99;
            ASSERT_EQ(Decode(scrambled, &status), plain) << n;
            ASSERT_EQ(status, 0u);
        }
    }
}

TEST(GSecret, KeyChangesAfterSixteenBytesDrivenByTheFifteenthPlainByte) {
    // 17 bytes is the shortest text that reaches a second key.
    std::vector<uint8_t> plain(17);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(0x30 + i);
    auto out = Encode(plain);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 1}));
    uint8_t key[16];
    std::copy(out.begin() + 4, out.begin() + 20, key);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out[20 + i], plain[i] ^ key[i]) << i;
    GSecret::MixKey(key, plain[14]);
    // Output byte 36 is 20 header bytes plus 16 data bytes, the first one under the mixed key. The
    // driving byte was 0x30 + 14 = 0x3E, whose low three bits give variant 6.
    EXPECT_EQ(out[36], plain[16] ^ key[0]);
}

TEST(GSecret, EveryVariantChangesTheKey) {
    for (int v = 0; v < 8; ++v) {
        uint8_t key[16];
        for (int i = 0; i < 16; ++i) key[i] = static_cast<uint8_t>(i * 17 + 3);
        uint8_t before[16];
        std::copy(key, key + 16, before);
        // The variant sits in the low three bits; 0x40 sets a higher bit that must not disturb the
        // choice.
        GSecret::MixKey(key, static_cast<uint8_t>(0x40 | v));
        EXPECT_FALSE(std::equal(key, key + 16, before)) << v;
    }
}

TEST(GSecret, TheFormatIsFixed) {
    // Files written by earlier builds must stay readable: pin the bytes.
    GRandom::Seed(1);
    // 40 bytes make two full groups and a half one, so the pinned bytes cover two key changes.
    // Plain byte 0 is 0, so the first data byte equals the first key byte, 0x29.
    std::vector<uint8_t> plain(40);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7);
    auto out = Encode(plain);
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x00, 0x01, 0x29, 0x23, 0xBE, 0x84, 0xE1, 0x6C, 0xD6, 0xAE,
        0x52, 0x90, 0x49, 0xF1, 0xF1, 0xBB, 0xE9, 0xEB, 0x29, 0x24, 0xB0, 0x91,
        0xFD, 0x4F, 0xFC, 0x9F, 0x6A, 0xAF, 0x0F, 0xBC, 0xA5, 0xE0, 0x8B, 0x82,
        0x59, 0x54, 0xE8, 0x01, 0x6D, 0xFF, 0x25, 0x0F, 0xFA, 0x1F, 0xFF, 0x4C,
        0x35, 0x7F, 0x3B, 0x32, 0xC9, 0xC4, 0x78, 0x71, 0x1D, 0x6F, 0xB5, 0xBF,
    };
    EXPECT_EQ(out, expected);
}

TEST(GSecret, EncodingsDifferButDecodeAlike) {
    std::vector<uint8_t> plain(100, 0x42);
    auto a = Encode(plain);
    auto b = Encode(plain);
    // Each call draws a new key. It is stored in the header, so a separate GSecret can decode
    // both.
    EXPECT_NE(a, b);
    uint32_t status = 0;
    EXPECT_EQ(Decode(a, &status), plain);
    EXPECT_EQ(Decode(b, &status), plain);
}

TEST(GSecret, RefusesBadTagsShortBlocksAndSmallBuffers) {
    GSecret s;
    auto good = Encode(std::vector<uint8_t>(30, 1));
    auto bad = good;
    bad[3] = 0;
    std::vector<uint8_t> out(64);
    uint32_t n = 0;
    EXPECT_EQ(s.Decode(bad.data(), 50, out.data(), 64, &n), GFileStatus::kBadTag);
    EXPECT_EQ(s.Decode(bad.data(), 50, out.data(), 29, &n), GFileStatus::kOutputTooSmall);  // size first
    // The needed size, 50 - 20, is reported even though the call failed, so a caller can allocate
    // and retry.
    EXPECT_EQ(n, 30u);
    // 19 bytes cannot hold the header, and the size left over from the call before is reset to 0.
    EXPECT_EQ(s.Decode(good.data(), 19, out.data(), 64, &n), GFileStatus::kBadTag);
    EXPECT_EQ(n, 0u);
    // A bare header decodes to nothing, so an output capacity of 0 is enough.
    EXPECT_EQ(s.Decode(good.data(), 20, out.data(), 0, &n), 0u);
    EXPECT_EQ(s.Encode(good.data(), 30, out.data(), 49, &n), GFileStatus::kOutputTooSmall);
    EXPECT_EQ(n, 50u);
    EXPECT_EQ(s.Encode(nullptr, 0, out.data(), 64, &n), GFileStatus::kNullArgument);
    EXPECT_EQ(s.Decode(good.data(), 50, nullptr, 64, &n), GFileStatus::kNullArgument);
    EXPECT_EQ(s.Decode(good.data(), 50, out.data(), 64, nullptr), GFileStatus::kNullArgument);
    // Adding 20 would overflow 32 bits, so the size sticks at the maximum instead of wrapping to a
    // small number. DecodedSize likewise stops at 0.
    EXPECT_EQ(s.EncodedSize(0xFFFFFFF0u), 0xFFFFFFFFu);
    EXPECT_EQ(s.DecodedSize(5), 0u);
}

TEST(GSecretFile, FileRoundTripAndHostileFiles) {
    TempFolder tmp;
    GSecretFile secret;
    GFileMem record;
    record.Alloc(1000);
    for (uint32_t i = 0; i < 1000; ++i) record.GetMemBuffer()[i] = static_cast<uint8_t>(i);
    GFileMem scrambled;
    ASSERT_EQ(secret.EncodeMem(&record, &scrambled), 0u);
    EXPECT_EQ(scrambled.GetCursor(), 1020u);
    ASSERT_EQ(scrambled.SaveToFileAtomic(tmp.Engine("brw_system.dat").c_str(), 0), 0u);

    GFileMem loaded, plain;
    ASSERT_EQ(loaded.LoadFromFile(tmp.Engine("brw_system.dat").c_str(), 0), 0u);
    ASSERT_EQ(secret.DecodeMem(&loaded, &plain), 0u);
    EXPECT_EQ(plain.GetCursor(), 1000u);
    ASSERT_EQ(plain.GetMemSize(), 1000u);
    EXPECT_TRUE(std::equal(plain.GetMemBuffer(), plain.GetMemBuffer() + 1000, record.GetMemBuffer()));

    // Truncated below the header, or with a wrong tag: refused, nothing kept.
    for (uint32_t size : {0u, 1u, 19u}) {
        GFileMem shortFile;
        shortFile.Alloc(size);
        // On the first pass plain still holds the 1000 decoded bytes, so the null buffer shows
        // that a failure also drops old contents.
        EXPECT_EQ(secret.DecodeMem(&shortFile, &plain), GFileStatus::kBadTag) << size;
        EXPECT_EQ(plain.GetMemBuffer(), nullptr);
    }
    loaded.GetMemBuffer()[0] = 0x01;
    EXPECT_EQ(secret.DecodeMem(&loaded, &plain), GFileStatus::kBadTag);
    EXPECT_EQ(plain.GetMemSize(), 0u);

    // A source that was never allocated counts as zero bytes and yields just the 20-byte header.
    GFileMem empty, header;
    ASSERT_EQ(secret.EncodeMem(&empty, &header), 0u);
    EXPECT_EQ(header.GetMemSize(), 20u);
    EXPECT_EQ(secret.DecodeMem(&header, &plain), 0u);
    EXPECT_EQ(plain.GetMemSize(), 0u);
    // Using one object as source and target is refused with the same status as a null pointer.
    EXPECT_EQ(secret.EncodeMem(&record, &record), GFileStatus::kNullArgument);
    EXPECT_EQ(secret.DecodeMem(nullptr, &plain), GFileStatus::kNullArgument);
}

TEST(GSecret, EncodingInPiecesEqualsEncodingWhole) {
    std::vector<uint8_t> data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
    GSecret secret;
    GRandom::Seed(5);
    std::vector<uint8_t> whole(data.size() + GSecret::kHeaderSize);
    uint32_t size = 0;
    ASSERT_EQ(secret.Encode(data.data(), 1000, whole.data(), static_cast<uint32_t>(whole.size()), &size), 0u);
    // Seeding again makes BeginEncode draw the same key as the whole encoding did.
    GRandom::Seed(5);
    std::vector<uint8_t> pieces(whole.size());
    uint8_t key[GSecret::kKeySize];
    secret.BeginEncode(pieces.data(), key);
    // Pieces of 16, 480 and the odd rest.
    uint32_t at = 0;
    // ContinueEncode is handed the key but no position within a group. The pieces before the last
    // are therefore multiples of 16; 504 = 31 * 16 + 8 may end mid-group because nothing follows.
    for (uint32_t n : {16u, 480u, 504u}) {
        GSecret::ContinueEncode(data.data() + at, pieces.data() + GSecret::kHeaderSize + at, n, key);
        at += n;
    }
    EXPECT_EQ(pieces, whole);
}
