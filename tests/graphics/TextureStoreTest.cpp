// The texture store on a temporary data folder holding real PNG files and
// ".gax" pictures scrambled by the real scrambler.
#include <filesystem>
#include <fstream>
#include <vector>

#include "GraphicsFixture.h"
#include "app/TUSysMain.h"
#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "lib/TempDataFolder.h"
#include "platform/PngCodec.h"
#include "platform/TextCodec.h"
#include "platform/Win32Messages.h"
#include "platform/fake/RecordingMessageBox.h"

namespace fs = std::filesystem;

// Writes small pictures into a temporary CG folder and loads them by bare name through the shared
// store g_Textures. A picture travels from Png as encoded bytes, through WritePng or WriteGax to
// disk, and back through Load as a texture whose width tells which file was decoded. The other
// checks watch the store's slots, reference counts and cursor, and the message boxes the fake
// recorded. Tests that name slot 0 need the store to be empty when they start, and the CG folder
// has to exist before a file is written.
class TextureStore : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        fs::create_directories(data_.Host("CG"));  // found without regard to case
    }

    // The flat colour is the one the prefetch test reads back from a texel. EXPECT is used because
    // Google Test's ASSERT macros return without a value, which a function with a result can't do.
    static std::vector<uint8_t> Png(int w, int h) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(plat::EncodePng(plat::Image(w, h, 0xFF336699u), &bytes));
        return bytes;
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(data_.Host("CG/") + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void WritePng(const std::string& name, int w, int h) { WriteFile(name + ".png", Png(w, h)); }
    // Encodes the PNG in memory, scrambles it from one GFileMem into another and writes the
    // result; EncodeMem returns 0 for success. A failed ASSERT leaves this helper only, so the
    // test goes on without the file.
    void WriteGax(const std::string& name, int w, int h) {
        const auto png = Png(w, h);
        GFileMem plain, scrambled;
        plain.Alloc(uint32_t(png.size()));
        plain.WriteMem(png.data(), uint32_t(png.size()));
        GSecretFile secret;
        ASSERT_EQ(secret.EncodeMem(&plain, &scrambled), 0u);
        WriteFile(name + ".gax", std::vector<uint8_t>(scrambled.GetMemBuffer(),
                                                      scrambled.GetMemBuffer() + scrambled.GetMemSize()));
    }
    // The cast holds only while the installed message box is the recording fake. The list is
    // returned by reference, so a later call sees boxes shown in between.
    static std::vector<plat::RecordingMessageBox::Shown>& Boxes() {
        return static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown;
    }
    // Key 0 means no key: pictures loaded with it are shared by name, and different names stay
    // apart.
    static TUTexture* Load(const char* name, uint32_t key = 0, uint8_t showError = 0) {
        return g_Textures.LoadTexture(nullptr, name, key, showError);
    }

    TempDataFolder data_;
};

TEST_F(TextureStore, LoadsGaxBeforePngAndFallsBackWhenItDoesNotDecode) {
    WritePng("pPlain", 8, 4);
    WriteGax("pBoth", 16, 16);
    WritePng("pBoth", 2, 2);
    WriteFile("pBroken.gax", {1, 2, 3, 4, 5});
    WritePng("pBroken", 3, 3);
    struct Case {
        const char* name;
        int width;
    };
    // Each width belongs to one file: 16 is the scrambled pBoth, where its PNG would give 2, and 3
    // is the PNG behind the undecodable pBroken.gax.
    for (const Case& c : {Case{"pPlain", 8}, Case{"pBoth", 16}, Case{"pBroken", 3}}) {
        TUTexture* t = Load(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->Width(), c.width) << c.name;
    }
}

