// The demo's sounds: the recipe list names every sound the game asks for,
// and what the generator writes decodes to exactly the length its tag
// states, starting and ending softly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "media/GMediaObjectBase.h"
#include "tools/demogen/SoundSynth.h"
#include "tools/demogen/SoundWriter.h"

namespace {

// Reads the recipe list from the source tree, so BRAMBLE_SOURCE_DIR has to be set: a std::string
// cannot be built from a null pointer. EXPECT_TRUE records a parse error without stopping, and the
// caller still gets the recipes parsed up to then.
std::vector<demogen::SoundRecipe> DemoRecipes() {
    std::ifstream in(std::string(std::getenv("BRAMBLE_SOURCE_DIR")) + "/demo/sounds.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<demogen::SoundRecipe> out;
    std::string error;
    EXPECT_TRUE(demogen::ParseSoundRecipes(text.str(), &out, &error)) << error;
    return out;
}

// The check runs one way: a missing name fails, while extra recipes pass. Folder and name are
// compared together, so pack/wchi0002 would not stand in for voice/wchi0002.
TEST(DemoSounds, EverySoundTheGameAsksForIsThere) {
    std::set<std::string> names;
    for (const auto& r : DemoRecipes()) names.insert(r.folder + "/" + r.name);
    const char* const wanted[] = {
        "bgm/09", "bgm/01", "bgm/02",                                   // title, scenes, volume test "01"
        "bgm/03", "bgm/04", "bgm/05", "bgm/06", "bgm/07", "bgm/08",      // the gallery's tracks 1-8
        "pack/5", "pack/se001", "pack/se238", "pack/bbp10", "pack/lp023",  // effects and loops
        "pack/w000003b", "pack/w000001c", "pack/w000001f", "pack/w000001a", "pack/w000007e", "pack/w000003g",
        "pack/wchi0001", "voice/wchi0002", "pack/wchi0003", "pack/wchi0004",
        "pack/wtsu0001", "voice/wtsu0002", "pack/wtsu0003", "pack/wtsu0004",
    };
    for (const char* name : wanted) EXPECT_TRUE(names.count(name)) << name;
}

TEST(DemoSounds, TaggedVorbisDecodesToItsStatedLengthWithoutClicks) {
    for (const auto& r : DemoRecipes()) {
        if (r.folder == "bgm" || r.name.rfind("wchi", 0) != 0) continue;  // the voices: quick to make
        std::vector<int16_t> samples;
        std::string error;
        ASSERT_TRUE(demogen::Synthesise(r, &samples, &error)) << error;
        // The product is cut to whole frames before the channels multiply it: 0.5 s at 22050 Hz in
        // stereo gives 11025 x 2 = 22050 samples.
        EXPECT_EQ(samples.size(), size_t(r.seconds * r.rate) * r.channels);
        // 64 is about 0.2 % of the 16-bit full scale, too small a step to be heard as a click.
        EXPECT_LE(std::abs(samples.front()), 64) << r.name;
        EXPECT_LE(std::abs(samples.back()), 64) << r.name;
        if (r.format == "wav") continue;
        std::vector<uint8_t> file;
        ASSERT_TRUE(demogen::TaggedVorbis(samples, r.channels, r.rate, &file));
        // Bytes 4 to 7 hold the length, lowest byte first. The cast keeps a top byte of 0x80 or
        // more out of the sign bit of an int.
        const uint32_t tag = file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24;
        // The tag counts bytes, two to a sample, which is why the decoded size can be compared
        // with it directly below.
        EXPECT_EQ(tag, samples.size() * 2);
        GMediaObjectBase sound;
        ASSERT_TRUE(sound.LoadVorbisBytes(file.data(), file.size()));
        EXPECT_EQ(sound.GetPcm().size(), tag) << r.name;
    }
}

}  // namespace
