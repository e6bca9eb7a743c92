// The layer table: quads, colours, draw order and stencil ranges, free
// numbers, single-layer fades and the group operations.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GraphicsFixture.h"

namespace {

using Draw = plat::RecordingDevice::Draw;

// One row: the fields put into a layer record, the size of its texture, then the edges and texture
// coordinates its quad must get.
struct QuadCase {
    const char* what;
    float x, y, scale;
    uint32_t w, h, srcX, srcY, srcW, srcH, repX, repY;
    int texW, texH;  // 0: no texture
    float left, top, right, bottom, uL, vT, uR, vB;
};

// Edges are the position less half a pixel, plus size times scale: in "scaled half" the right edge
// is 100 - 0.5 + 200 * 0.5 = 199.5. Coordinates are the source rectangle over the texture size: in
// "source offset" u runs from 64 / 256 = 0.25 to 128 / 256 = 0.5. A repeat of 0 or 1 leaves them
// alone, while 6 multiplies the lower edge to 6.
const QuadCase kQuads[] = {
    {"1:1 picture", 0, 0, 1, 256, 128, 0, 0, 256, 128, 0, 0, 256, 128,
     -0.5f, -0.5f, 255.5f, 127.5f, 0, 0, 1, 1},
    {"scale 0 counts as 1", 10, 20, 0, 64, 32, 0, 0, 64, 32, 0, 0, 256, 128,
     9.5f, 19.5f, 73.5f, 51.5f, 0, 0, 0.25f, 0.25f},
    {"scaled half", 100, 100, 0.5f, 200, 100, 0, 0, 200, 100, 1, 1, 256, 128,
     99.5f, 99.5f, 199.5f, 149.5f, 0, 0, 200.0f / 256, 100.0f / 128},
    {"source offset", 0, 0, 1, 64, 64, 64, 32, 64, 64, 0, 0, 256, 128,
     -0.5f, -0.5f, 63.5f, 63.5f, 0.25f, 0.25f, 0.5f, 0.75f},
    {"wall repeated six times down", -128, 0, 1, 128, 768, 0, 0, 128, 128, 0, 6, 128, 128,
     -128.5f, -0.5f, -0.5f, 767.5f, 0, 0, 1, 6},
    {"no texture: coordinates 0", 5, 5, 1, 10, 10, 0, 0, 10, 10, 3, 3, 0, 0,
     4.5f, 4.5f, 14.5f, 14.5f, 0, 0, 0, 0},
};

}  // namespace

class LayerTable : public GraphicsTest {};

TEST_F(LayerTable, BuildsQuadsAndTextureCoordinates) {
    for (const QuadCase& c : kQuads) {
        SCOPED_TRACE(c.what);
        plat::FakeTexture texture(plat::Image(c.texW, c.texH), plat::TextureUsage::Picture);
        LayerRecord r = Layer(600, c.x, c.y, c.w, c.h);
        r.scale = c.scale;
        r.srcX = c.srcX, r.srcY = c.srcY, r.srcWidth = c.srcW, r.srcHeight = c.srcH;
        r.repeatX = c.repX, r.repeatY = c.repY;
        r.texture = c.texW ? &texture : nullptr;
        ASSERT_TRUE(g_Layers.SetLayer(r));
        const LayerVertex* v = Slot(600).vertices;
        // The corners run clockwise from the top left: top left, top right, bottom right, bottom
        // left.
        const float xs[4] = {c.left, c.right, c.right, c.left};
        const float ys[4] = {c.top, c.top, c.bottom, c.bottom};
        const float us[4] = {c.uL, c.uR, c.uR, c.uL};
        const float vs[4] = {c.vT, c.vT, c.vB, c.vB};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, xs[i]) << i;
            EXPECT_FLOAT_EQ(v[i].y, ys[i]) << i;
            EXPECT_FLOAT_EQ(v[i].u, us[i]) << i;
            EXPECT_FLOAT_EQ(v[i].v, vs[i]) << i;
            EXPECT_EQ(v[i].z, 0);
            EXPECT_EQ(v[i].rhw, 1);
        }
        // The slot points at a texture that lives for one pass of the loop, so it is emptied
        // before that texture is destroyed.
        Slot(600).ClearSlot();
    }
}