TEST_F(TextureStore, SharesByNameWithoutCaseAndByKey) {
    WritePng("pWall", 4, 4);
    TUTexture* a = Load("pWall");
    TUTexture* b = Load("PWALL");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Two loads gave one texture, so it takes two releases before the slot becomes free.
    EXPECT_EQ(g_Textures.RefCount(a), 2);
    g_Textures.ReleaseTexture(a);
    EXPECT_EQ(g_Textures.RefCount(a), 1);
    g_Textures.ReleaseTexture(b);
    EXPECT_EQ(g_Textures.RefCount(a), 0);
    EXPECT_TRUE(g_Textures.GetSlot(0).IsFree());

    // This file exists with another size, so getting the keyed texture back shows that the key was
    // matched before the name was looked at.
    WritePng("pOther", 2, 2);
    TUTexture* keyed = Load("pWall", 77);
    EXPECT_EQ(Load("pOther", 77), keyed);  // the key wins over the name
    EXPECT_EQ(g_Textures.RefCount(keyed), 2);
    g_Textures.ReleaseTexture(nullptr);
    plat::FakeTexture stranger(plat::Image(1, 1), plat::TextureUsage::Picture);
    g_Textures.ReleaseTexture(&stranger);  // not in the store: ignored
    EXPECT_EQ(g_Textures.RefCount(keyed), 2);
}

TEST_F(TextureStore, MissingPicturesUseNoSlotAndShowTheBoxOnlyWhenAsked) {
    // Remembered to show that a failed load neither moves the cursor nor fills the slot it points
    // at.
    const uint32_t cursor = g_Textures.GetCursor();
    EXPECT_EQ(Load("pNowhere"), nullptr);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(g_Textures.GetCursor(), cursor);
    EXPECT_TRUE(g_Textures.GetSlot(int(cursor)).IsFree());

    EXPECT_EQ(Load("pNowhere", 0, 1), nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Brambleway Ver 1.00.00");
    EXPECT_EQ(Boxes()[0].flags, plat::MB_ICONWARNING);
    // 画像ファイル「pNowhere」は存在しません。
    EXPECT_EQ(plat::Utf8FromCp932(Boxes()[0].text).rfind("\u753b\u50cf\u30d5\u30a1\u30a4\u30eb\u300cpNowhere\u300d"
                                                         "\u306f\u5b58\u5728\u3057\u307e\u305b\u3093\u3002\r\n\r\n", 0),
              0u);
    EXPECT_EQ(Load(""), nullptr);

    // A damaged picture is there: it could not be read.
    std::ofstream(data_.Host("CG/pBroken.gax")) << "not a picture";
    EXPECT_EQ(Load("pBroken", 0, 1), nullptr);
    ASSERT_EQ(Boxes().size(), 2u);
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(plat::Utf8FromCp932(Boxes()[1].text).rfind("画像ファイル「pBroken」を読み込めませんでした。", 0), 0u);
}

TEST_F(TextureStore, NamesFromDataStayInsideTheFolder) {
    fs::create_directories(data_.Host("CG/sub"));
    // This file and sub/pInner.png really exist, so ImageExists returning false means the name was
    // refused, not that nothing was found.
    std::ofstream(data_.Host("secret.png")) << "x";
    WritePng("sub/pInner", 2, 2);
    for (const char* name : {"..\\secret", "../secret", "sub\\pInner", "sub/pInner", "c:pInner", ".."}) {
        EXPECT_EQ(Load(name), nullptr) << name;
        EXPECT_FALSE(g_Textures.ImageExists(name)) << name;
    }
    // ソ ends in 0x5C, which is not a separator inside the character.
    WritePng("\u30bd", 2, 2);
    EXPECT_NE(Load("\x83\x5c"), nullptr);
}

TEST_F(TextureStore, ImageExistsTriesPngThenGax) {
    WritePng("pPng", 2, 2);
    WriteGax("pGax", 2, 2);
    EXPECT_TRUE(g_Textures.ImageExists("pPng"));
    EXPECT_TRUE(g_Textures.ImageExists("PGAX"));
    EXPECT_FALSE(g_Textures.ImageExists("pNone"));
    EXPECT_FALSE(g_Textures.ImageExists(""));
}

TEST_F(TextureStore, CursorPicturesNeverFreeATextureInUse) {
    for (int i = 1; i <= 3; ++i) WritePng("pAnimeCursor" + std::to_string(i), 32, 32);
    TUTexture* one = Load("pAnimeCursor1");
    TUTexture* two = Load("panimecursor2");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    g_Textures.ReleaseTexture(one);  // not counted: nothing happens
    // Reads through the pointer after the release, which works only if the store still owns the
    // texture. The next load must return the same object.
    EXPECT_EQ(one->Width(), 32);     // still alive while a layer shows it
    EXPECT_EQ(Load("pAnimeCursor1"), one);
    EXPECT_TRUE(g_Textures.GetSlot(0).IsFree());  // outside the shared slots
}

TEST_F(TextureStore, AFullStoreNeverOverwritesAndFontTexturesStartCleared) {
    TUTexture* first = g_Textures.CreateFontTexture(nullptr, 8, 8);
    ASSERT_NE(first, nullptr);
    plat::LockedRect pixels;
    ASSERT_TRUE(first->Lock(&pixels, true));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels.Row(y)[x], 0u);
    first->Unlock();

    // Starts at 1 because the first font texture already holds slot 0; after the loop all slots
    // are taken.
    for (int i = 1; i < TUTextureControl::kSlotCount; ++i) {
        ASSERT_NE(g_Textures.CreateFontTexture(nullptr, 1, 1), nullptr) << i;
    }
    TUTexture* last = g_Textures.GetSlot(999).texture.get();
    WritePng("pLate", 2, 2);
    EXPECT_EQ(Load("pLate"), nullptr);
    EXPECT_EQ(g_Textures.CreateFontTexture(nullptr, 1, 1), nullptr);
    // A picture that exists is not reported missing: the store is full.
    EXPECT_EQ(Load("pLate", 0, 1), nullptr);
    // Three requests were refused but two boxes appeared: the first load had not asked for one.
    ASSERT_EQ(Boxes().size(), 2u);
    for (const auto& box : Boxes()) {
        EXPECT_EQ(box.text, "LOC_OVER");
        EXPECT_EQ(box.caption, "SYSTEM");
    }
    // The last slot keeps its texture and its count, so a refused request did not fall back on
    // overwriting it.
    EXPECT_EQ(g_Textures.GetSlot(999).texture.get(), last);
    EXPECT_EQ(g_Textures.GetSlot(999).refCount, 1);

    // Frees one slot in the middle; the next load has to find it wherever the cursor stands.
    g_Textures.ReleaseTexture(g_Textures.GetSlot(500).texture.get());
    TUTexture* late = Load("pLate");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(g_Textures.GetSlot(500).texture.get(), late);
}

