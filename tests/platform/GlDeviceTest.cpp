// The real device on the offscreen driver (Mesa llvmpipe), checked through
// back-buffer read-back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"
#include "platform/gl/GlTexture.h"
#include "TempFolder.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// A quad as the layer table builds it: -0.5 offset, TL, TR, BR, BL.
void DrawRect(plat::GraphicsDevice& d, plat::Texture* t, float x, float y, float w, float h,
              uint32_t diffuse = kOpaqueWhite, float u1 = 1, float v1 = 1) {
    const float l = x - 0.5f, r = x - 0.5f + w, top = y - 0.5f, b = y - 0.5f + h;
    plat::Vertex v[4] = {{l, top, 0, 1, diffuse, 0, 0},
                         {r, top, 0, 1, diffuse, u1, 0},
                         {r, b, 0, 1, diffuse, u1, v1},
                         {l, b, 0, 1, diffuse, 0, v1}};
    d.DrawQuad(v, t);
}

class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::UseReal();
        device_ = &plat::Graphics();
        std::string error;
        ASSERT_TRUE(device_->Create({1024, 768, false, false}, &error)) << error;
    }
    void TearDown() override { device_->Release(); }

    void Begin() {
        device_->BeginScene();
        device_->Clear(plat::kClearColour | plat::kClearDepth | plat::kClearStencil, 0xFF000000, 1, 0);
    }
    void End() {
        device_->EndScene();
        device_->Present();
    }
    plat::Image BackBuffer() {
        plat::LockedRect rect;
        int w = 0, h = 0;
        plat::Image out;
        if (!device_->LockBackBuffer(&rect, &w, &h)) return out;
        out = plat::Image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.At(x, y) = rect.Row(y)[x];
        device_->UnlockBackBuffer();
        return out;
    }
    static plat::Image Pattern(int w, int h, uint32_t alpha = 0xFF) {
        plat::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.At(x, y) = alpha << 24 | uint32_t(x * 7 + y * 3) % 256 << 16 | uint32_t(x * 13) % 256 << 8 |
                                 uint32_t(y * 11 + 5) % 256;
        return image;
    }

    plat::GraphicsDevice* device_ = nullptr;
};

plat::gl::TextureData& DataOf(plat::Texture& texture) {
    return *dynamic_cast<plat::gl::GlTexture&>(texture).Data();
}

int ChannelOf(uint32_t argb, int shift) { return int(argb >> shift & 0xFF); }

void ExpectNear(uint32_t actual, uint32_t expected, const char* what) {
    for (int shift : {0, 8, 16, 24})
        EXPECT_NEAR(ChannelOf(actual, shift), ChannelOf(expected, shift), 1)
            << what << std::hex << " got " << actual << " want " << expected;
}

}  // namespace

TEST_F(GlDeviceTest, PictureDrawnOneToOneIsTexelExactAndReadBackIsTopDown) {
    const plat::Image picture = Pattern(61, 37);  // not a power of two
    auto texture = device_->CreateTexture(picture);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 61);
    EXPECT_EQ(texture->Height(), 37);
    Begin();
    DrawRect(*device_, texture.get(), 100, 50, 61, 37);
    End();
    const plat::Image back = BackBuffer();
    ASSERT_EQ(back.width, 1024);
    ASSERT_EQ(back.height, 768);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            ASSERT_EQ(back.At(100 + x, 50 + y), picture.At(x, y)) << x << "," << y;
    EXPECT_EQ(back.At(99, 50), 0xFF000000u);
    EXPECT_EQ(back.At(161, 86), 0xFF000000u);
    EXPECT_EQ(back.At(100, 87), 0xFF000000u);
}

TEST_F(GlDeviceTest, PicturesDrawnSmallerShowTheirAveragedLevels) {
    // One white column in four: a quarter-size draw averages each 4x4 block
    // to a quarter grey, where sampling level 0 alone would hit the black
    // columns between the white ones.
    plat::Image stripes(64, 64, 0xFF000000);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; x += 4) stripes.At(x, y) = 0xFFFFFFFF;
    auto texture = device_->CreateTexture(stripes);
    ASSERT_TRUE(texture);
    Begin();
    DrawRect(*device_, texture.get(), 200, 100, 16, 16);
    End();
    const plat::Image back = BackBuffer();
    for (int y = 101; y < 115; y += 3)
        for (int x = 201; x < 215; x += 3) ExpectNear(back.At(x, y), 0xFF404040, "quarter-size stripes");
}

