// Sound data: WAVE files walked by their chunk sizes and checked against
// the file, Ogg Vorbis decoded at packet level, the "KZT" tag, the pack.
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "foundation/GFileMem.h"
#include "media/GMediaObject.h"
#include "media/SoundFormat.h"
#include "platform/VorbisDecoder.h"

using namespace mediatest;

namespace {

// Feeds hand-built WAVE and Ogg Vorbis bytes to the sound loaders and checks whether they load and
// how many bytes of PCM they keep. The WAVE tests vary one chunk or field at a time around a valid
// mono file. The Vorbis tests encode a chord, then compare the decoded size with the granule
// position, the tag or an undamaged decode. The last test saves a pack and loads one name with and
// without it, using different lengths to tell the sources apart.
struct WaveCase {
    const char* what;
    std::string bytes;
    bool loads;
    size_t pcmBytes;
};

TEST(SoundData, WaveFilesAreWalkedByTheirChunkSizes) {
    // Every case that loads has this format, mono 16-bit, so a frame is 2 bytes and the three
    // samples of the data chunk make 6 bytes.
    const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 22050, 16));
    const std::string data = Chunk("data", Samples16({1, 2, 3}));
    std::string truncated = Riff(fmt + Chunk("data", Samples16({1, 2, 3, 4})));
    truncated.resize(truncated.size() - 3);  // the size says 8 bytes, 5 are there
    // The chunk between fmt and data shows that the walk goes by sizes, not fixed offsets. "JUNK"
    // says 3 bytes but takes 4 with its pad; a walk that ignored the pad would look for the next
    // id one byte early. The truncated file has 5 data bytes left, of which two whole frames, 4
    // bytes, are kept. "fmt past the end" cuts a 36-byte file to 30, leaving 10 of the 16 format
    // bytes. A refused file must leave no PCM behind.
    const WaveCase cases[] = {
        {"plain", Riff(fmt + data), true, 6},
        {"a chunk of 4 bytes between", Riff(fmt + Chunk("LIST", "abcd") + data), true, 6},
        {"an odd chunk with its pad byte", Riff(fmt + Chunk("JUNK", "abc") + data), true, 6},
        {"a fmt chunk longer than 16", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16) + "xx") + data), true, 6},
        {"chunks after data are no sound", Riff(fmt + data + Chunk("LIST", std::string(64, 'n'))), true, 6},
        {"no data chunk: an empty sound", Riff(fmt), true, 0},
        {"data past the end keeps whole frames", truncated, true, 4},
        {"not PCM", Riff(Chunk("fmt ", FmtBody(3, 1, 22050, 16)) + data), false, 0},
        {"24 bits", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 24)) + data), false, 0},
        {"six channels", Riff(Chunk("fmt ", FmtBody(1, 6, 22050, 16)) + data), false, 0},
        {"zero rate", Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + data), false, 0},
        {"data before fmt", Riff(data + fmt), false, 0},
        {"fmt of 8 bytes", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16).substr(0, 8)) + data), false, 0},
        {"fmt past the end", Riff(fmt).substr(0, 30), false, 0},
        {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), false, 0},
    };
    for (const auto& c : cases) {
        GMediaObjectBase sound;
        auto bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(sound.LoadWaveBytes(bytes, c.bytes.size()), c.loads) << c.what;
        EXPECT_EQ(sound.GetPcm().size(), c.pcmBytes) << c.what;
    }
}