TEST_F(TextureStore, PrefetchedPicturesLoadAsTheyWouldWithout) {
    WriteGax("pBoth", 16, 16);
    WritePng("pBoth", 2, 2);
    WriteFile("pBroken.gax", {1, 2, 3, 4, 5});
    WritePng("pBroken", 3, 3);
    WritePng("pUnused", 4, 4);
    // Covers a repeated name, other case, a missing picture, one that is never loaded, a path out
    // of the folder and an empty name. None of them may change what the loads below return.
    for (const char* name : {"pBoth", "pBoth", "PBROKEN", "pMissing", "pUnused", "..\\CG\\pBoth", ""})
        g_Textures.PrefetchPicture(name);
    TUTexture* both = Load("pBoth");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->Width(), 16);
    plat::Image texels;
    ASSERT_TRUE(plat::ReadTexture(*both, &texels));
    EXPECT_EQ(texels.At(15, 15), 0xFF336699u);
    EXPECT_EQ(Load("pBoth"), both);  // shared, not loaded again
    TUTexture* broken = Load("pBroken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Width(), 3);
    EXPECT_EQ(Load("pMissing", 0, 1), nullptr);
    // The single box comes from the load; prefetching the missing picture showed none.
    EXPECT_EQ(Boxes().size(), 1u);
    // Refused even though the path leads back to an existing picture that was prefetched under its
    // bare name.
    EXPECT_EQ(Load("..\\CG\\pBoth"), nullptr);
    // pUnused is dropped with the store, never loaded.
}