TEST_F(LayerTable, PacksColourAndHandsTheCallerItsColourInUnitRange) {
    LayerRecord r = Layer(600, 0, 0);
    r.colour = {255.9f, 128, 64.5f, 200};
    r.alpha = 0.25f;  // alpha does not enter the vertex colour
    g_Layers.SetLayer(r);
    // Packed as alpha, red, green, blue with fractions cut off: 200 is C8, 255.9 is FF, 128 is 80
    // and 64.5 is 40.
    for (const auto& v : Slot(600).vertices) EXPECT_EQ(v.diffuse, 0xC8FF8040u);
    // SetLayer changes the record it is given: the caller's colour comes back divided by 255.
    // Whoever stores the same record again has to set the colour anew, as is done for layer 601
    // below.
    EXPECT_FLOAT_EQ(r.colour.g, 128.0f / 255);
    EXPECT_FLOAT_EQ(Slot(600).colour.g, 128.0f);  // the table keeps 0..255

    r = Layer(601, 0, 0);
    r.colour = {300, -5, 0, 255};  // held to a byte, never bleeding into another
    g_Layers.SetLayer(r);
    EXPECT_EQ(Slot(601).vertices[0].diffuse, 0xFFFF0000u);
}

TEST_F(LayerTable, DrawsInNumberOrderWithStencilRangesAndWideShift) {
    // Stored out of order on purpose, so the draw order has to come from the numbers.
    for (uint32_t n : {5200u, 1001u, 50u, 150u, 500u, 1045u, 399u}) {
        LayerRecord r = Layer(n, 10, 0);
        g_Layers.SetLayer(r);
    }
    // Mode 2 moves what reaches the device 128 pixels to the right, from 9.5 to 137.5. The
    // recorder holds one frame's draws, so the second pass again finds six.
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        gralink::SetScreenMode(mode);
        DrawFrame();
        const auto& draws = Device().draws;
        ASSERT_EQ(draws.size(), 6u);  // 50 is stored but never drawn
        const float expectedLeft = mode == 2 ? 137.5f : 9.5f;
        const plat::StencilMode W = plat::StencilMode::WriteOne, Z = plat::StencilMode::WhereZero,
                                O = plat::StencilMode::Off;
        // 150 and 399 mark the stencil as they are drawn, and 1001, coming later, appears where no
        // mark was left. The other three take no part in it.
        const plat::StencilMode modes[] = {W, W, O, Z, O, O};  // 150 399 500 1001 1045 5200
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].stencil, modes[i]) << i;
            EXPECT_FLOAT_EQ(draws[i].vertices[0].x, expectedLeft) << i;
        }
        EXPECT_FLOAT_EQ(Slot(150).vertices[0].x, 9.5f);  // records stay logical
        // The list ends with -1, which is why seven entries are compared for six layers.
        const int32_t* list = g_Layers.GetDrawList();
        const int32_t order[] = {150, 399, 500, 1001, 1045, 5200, -1};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(list[i], order[i]);
    }
}

TEST_F(LayerTable, FrameClearsDepthAndStencilOnly) {
    DrawFrame();
    ASSERT_EQ(Device().clears.size(), 1u);
    // The flags are compared as a whole, so a colour clear added to the frame would fail here.
    EXPECT_EQ(Device().clears[0].flags, uint32_t(plat::kClearDepth | plat::kClearStencil));
    EXPECT_EQ(Device().clears[0].depth, 1.0f);
    EXPECT_EQ(Device().clears[0].stencil, 0);
}

TEST_F(LayerTable, TakeNextFreeFindsOnlyDrawnNumbers) {
    LayerRecord r = Layer(700, 0, 0);
    r.takeNextFree = 1;
    ASSERT_TRUE(g_Layers.SetLayer(r));
    EXPECT_EQ(r.number, 700u);  // free: kept
    // SetLayer writes the number it chose back into the record, so a caller must read it there
    // after storing.
    r.number = 700;
    g_Layers.SetLayer(r);
    EXPECT_EQ(r.number, 701u);  // taken: the next free one above
    EXPECT_EQ(Slot(701).allocated, 1);

    // Nothing free above: the highest free number below 5300.
    for (uint32_t n = 5000; n < 5300; ++n) Slot(n).inUse = 1;
    r.number = 5000;
    g_Layers.SetLayer(r);
    EXPECT_EQ(r.number, 4999u);

    // A free number below 100 would never be drawn: the search skips them.
    for (uint32_t n = 100; n < 5300; ++n) Slot(n).inUse = 1;
    // The numbers from 5300 up are still empty here, but the search does not hand them out either.
    EXPECT_EQ(g_Layers.FindFreeLayer(0), -1);
    r.number = 5000;
    EXPECT_FALSE(g_Layers.SetLayer(r));  // skipped, nothing overwritten
    EXPECT_EQ(r.number, 5000u);
    // The loop above set nothing but the in-use mark, so a width still at 0 shows that no record
    // was copied into the slot.
    EXPECT_EQ(Slot(5000).width, 0u);
}