TEST_F(GlDeviceTest, DiffuseModulatesAndAlphaBlendsOverAnotherLayerAtTheSameDepth) {
    struct Case {
        uint32_t under;    // null-texture layer: opaque white times this diffuse
        uint32_t texel;
        uint32_t diffuse;
        uint32_t expected;  // alpha of the back buffer always reads 255
    };
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, 0xFF804020, 0xFF804020},  // modulation
        {0xFF0000FF, 0x80FF0000, 0xFFFFFFFF, 0xFF80007F},  // texel alpha blends
        {0xFF00FF00, 0xFFFFFFFF, 0x40FFFFFF, 0xFF40FF40},  // diffuse alpha blends
        {0xFF202020, 0x80808080, 0x80FFFFFF, 0xFF383838},  // both alphas multiply
        {0xFF336699, 0x00FFFFFF, 0xFFFFFFFF, 0xFF336699},  // alpha 0 draws nothing
    };
    for (const Case& c : cases) {
        auto texture = device_->CreateTexture(plat::Image(4, 4, c.texel));
        Begin();
        DrawRect(*device_, nullptr, 0, 0, 64, 64, c.under);
        DrawRect(*device_, texture.get(), 0, 0, 64, 64, c.diffuse);
        End();
        const plat::Image back = BackBuffer();
        ExpectNear(back.At(32, 32), c.expected, "blend");
        EXPECT_EQ(back.At(32, 32) >> 24, 0xFFu);
    }
}

TEST_F(GlDeviceTest, StencilWritersCutReaderLayersExceptWhereTexelsAreTransparent) {
    plat::Image writer(64, 64, 0xFFFF0000);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) writer.At(x, y) = 0x00FF0000;  // right half alpha 0
    auto writerTexture = device_->CreateTexture(writer);
    auto drawFrame = [&](bool withWriter) {
        Begin();
        DrawRect(*device_, nullptr, 0, 0, 1024, 768, 0xFF0000FF);
        if (withWriter) {
            device_->SetStencilMode(plat::StencilMode::WriteOne);
            DrawRect(*device_, writerTexture.get(), 0, 0, 64, 64);
        }
        device_->SetStencilMode(plat::StencilMode::WhereZero);
        DrawRect(*device_, nullptr, 0, 0, 128, 128, 0xFF00FF00);
        device_->SetStencilMode(plat::StencilMode::Off);
        End();
    };
    drawFrame(true);
    plat::Image back = BackBuffer();
    EXPECT_EQ(back.At(10, 10), 0xFFFF0000u);   // writer drawn, reader cut
    EXPECT_EQ(back.At(40, 10), 0xFF00FF00u);   // transparent writer texels wrote no stencil
    EXPECT_EQ(back.At(100, 100), 0xFF00FF00u);
    EXPECT_EQ(back.At(500, 500), 0xFF0000FFu);
    drawFrame(false);  // the stencil is cleared with every frame
    back = BackBuffer();
    EXPECT_EQ(back.At(10, 10), 0xFF00FF00u);
}

TEST_F(GlDeviceTest, WrapRepeatsAPictureDownATallQuad) {
    const plat::Image picture = Pattern(128, 128);
    auto texture = device_->CreateTexture(picture);
    Begin();
    DrawRect(*device_, texture.get(), 0, 0, 128, 768, kOpaqueWhite, 1, 6);
    End();
    const plat::Image back = BackBuffer();
    for (int k = 0; k < 6; ++k)
        for (int y : {1, 64, 126})
            for (int x : {1, 77, 126}) EXPECT_EQ(back.At(x, k * 128 + y), picture.At(x, y)) << k << " " << y;
}