TEST(SoundData, ZeroByteRateIsRefused) {
    std::string body = FmtBody(1, 2, 44100, 16);
    // Bytes 8 to 11 of the format body are the byte rate, here 44100 * 4 = 176400 before it is
    // cleared. The other fields stay valid, so the refusal can come from this one alone.
    body[8] = body[9] = body[10] = body[11] = 0;
    const std::string file = Riff(Chunk("fmt ", body) + Chunk("data", "abcd"));
    GMediaObjectBase sound;
    EXPECT_FALSE(sound.LoadWaveBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
}

TEST(SoundData, VorbisSamplesAreScaledTowardZeroAndClamped) {
    // The scale is 32767 and the fraction is dropped: 0.99999 gives 32766.67, kept as 32766, and
    // -0.5 gives -16383.5, kept as -16383. -1.0 therefore maps to -32767, and -32768 is reached by
    // clamping alone.
    const std::pair<float, int16_t> cases[] = {
        {0.0f, 0}, {1.5f, 32767}, {-1.5f, -32768}, {0.99999f, 32766}, {-0.5f, -16383}, {1.0f, 32767}, {-1.0f, -32767},
    };
    for (auto [f, pcm] : cases) EXPECT_EQ(plat::VorbisSampleToPcm(f), pcm) << f;
}

class VorbisData : public MediaTest {};

// The decoded length is the stream's last granule position in frames.
TEST_F(VorbisData, DecodedLengthIsTheLastGranuleTimesTheFrameSize) {
    for (int channels : {1, 2}) {
        // Vorbis decodes in blocks whose sizes are powers of two, so none of these lengths falls
        // on a block end, and the surplus of the last block must be trimmed by the granule
        // position. For example, 12345 stereo frames give 12345 * 2 * 2 = 49380 bytes.
        for (uint32_t frames : {44100u, 12345u, 1u}) {
            const std::string ogg = Ogg(Chord(44100, frames, channels), channels, 44100);
            const auto* bytes = reinterpret_cast<const uint8_t*>(ogg.data());
            GMediaObjectBase sound;
            ASSERT_TRUE(sound.LoadVorbisBytes(bytes, ogg.size()));
            const int64_t granule = media::LastGranule(bytes, ogg.size());
            EXPECT_EQ(granule, frames);
            EXPECT_EQ(sound.GetPcm().size(), size_t(granule) * channels * 2) << channels << " " << frames;
            EXPECT_EQ(sound.GetFormat().samplesPerSec, 44100u);
            EXPECT_EQ(sound.GetFormat().channels, channels);
        }
    }
}

TEST_F(VorbisData, TheTagBoundsWhatIsKept) {
    const std::string ogg = Ogg(Chord(22050, 22050, 1), 1, 22050);
    const uint32_t exact = 22050 * 2;
    // The tag's number is an upper bound in bytes: 1000 cuts the sound short, while 48100 for a
    // sound of 44100 bytes adds no padding.
    const std::pair<uint32_t, size_t> cases[] = {{exact, exact}, {1000, 1000}, {exact + 4000, exact}};
    for (auto [tag, kept] : cases) {
        const std::string file = Tagged(ogg, tag);
        GMediaObjectBase sound;
        ASSERT_TRUE(sound.LoadVorbisBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size())) << tag;
        EXPECT_EQ(sound.GetPcm().size(), kept) << tag;
    }
    GMediaObjectBase plain;
    ASSERT_TRUE(plain.LoadVorbisBytes(reinterpret_cast<const uint8_t*>(ogg.data()), ogg.size()));
    const std::string tagged = Tagged(ogg, exact);
    GMediaObjectBase viaTag;
    ASSERT_TRUE(viaTag.LoadVorbisBytes(reinterpret_cast<const uint8_t*>(tagged.data()), tagged.size()));
    // The tag takes 8 bytes before the Ogg data; skipping them must leave the decoded samples
    // unchanged.
    EXPECT_EQ(plain.GetPcm(), viaTag.GetPcm());
}

TEST_F(VorbisData, DamagedDataLoadsWhatCanBeDecodedOrNothing) {
    const std::string ogg = Ogg(Chord(44100, 5 * 44100, 2), 2, 44100);
    GMediaObjectBase whole;
    ASSERT_TRUE(whole.LoadVorbisBytes(reinterpret_cast<const uint8_t*>(ogg.data()), ogg.size()));

    // Unlike the tag 4000 bytes too large in the test above, which is tolerated, a size near 4 GB
    // makes the load fail.
    const std::string absurd = Tagged(ogg, 0xFFFFFFF0u);
    std::string flipped = ogg;
    flipped[ogg.size() * 3 / 4] ^= 0x55;  // a page whose checksum fails
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"a tag beyond any sound", absurd, false},
        {"cut in the middle", ogg.substr(0, ogg.size() * 3 / 4), true},
        {"a damaged page", flipped, true},
        {"only the first page", ogg.substr(0, 100), false},
        {"no Ogg at all", "KZT\0\0\0\0\0nothing", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        GMediaObjectBase sound;
        EXPECT_EQ(sound.LoadVorbisBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.loads)
            << c.what;
        // Strictly less, so a load that succeeds on damaged data must still have lost some of the
        // sound; a failed load has to stay below the full size too.
        EXPECT_LT(sound.GetPcm().size(), whole.GetPcm().size()) << c.what;
    }
}

// A name the pack holds is read from the pack even beside a loose file.
TEST_F(VorbisData, ThePackEntryComesFirst) {
    // Four samples here against two in the pack: 8 bytes of PCM mean the loose file, 4 the pack.
    // The content is WAVE despite the name's ending, and both loads accept it.
    const std::string loose = Write("beep.eog", Wave16(1, 22050, {7, 7, 7, 7}));
    GFileMem entry;
    const std::string packed = Wave16(1, 22050, {1, 2});
    entry.Alloc(static_cast<uint32_t>(packed.size()));
    std::memcpy(entry.GetMemBuffer(), packed.data(), packed.size());
    GFilePack builder;
    builder.BeginBuild(1);
    // The entry is stored under the loose file's full path, the same string Load is given later,
    // so that both sources answer to one name.
    builder.AddMemory(loose.c_str(), &entry);
    const std::string packPath = folder_.Engine("brw_wave.pck");
    ASSERT_EQ(builder.SaveAll(packPath.c_str()), 0u);

    GFilePack pack;
    ASSERT_EQ(pack.Open(packPath.c_str()), 0u);
    GMediaObject sound;
    // Setup has to precede Load, as it gives the object its pack; the object below skips it and
    // reads the loose file.
    sound.Setup(&pack, &packPath, 0, 0);
    sound.Load(loose.c_str(), 1);
    EXPECT_EQ(sound.GetPcm().size(), 4u);

    GMediaObject alone;
    alone.Load(loose.c_str(), 1);
    EXPECT_EQ(alone.GetPcm().size(), 8u);
}

}  // namespace