TEST_F(LayerTable, FadeOutRemovesTheLayerAndReleasesItsTexture) {
    TUTexture* texture = g_Textures.CreateFontTexture(nullptr, 16, 16);
    ASSERT_NE(texture, nullptr);
    LayerRecord r = Layer(800, 0, 0);
    r.texture = texture;
    g_Layers.SetLayer(r);
    // A tick is 8 ms, so alpha falls by 0.1 a tick. The first frame of 40 ms is 5 ticks and leaves
    // 0.5, which packs to 127; the second brings it to 0.
    g_Layers.FadeOutLayer(800, 80, true);  // 10 ticks
    Frame(40);
    EXPECT_TRUE(Slot(800).inUse);
    EXPECT_EQ(Slot(800).vertices[0].diffuse >> 24, uint32_t(0.5f * 255));
    Frame(40);
    EXPECT_FALSE(Slot(800).inUse);
    EXPECT_EQ(Slot(800).texture, nullptr);  // given back by the same update
    EXPECT_EQ(g_Textures.RefCount(texture), 0);
}

TEST_F(LayerTable, FadeOutEndingDuringAMoveLeavesTheLayerInUse) {
    LayerRecord r = Layer(800, 0, 0);
    r.animFlags = AnimMove | AnimAlpha | AnimFadeOut;
    r.targetX = 400;
    r.endTime = 160;  // 20 ticks
    g_Layers.SetLayer(r);
    // Set after SetLayer, which works out a step of its own. At 0.5 a tick, alpha reaches 0 in the
    // first 16 ms frame (2 ticks), while the move needs ten such frames.
    Slot(800).alphaStep = -0.5f;  // the fade ends long before the move
    Frame(16);
    Frame(16);
    EXPECT_TRUE(Slot(800).inUse);
    EXPECT_FALSE(Slot(800).Has(AnimAlpha));
    EXPECT_EQ(Slot(800).alpha, 0);
    // 60 ticks, well past the 20 of the move, so a late removal would have happened by now.
    for (int i = 0; i < 30; ++i) Frame(16);
    EXPECT_FALSE(Slot(800).Has(AnimMove));
    EXPECT_TRUE(Slot(800).inUse);  // not removed when the move ends
}

TEST_F(LayerTable, SlotCopiesAreStoredInPlaceNeverUnderANewNumber) {
    // A record stored with takeNextFree keeps that mark in its slot; fades
    // and group operations that re-store the slot must not duplicate it.
    LayerRecord r = Layer(900, 0, 0);
    r.takeNextFree = 1;
    g_Layers.SetLayer(r);
    g_Layers.FadeInLayer(900, 100);
    // Layer() puts its records in group 7, so the group operations below reach layer 900.
    g_Layers.MoveGroup(7, 100, 10, 0);
    g_Layers.FadeInGroup(7, 100);
    g_Layers.BlinkGroup(7, 100);
    g_Layers.PulseGroup(7, 100, 2);
    // A stray copy could land on any drawn number, so the whole table from 100 up is searched; the
    // assertion stops at the first one found.
    for (uint32_t n = 100; n < TU2DLayerControl::kLayerCount; ++n) {
        if (n != 900) {
            ASSERT_FALSE(Slot(n).inUse) << n;
        }
    }
    EXPECT_TRUE(Slot(900).inUse);
}

