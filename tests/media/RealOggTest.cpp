// Real Ogg Vorbis files made elsewhere (the freedesktop sound theme) decode
// through our packet-level decoder to what oggdec writes of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TempFolder.h"
#include "media/GMediaObjectBase.h"

namespace {

namespace fs = std::filesystem;

const char* const kThemeFolder = "/usr/share/sounds/freedesktop/stereo";

std::vector<int16_t> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// oggdec rounds f x 32768 to the nearest integer; our samples are f x 32767
// toward zero, so loud samples may lie two steps apart.
TEST(RealOgg, TheSoundThemeDecodesAsOggdecDecodesIt) {
    if (!fs::is_directory(kThemeFolder) || std::system("oggdec --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sound-theme-freedesktop and vorbis-tools are not installed";
    TempFolder tmp;
    int files = 0;
    for (const auto& item : fs::directory_iterator(kThemeFolder)) {
        if (item.path().extension() != ".oga") continue;
        const std::string raw = tmp.Host("out.raw");
        const std::string command = "oggdec -Q -R -o '" + raw + "' '" + item.path().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<int16_t> expected = ReadRaw(raw);

        GMediaObjectBase sound;
        ASSERT_TRUE(sound.LoadVorbis(item.path().string().c_str())) << item.path();
        const auto& pcm = sound.GetPcm();
        ASSERT_EQ(pcm.size(), expected.size() * 2) << item.path();
        int worst = 0;
        int64_t total = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            int ours = static_cast<int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
            int d = std::abs(ours - expected[i]);
            worst = std::max(worst, d);
            total += d;
            if (d > 1 && std::abs(expected[i]) < 16384) FAIL() << item.path() << " sample " << i;
        }
        EXPECT_LE(worst, 2) << item.path();
        EXPECT_LE(double(total) / std::max<size_t>(expected.size(), 1), 1.0) << item.path();
        ++files;
    }
    EXPECT_GT(files, 10);
}

}  // namespace