TEST_F(GlDeviceTest, WideBackBufferDrawsWhereTheVerticesSay) {
    ASSERT_TRUE(device_->Reset({1280, 768, false, false}));
    EXPECT_EQ(device_->Params().width, 1280);
    Begin();
    DrawRect(*device_, nullptr, 0, 0, 10, 10, 0xFFFFFFFF);
    DrawRect(*device_, nullptr, 1270, 758, 10, 10, 0xFF00FF00);
    End();
    const plat::Image back = BackBuffer();
    ASSERT_EQ(back.width, 1280);
    EXPECT_EQ(back.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(back.At(10, 0), 0xFF000000u);
    EXPECT_EQ(back.At(1279, 767), 0xFF00FF00u);
}

TEST_F(GlDeviceTest, LockedWritesReachTheScreenAndPicturesSaveAsTheyLoaded) {
    auto blank = device_->CreateTexture(8, 8);
    plat::LockedRect rect;
    ASSERT_TRUE(blank->Lock(&rect, false));
    EXPECT_EQ(rect.Row(7)[7], 0u);  // created cleared
    EXPECT_FALSE(blank->Lock(&rect, true));  // one lock at a time
    rect.Row(2)[3] = 0xFF123456;
    blank->Unlock();
    Begin();
    DrawRect(*device_, blank.get(), 0, 0, 8, 8);
    End();
    EXPECT_EQ(BackBuffer().At(3, 2), 0xFF123456u);

    // A picture loses its CPU copy once drawn: saving reads it back.
    const plat::Image picture = Pattern(30, 20, 0x80);
    std::vector<uint8_t> png;
    ASSERT_TRUE(plat::EncodePng(picture, &png));
    auto loaded = device_->LoadTextureFromMemory(png.data(), png.size());
    ASSERT_TRUE(loaded);
    Begin();
    DrawRect(*device_, loaded.get(), 0, 0, 30, 20);
    End();
    TempFolder dir;
    const std::string path = dir.Host("save.png");
    ASSERT_TRUE(device_->SaveTexture(*loaded, path));
    plat::Image saved;
    ASSERT_TRUE(plat::LoadPngFile(path, &saved));
    EXPECT_EQ(saved.argb, picture.argb);

    std::string error;
    EXPECT_FALSE(device_->LoadTextureFromMemory(png.data(), png.size() / 2, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(GlDeviceTest, RenderTargetsAndStretchedCopiesShowOnScreen) {
    auto target = device_->CreateTexture(32, 32, plat::TextureUsage::RenderTarget);
    ASSERT_TRUE(target);
    auto picture = device_->CreateTexture(plat::Image(4, 4));
    EXPECT_FALSE(device_->SetRenderTarget(picture.get()));  // not a render target

    // A 2x2 frame stretched over an 8x8 texture, no filtering.
    const uint32_t frame[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    auto movie = device_->CreateTexture(8, 8);
    ASSERT_TRUE(plat::StretchCopy(frame, 2, 2, 8, *movie));

    Begin();
    ASSERT_TRUE(device_->SetRenderTarget(target.get()));
    device_->Clear(plat::kClearColour, 0xFF102030, 1, 0);
    DrawRect(*device_, nullptr, 0, 0, 16, 32, 0xFFFFFF00);
    ASSERT_TRUE(device_->SetRenderTarget(nullptr));
    DrawRect(*device_, target.get(), 200, 100, 32, 32);
    DrawRect(*device_, movie.get(), 300, 100, 8, 8);
    End();
    const plat::Image back = BackBuffer();
    EXPECT_EQ(back.At(205, 110), 0xFFFFFF00u);
    EXPECT_EQ(back.At(225, 110), 0xFF102030u);
    EXPECT_EQ(back.At(300, 100), 0xFFFF0000u);
    EXPECT_EQ(back.At(307, 103), 0xFF00FF00u);
    EXPECT_EQ(back.At(303, 107), 0xFF0000FFu);
    EXPECT_EQ(back.At(307, 107), 0xFFFFFFFFu);
    plat::Image readBack;
    ASSERT_TRUE(plat::ReadTexture(*target, &readBack));  // drawn into on the GPU
    EXPECT_EQ(readBack.At(3, 3), 0xFFFFFF00u);
    EXPECT_EQ(readBack.At(20, 3), 0xFF102030u);
}

TEST_F(GlDeviceTest, AStaticSceneIsComposedAndShownOnce) {
    std::vector<std::unique_ptr<plat::Texture>> layers;
    for (int i = 0; i < 20; ++i) layers.push_back(device_->CreateTexture(Pattern(64, 64, 0x80)));
    auto frame = [&] {
        Begin();
        for (int i = 0; i < 20; ++i) DrawRect(*device_, layers[size_t(i)].get(), float(i * 40), float(i * 30), 64, 64);
        End();
    };
    frame();
    const plat::Image first = BackBuffer();
    const plat::DeviceStats before = device_->Stats();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(device_->Stats().scenesComposed, before.scenesComposed);
    EXPECT_EQ(device_->Stats().presentsShown, before.presentsShown);
    EXPECT_EQ(BackBuffer().argb, first.argb);

    // A texture written since counts as a change.
    plat::LockedRect rect;
    ASSERT_TRUE(layers[19]->Lock(&rect, false));
    rect.Row(0)[0] = 0xFFFFFFFF;
    layers[19]->Unlock();
    frame();
    EXPECT_EQ(device_->Stats().scenesComposed, before.scenesComposed + 1);
    EXPECT_EQ(device_->Stats().presentsShown, before.presentsShown + 1);
    const plat::Image written = BackBuffer();
    EXPECT_EQ(written.At(760, 570), 0xFFFFFFFFu);

    // A clear between scenes changes the back buffer: the same scene is drawn again.
    device_->Clear(plat::kClearColour, 0xFFFF0000, 1, 0);
    EXPECT_EQ(BackBuffer().At(5, 5), 0xFFFF0000u);
    frame();
    EXPECT_EQ(BackBuffer().argb, written.argb);
}

TEST_F(GlDeviceTest, BlankTexturesTakeWritesFromAnotherThread) {
    // As the movie presenter copies frames on its own thread.
    auto movie = device_->CreateTexture(16, 16);
    auto picture = device_->CreateTexture(Pattern(16, 16));
    Begin();
    DrawRect(*device_, movie.get(), 0, 0, 16, 16);
    DrawRect(*device_, picture.get(), 16, 0, 16, 16);
    End();
    bool copied = false, pictureLocked = true;
    std::thread worker([&] {
        const uint32_t frame[1] = {0xFF00FFFF};
        copied = plat::StretchCopy(frame, 1, 1, 4, *movie);
        plat::LockedRect rect;
        // The picture's texels now live on the GPU only: no lock off the main thread.
        pictureLocked = picture->Lock(&rect, true);
        if (pictureLocked) picture->Unlock();
    });
    worker.join();
    EXPECT_TRUE(copied);
    EXPECT_FALSE(pictureLocked);
    Begin();
    DrawRect(*device_, movie.get(), 0, 0, 16, 16);
    DrawRect(*device_, picture.get(), 16, 0, 16, 16);
    End();
    const plat::Image back = BackBuffer();
    EXPECT_EQ(back.At(8, 8), 0xFF00FFFFu);
    EXPECT_EQ(back.At(16 + 5, 7), Pattern(16, 16).At(5, 7));
}

TEST_F(GlDeviceTest, TexturesHoldNoCopyOrLevelsTheyDoNotNeed) {
    // A text texture written on the main thread keeps no CPU copy once it is
    // drawn; a later lock reads the GPU back.
    auto text = device_->CreateTexture(512, 512);
    EXPECT_FALSE(DataOf(*text).HoldsCpuCopy());
    plat::LockedRect rect;
    ASSERT_TRUE(text->Lock(&rect, false));
    rect.Row(300)[400] = 0xFF445566;
    text->Unlock();
    const plat::Image picture = Pattern(64, 64);
    auto flat = device_->CreateTexture(picture);
    auto shrunk = device_->CreateTexture(picture);
    Begin();
    DrawRect(*device_, text.get(), 0, 0, 512, 512);
    DrawRect(*device_, flat.get(), 600, 0, 64, 64);
    DrawRect(*device_, shrunk.get(), 700, 0, 32, 32);
    End();
    for (plat::Texture* t : {text.get(), flat.get(), shrunk.get()}) EXPECT_FALSE(DataOf(*t).HoldsCpuCopy());
    EXPECT_FALSE(DataOf(*flat).HasSmallerLevels());  // only ever 1:1
    EXPECT_TRUE(DataOf(*shrunk).HasSmallerLevels());
    ASSERT_TRUE(text->Lock(&rect, true));
    EXPECT_EQ(rect.Row(300)[400], 0xFF445566u);
    text->Unlock();
    EXPECT_FALSE(DataOf(*text).HoldsCpuCopy());

    // Levels made late, from the GPU's texels, average as made up front.
    Begin();
    DrawRect(*device_, flat.get(), 700, 0, 32, 32);
    End();
    EXPECT_TRUE(DataOf(*flat).HasSmallerLevels());
    const plat::Image back = BackBuffer();
    Begin();
    DrawRect(*device_, shrunk.get(), 700, 0, 32, 32);
    End();
    const plat::Image again = BackBuffer();
    for (int y = 0; y < 32; ++y)
        for (int x = 700; x < 732; ++x) ASSERT_EQ(back.At(x, y), again.At(x, y)) << x << "," << y;

    EXPECT_TRUE(device_->Stats().stencilOnly);  // the offscreen driver takes a stencil of its own
}

// Each step changes one thing in a scene of overlapping translucent layers
// with stencil writers and readers; the partly recomposed back buffer must
// equal the same scene composed whole (a clear outside a scene forces that).
TEST_F(GlDeviceTest, ChangedPartsRecomposeToTheWholeScenesPixels) {
    auto opaque = device_->CreateTexture(Pattern(1024, 768));
    std::vector<std::unique_ptr<plat::Texture>> pictures;
    for (int i = 0; i < 3; ++i) pictures.push_back(device_->CreateTexture(Pattern(96, 96, 0x70 + 0x30 * uint32_t(i))));
    struct Layer {
        int picture;
        float x, y;
        uint32_t diffuse = kOpaqueWhite;
        plat::StencilMode stencil = plat::StencilMode::Off;
    };
    std::vector<Layer> scene = {{0, 100, 100}, {1, 150, 130}, {2, 400, 300, 0xC0FFFFFF},
                                {1, 600, 100, kOpaqueWhite, plat::StencilMode::WriteOne},
                                {2, 630, 120, kOpaqueWhite, plat::StencilMode::WhereZero}, {0, 900, 700}};
    auto frame = [&] {
        Begin();
        DrawRect(*device_, opaque.get(), 0, 0, 1024, 768);
        for (const Layer& l : scene) {
            device_->SetStencilMode(l.stencil);
            DrawRect(*device_, pictures[size_t(l.picture)].get(), l.x, l.y, 96, 96, l.diffuse);
        }
        device_->SetStencilMode(plat::StencilMode::Off);
        End();
        return BackBuffer();
    };
    frame();
    const struct {
        const char* change;
        std::function<void()> apply;
        int64_t mostPixels;  // what the step may recompose
    } steps[] = {
        {"moved by a pixel", [&] { scene[1].x += 1; }, 100 * 100 * 2},
        {"faded", [&] { scene[2].diffuse = 0x40FFFFFF; }, 100 * 100},
        {"picture written", [&] {
             plat::LockedRect rect;
             ASSERT_TRUE(pictures[0]->Lock(&rect, false));
             rect.Row(5)[5] = 0xFF00FF00;
             pictures[0]->Unlock();
         }, 1024 * 768},
        {"stencil writer moved", [&] { scene[3].y += 20; }, 100 * 130},
        {"layer removed", [&] { scene.erase(scene.begin() + 2); }, 100 * 100},
        {"layer added under others", [&] { scene.insert(scene.begin(), {2, 120, 110}); }, 1024 * 768},
        {"two layers swapped", [&] { std::swap(scene[1], scene[2]); }, 1024 * 768},
        {"moved off the edge", [&] { scene.back().x = 1000; }, 140 * 100},
    };
    for (const auto& step : steps) {
        step.apply();
        const int64_t before = device_->Stats().pixelsComposed;
        const plat::Image partial = frame();
        const int64_t composed = device_->Stats().pixelsComposed - before;
        EXPECT_GT(composed, 0) << step.change;
        EXPECT_LE(composed, step.mostPixels) << step.change;
        device_->Clear(plat::kClearColour, 0xFFFF00FF, 1, 0);
        EXPECT_EQ(frame().argb, partial.argb) << step.change;
    }
}

// Off screen the window keeps what was shown: a present draws only what
// changed, and nothing when nothing did; quads away from the change are not
// sent to the driver at all.
TEST_F(GlDeviceTest, PresentsDrawOnlyTheChangedPart) {
    auto picture = device_->CreateTexture(Pattern(32, 32));
    float x = 10;
    auto frame = [&] {
        Begin();
        DrawRect(*device_, picture.get(), x, 10, 32, 32);
        for (int i = 0; i < 10; ++i) DrawRect(*device_, picture.get(), 40.0f * float(i), 600, 32, 32);
        End();
    };
    frame();
    const plat::DeviceStats first = device_->Stats();
    frame();
    EXPECT_EQ(device_->Stats().presentsShown, first.presentsShown);
    x = 500;
    frame();
    const plat::DeviceStats moved = device_->Stats();
    EXPECT_EQ(moved.presentsShown, first.presentsShown + 1);
    EXPECT_LE(moved.pixelsShown - first.pixelsShown, 36 * 36 * 2 + 500 * 36);
    EXPECT_EQ(moved.drawsSent - first.drawsSent, 1);
}

// A looping animation shows its few pictures from the parts kept the first
// time round; every frame still holds the pixels the draws would give, also
// where a translucent picture blends over what the frame before left and
// where a picture is rewritten.
TEST_F(GlDeviceTest, ALoopingAnimationReusesItsPartsWithTheDrawnPixels) {
    auto backdrop = device_->CreateTexture(Pattern(1024, 768));
    auto strip = device_->CreateTexture(Pattern(96, 32, 0x90));
    constexpr int kFrames[] = {0, 1, 2, 1};
    constexpr int kRounds = 4, kRewriteAt = 9;
    // Inverts a diagonal of the strip's texels; twice gives it back.
    const auto flipDiagonal = [&] {
        plat::LockedRect rect;
        if (!strip->Lock(&rect, false)) return false;
        for (int y = 0; y < 32; ++y) rect.Row(y)[y] ^= 0x00FFFFFF;
        strip->Unlock();
        return true;
    };
    const struct {
        const char* scene;
        bool opaqueUnder;
        bool rewrite;
        int leastReused;  // of the first pass's frames
    } cases[] = {{"over an opaque backdrop", true, false, 8},
                 {"over what the last frame left", false, false, 0},
                 {"with its picture rewritten", true, true, 4}};
    for (const auto& c : cases) {
        // The same frames twice: as they come, then each composed whole.
        std::vector<plat::Image> passes[2];
        int reused = 0;
        for (int pass = 0; pass < 2; ++pass) {
            device_->Clear(plat::kClearColour, 0xFF203040, 1, 0);
            const int reusedBefore = device_->Stats().patchesReused;
            for (int i = 0; i < kRounds * 4; ++i) {
                if (c.rewrite && i == kRewriteAt) {
                    ASSERT_TRUE(flipDiagonal());
                }
                if (pass == 1) device_->Clear(plat::kClearDepth, 0, 1, 0);
                device_->BeginScene();
                device_->Clear(plat::kClearDepth | plat::kClearStencil, 0, 1, 0);
                if (c.opaqueUnder) DrawRect(*device_, backdrop.get(), 0, 0, 1024, 768);
                const float u0 = float(kFrames[i % 4]) / 3;
                const float l = 499.5f, t = 299.5f;
                plat::Vertex v[4] = {{l, t, 0, 1, kOpaqueWhite, u0, 0},
                                     {l + 32, t, 0, 1, kOpaqueWhite, u0 + 1.0f / 3, 0},
                                     {l + 32, t + 32, 0, 1, kOpaqueWhite, u0 + 1.0f / 3, 1},
                                     {l, t + 32, 0, 1, kOpaqueWhite, u0, 1}};
                device_->DrawQuad(v, strip.get());
                End();
                passes[pass].push_back(BackBuffer());
            }
            if (pass == 0) reused = device_->Stats().patchesReused - reusedBefore;
            // Back as it was for the second pass.
            if (c.rewrite) {
                ASSERT_TRUE(flipDiagonal());
            }
        }
        for (size_t i = 0; i < passes[0].size(); ++i)
            EXPECT_EQ(passes[0][i].argb, passes[1][i].argb) << c.scene << ", frame " << i;
        EXPECT_GE(reused, c.leastReused) << c.scene;
    }
}