TEST_F(LayerTable, GroupAlpha) {
    LayerRecord r = Layer(1200, 0, 0);
    r.animFlags = AnimDelayed | AnimAlpha | AnimFadeIn;
    r.alpha = 0;
    r.targetAlpha = 0.5f;
    r.delay = 1000;
    r.endTime = 100;
    r.visible = 0;
    g_Layers.SetLayer(r);
    Slot(1300).group = 7;  // an empty slot of the group

    // With -1 the slots of the group are made visible, even one not in use, but a waiting
    // animation keeps its delay.
    g_Layers.SetGroupAlpha(7, -1);
    EXPECT_TRUE(Slot(1300).visible);
    EXPECT_FALSE(Slot(1300).inUse);
    EXPECT_TRUE(Slot(1200).Has(AnimDelayed));

    // A real alpha ends the delay at once. The fade in was heading for 0.5, and as 0.6 is already
    // beyond that, it is dropped as well.
    g_Layers.SetGroupAlpha(7, 0.6f);
    const LayerRecord& s = Slot(1200);
    EXPECT_FALSE(s.Has(AnimDelayed));
    EXPECT_FALSE(s.Has(AnimFadeIn | AnimAlpha));  // its target lies below 0.6
    // 0.6 * 255 = 153, which is 0x99. Setting a group's alpha goes into the vertex colour, unlike
    // the alpha of a record stored by SetLayer.
    EXPECT_EQ(s.vertices[2].diffuse, 0x99FFFFFFu);
    EXPECT_FLOAT_EQ(s.colour2.a, 0.6f * 255);
}

TEST_F(LayerTable, MoveGroupAndFadeInGroup) {
    LayerRecord in = Layer(1200, 100, 100);
    g_Layers.SetLayer(in);
    LayerRecord out = Layer(1201, 0, 0);
    out.animFlags = AnimAlpha | AnimFadeOut;
    out.endTime = 800;
    g_Layers.SetLayer(out);
    g_Layers.MoveGroup(7, 80, 50, -20);  // 10 ticks
    // The fade joins the move that is already set up instead of replacing it, so both run over the
    // same 10 ticks. Alpha drops to 0 at once, before any frame.
    g_Layers.FadeInGroup(7, 80);
    EXPECT_EQ(Slot(1200).alpha, 0);
    EXPECT_FALSE(Slot(1201).Has(AnimFadeIn));  // fading out: left alone
    // Five frames of 2 ticks are exactly the 10 needed: x goes from 100 to 150 and y from 100 to
    // 80, less the half pixel in the vertices. Once both animations end, no flag is left.
    for (int i = 0; i < 5; ++i) Frame(16);
    EXPECT_FLOAT_EQ(Slot(1200).x, 150);
    EXPECT_FLOAT_EQ(Slot(1200).vertices[0].y, 79.5f);
    EXPECT_EQ(Slot(1200).alpha, 1);
    EXPECT_EQ(Slot(1200).animFlags, 0u);
}

TEST_F(LayerTable, BlinkWaitsForItsDelayThenLeavesWithinATick) {
    LayerRecord r = Layer(1200, 0, 0);
    r.animFlags = AnimMove | AnimColourLoop;  // dropped by the blink
    r.targetX = 500;
    r.endTime = 1000;
    g_Layers.SetLayer(r);
    g_Layers.BlinkGroup(7, 100);
    EXPECT_EQ(Slot(1200).animFlags, uint32_t(AnimDelayed | AnimAlpha | AnimFadeOut));
    // 96 of the 100 ms have gone by, so the layer still waits, and it stands at its start because
    // the move was dropped.
    Frame(96);
    EXPECT_TRUE(Slot(1200).inUse);
    EXPECT_FLOAT_EQ(Slot(1200).vertices[0].x, -0.5f);
    // At 104 ms the delay is over, and this one update both starts the fade and completes it.
    Frame(8);
    EXPECT_FALSE(Slot(1200).inUse);
}

TEST_F(LayerTable, OperationsOnAWaitingLayerKeepItsDeadline) {
    // After hours of uptime a second preparation must not add the clock to
    // the deadline once more: the group would stay busy for ever.
    struct Case {
        const char* what;
        void (*op)();
    };
    const Case cases[] = {
        {"move group", [] { g_Layers.MoveGroup(7, 80, 10, 0); }},
        {"fade in group", [] { g_Layers.FadeInGroup(7, 80); }},
        {"fade out group", [] { g_Layers.FadeOutGroup(7, 80, false); }},
        {"pulse group", [] { g_Layers.PulseGroup(7, 80, 1); }},
        {"fade in layer", [] { g_Layers.FadeInLayer(1200, 80); }},
        {"fade out layer", [] { g_Layers.FadeOutLayer(1200, 80, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At this clock, 18,000,000 ms, the layer's deadline is 18,000,500. Adding the clock a
        // second time would put it about five hours further off.
        Clock().Set(5 * 3600 * 1000);
        // The ticks start anew after the clock is set, so the jump is not taken for a long frame.
        g_GraSystem.RestartTicks();
        g_GraSystem.EndFrame();
        LayerRecord r = Layer(1200, 0, 0);
        r.visible = 0;
        r.alpha = 0;
        r.targetAlpha = 1;
        r.animFlags = AnimDelayed | AnimAlpha | AnimFadeIn;
        r.delay = 500;
        r.endTime = 80;
        g_Layers.SetLayer(r);
        Frame(200);
        c.op();
        // 200 + 296 = 496 ms, just short of the delay of 500: the operation in between must not
        // have shortened the wait either.
        Frame(296);
        EXPECT_TRUE(Slot(1200).Has(AnimDelayed));
        Frame(8);  // 504 ms after the layer was set
        EXPECT_FALSE(Slot(1200).Has(AnimDelayed));
        // 20 ticks, twice what an 80 ms animation needs, so a group still busy now would be stuck.
        for (int i = 0; i < 10; ++i) Frame(16);
        EXPECT_FALSE(g_Layers.IsGroupBusy(7));
        // Takes the layer out of use before the next case stores it again.
        g_Layers.HideLayer(1200);
    }
}

TEST_F(LayerTable, DeleteGroupReleasesTexturesAtOnce) {
    TUTexture* texture = g_Textures.CreateFontTexture(nullptr, 16, 16);
    // Creation counts one reference and this adds a second, one for each of the two layers. Each
    // layer gives back its own when deleted, which brings the count to 0.
    g_Textures.AddRef(texture);
    for (uint32_t n : {1200u, 1201u}) {
        LayerRecord r = Layer(n, 0, 0);
        r.texture = texture;
        g_Layers.SetLayer(r);
    }
    // No frame follows: the references must be gone when the call returns, without waiting for an
    // update.
    g_Layers.DeleteGroup(7);
    EXPECT_EQ(g_Textures.RefCount(texture), 0);
    EXPECT_FALSE(Slot(1200).inUse);
    EXPECT_TRUE(Slot(1200).visible);  // left as it was
    EXPECT_EQ(Slot(1201).texture, nullptr);
}

TEST_F(LayerTable, BusyAndAnimatingGroups) {
    struct Case {
        uint32_t flags;
        bool busy;
    };
    // Jitter covers up a colour loop or a spin of the layer itself, so those groups do not count
    // as busy. A move or an alpha change keeps the group busy even with jitter, and a colour loop
    // does when it stands alone.
    const Case cases[] = {
        {0, false},
        {AnimJitter | AnimJitterX, false},
        {AnimJitter | AnimJitterX | AnimColourLoop, false},
        {AnimJitter | AnimSpinSelf, false},
        {AnimColourLoop, true},
        {AnimJitter | AnimMove, true},
        {AnimJitter | AnimAlpha, true},
        {AnimSpinScreen, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The slot is filled directly, so the flags under test are exactly those of the case, with
        // nothing worked out by SetLayer.
        Slot(1500).ClearSlot();
        Slot(1500).group = 9;
        Slot(1500).inUse = 1;
        Slot(1500).animFlags = c.flags;
        EXPECT_EQ(g_Layers.IsGroupBusy(9), c.busy);
        EXPECT_EQ(g_Layers.IsGroupAnimating(9), c.flags != 0);
        // The flags stay set; taking the slot out of use is enough for the group to stop counting
        // as animating.
        Slot(1500).inUse = 0;
        EXPECT_FALSE(g_Layers.IsGroupAnimating(9));
    }
}

TEST_F(LayerTable, MovieLayerWaitsOnlyWhileAMoviePlaysAndBoundedly) {
    // 502 is the number whose drawing waits for a movie frame.
    LayerRecord r = Layer(502, 0, 0);
    g_Layers.SetLayer(r);
    const uint32_t start = Clock().TimeGetTime();
    DrawFrame();
    EXPECT_EQ(Clock().TimeGetTime(), start);  // no movie: no wait

    HoldMovieGraph(true);
    DrawFrame();
    // The wait moves the fake clock, so its length can be read there. It ends at the limit even
    // though no frame was signalled.
    EXPECT_EQ(Clock().TimeGetTime() - start, TU2DLayerControl::kMovieWaitMs);  // no frame came

    // A signal given before the frame is remembered, and the next draw uses it up.
    g_Layers.SignalMovieFrame();
    const uint32_t before = Clock().TimeGetTime();
    DrawFrame();
    EXPECT_EQ(Clock().TimeGetTime(), before);  // a fresh frame: drawn at once
    EXPECT_EQ(Device().draws.size(), 1u);

    HoldMovieGraph(false);
    // If this signal were kept, the draw below would take it for a fresh frame and not wait.
    g_Layers.SignalMovieFrame();  // no movie holds a graph: ignored
    HoldMovieGraph(true);
    g_Layers.SetLayer(r);  // the graph's end hid the movie layer
    DrawFrame();
    // The draw before this took no time, so the difference from `before` is one full wait.
    EXPECT_EQ(Clock().TimeGetTime() - before, TU2DLayerControl::kMovieWaitMs);
}

TEST_F(LayerTable, NumbersOutsideTheTableAreIgnored) {
    // 9999 is the last number that can be stored, as used further down, so 10000 is the first one
    // outside.
    LayerRecord r = Layer(10000, 0, 0);
    EXPECT_FALSE(g_Layers.SetLayer(r));
    g_Layers.HideLayer(12345);
    g_Layers.FadeOutLayer(99999, 10, true);
    // GetLayer returns a record even for a number outside the table, and the refused store must
    // not have marked it as in use.
    EXPECT_FALSE(g_Layers.GetLayer(10000).inUse);
}

TEST_F(LayerTable, TextureNamesAreCutOnACharacterBoundary) {
    std::string name = "a";
    // 200 characters of two bytes after a one-byte "a" make 401 bytes. Cut at 255, the name holds
    // the "a" and 127 whole characters: 1 + 2 * 127 = 255.
    for (int i = 0; i < 200; ++i) name += "\x82\xa0";
    LayerRecord r;
    r.SetTextureName(name.c_str());
    EXPECT_EQ(std::strlen(r.textureName), 255u);
    r.SetTextureName(name.c_str() + 1);  // would end on a lone lead byte at 255
    EXPECT_EQ(std::strlen(r.textureName), 254u);
    // A null name clears the one stored before.
    r.SetTextureName(nullptr);
    EXPECT_EQ(r.textureName[0], 0);
}

// A frame walks only the layers that exist: layers put in use by any path,
// on both sides of the table's 64-layer words, are drawn; hidden and
// deleted ones drop out and come back when stored again.
TEST_F(LayerTable, UpdateSeesLayersFromEveryPathAndDropsRemovedOnes) {
    // 191 and 192 lie on either side of a word boundary (3 * 64), as do 255 and 256 (4 * 64); 9999
    // is the table's last layer.
    for (uint32_t n : {9999u, 255u, 192u}) {
        LayerRecord r = Layer(n, 0, 0);
        g_Layers.SetLayer(r);
    }
    LayerRecord& direct = g_Layers.GetLayer(191);  // filled in place by a caller
    direct = Layer(191, 0, 0);
    // Layer() does not set the in-use mark, which SetLayer would otherwise do, so a caller that
    // fills a slot by hand has to.
    direct.inUse = direct.visible = 1;
    LayerRecord grouped = Layer(256, 0, 0);
    grouped.group = 42;
    g_Layers.SetLayer(grouped);

    auto drawn = [] {
        std::vector<int32_t> list;
        for (const int32_t* p = g_Layers.GetDrawList(); *p >= 0; ++p) list.push_back(*p);
        return list;
    };
    DrawFrame();
    EXPECT_EQ(drawn(), (std::vector<int32_t>{191, 192, 255, 256, 9999}));

    g_Layers.HideLayer(192);
    // Layer 256 is the only one in group 42, the rest being in 7, so the others must survive this.
    g_Layers.DeleteGroup(42);
    DrawFrame();
    EXPECT_EQ(drawn(), (std::vector<int32_t>{191, 255, 9999}));

    // Hiding a layer does not block its number: a new store brings it back at its old place in the
    // order.
    LayerRecord again = Layer(192, 0, 0);
    g_Layers.SetLayer(again);
    DrawFrame();
    EXPECT_EQ(drawn(), (std::vector<int32_t>{191, 192, 255, 9999}));
}
