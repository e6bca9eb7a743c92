// Full-screen and middle pictures, their copies, moves, scales, the zoom and
// the cut-ins, on the fake platform with real PNG pictures.
#include "PictureFixture.h"

using Pictures = PictureTest;

TEST_F(Pictures, EachSlotShowsAtItsPositionCentredOnItsLayer) {
    struct Case {
        int slot;
        uint32_t layer;
        float centre;
    };
    // Slots 4 and 9 share position 6; position 9 is never used.
    // Slots 0-4 stand left to right, 5-8 right to left between them.
    const Case cases[] = {{0, 655, 112}, {1, 659, 312}, {2, 671, 512}, {3, 667, 712}, {4, 663, 912},
                          {5, 639, 872}, {6, 651, 656}, {7, 647, 384}, {8, 643, 164}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        g_DrawEffect.ShowMidCg("ch300", c.slot, false, nullptr);
        EXPECT_EQ(MidLayerOfSlot(c.slot), c.layer);
        const LayerRecord& r = Slot(c.layer);
        EXPECT_TRUE(r.inUse);
        EXPECT_EQ(r.x, c.centre - 150);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.group, kGroupPictures);
        EXPECT_EQ(r.width, 300u);
        EXPECT_EQ(Play().midCg[c.slot], std::string("ch300"));
        EXPECT_EQ(Play().midCgX[c.slot], int32_t(c.centre));
    }
    // A 300-pixel picture at position 0: x 872 - 150 = 722 on layer 639.
    EXPECT_EQ(Slot(639).x, 722);
    // It fades in over 200 ms by itself.
    EXPECT_TRUE(g_DrawEffect.IsBusy());
    Run(208);
    EXPECT_EQ(Slot(639).alpha, 1);
    EXPECT_FALSE(g_DrawEffect.IsBusy());
    // Slot 9 lands on slot 4's place and replaces its picture.
    g_DrawEffect.ShowMidCg("ch200", 9, false, nullptr);
    EXPECT_EQ(g_DrawEffect.MidPicture(6)->Width(), 200);
    EXPECT_EQ(Slot(663).x, 912 - 100);
}

TEST_F(Pictures, ReplacingKeepsTheCentreAndFadesTheOldOneOutAbove) {
    g_DrawEffect.ShowMidCg("ch300", 5, false, nullptr);
    Run(208);
    g_DrawEffect.ShowMidCg("ch400", 5, false, nullptr);
    EXPECT_EQ(Slot(639).x, 872 - 200);
    EXPECT_EQ(Slot(639).width, 400u);
    EXPECT_EQ(Slot(639).alpha, 1);
    const LayerRecord& old = Slot(640);
    EXPECT_TRUE(old.inUse);
    EXPECT_EQ(old.group, kGroupFading);
    EXPECT_EQ(old.width, 300u);
    EXPECT_EQ(old.x, 722);
    EXPECT_EQ(Play().midCgX[5], 872);
    EXPECT_TRUE(g_DrawEffect.IsBusy());
    Run(216);
    EXPECT_FALSE(Slot(640).inUse);
    // Removing fades the picture out the same way and forgets the slot.
    g_DrawEffect.ShowMidCg(nullptr, 5, false, nullptr);
    EXPECT_FALSE(Slot(639).inUse);
    EXPECT_TRUE(Slot(640).inUse);
    EXPECT_EQ(Play().midCg[5][0], 0);
    Run(216);
    EXPECT_FALSE(Slot(640).inUse);
    EXPECT_EQ(g_DrawEffect.MidPicture(0), nullptr);
}

TEST_F(Pictures, ANewFullPictureTurnsTheWholeSceneIntoOutgoingCopies) {
    g_DrawEffect.ShowFullCg("bgA", false, nullptr);
    EXPECT_EQ(Slot(kBackgroundLayer).alpha, 0);  // the transition fades it in
    g_DrawEffect.ShowMidCg("ch300", 5, false, nullptr);
    g_DrawEffect.MoveFullCg(0, -20, -10, true, 0);
    Play().shake[0] = kEffectShake;
    LayerRecord tile = Layer(150, 0, 0);
    tile.group = kGroupTiles;
    g_Layers.SetLayer(tile);

    // The first picture, still at alpha 0 as no transition ran, goes out.
    g_DrawEffect.ShowFullCg("bgB", false, nullptr);
    const LayerRecord& out = Slot(kBackgroundOutLayer);
    EXPECT_TRUE(out.inUse);
    EXPECT_EQ(out.group, kGroupOutgoing);
    EXPECT_EQ(out.x, -20);
    EXPECT_EQ(out.alpha, 1);
    EXPECT_TRUE(Slot(kMidOutLayer + 0).inUse);
    EXPECT_EQ(Slot(kMidOutLayer + 0).x, 722);
    EXPECT_FALSE(Slot(639).inUse);
    EXPECT_FALSE(Slot(150).inUse);  // the last transition's tiles
    EXPECT_EQ(Slot(kBackgroundLayer).texture, g_DrawEffect.Background());
    EXPECT_EQ(Play().fullCg, std::string("bgB"));
    EXPECT_EQ(Play().fullCgX, 0);
    EXPECT_EQ(Play().midCg[5][0], 0);
    EXPECT_EQ(Play().shake[0], 0u);

    // noRecord leaves the record's name alone.
    g_DrawEffect.ShowFullCg("bgA", true, nullptr);
    EXPECT_EQ(Play().fullCg, std::string("bgB"));
}

TEST_F(Pictures, MissingPicturesAndBadNumbersLeaveTheSceneAsItWas) {
    g_DrawEffect.ShowFullCg("bgA", false, nullptr);
    g_DrawEffect.ShowMidCg("ch300", 5, false, nullptr);
    TUTexture* bg = g_DrawEffect.Background();

    g_DrawEffect.ShowFullCg("nothere", false, nullptr);
    g_DrawEffect.ReplaceFullCg("nothere");
    g_DrawEffect.ShowMidCg("nothere", 5, false, nullptr);
    LayerRecord cut;
    cut.number = 3;
    g_DrawEffect.CutIn(cut, "nothere");
    EXPECT_EQ(g_DrawEffect.Background(), bg);
    EXPECT_EQ(Slot(kBackgroundLayer).texture, bg);
    EXPECT_FALSE(Slot(kBackgroundOutLayer).inUse);
    EXPECT_EQ(Slot(639).width, 300u);
    EXPECT_EQ(Play().midCg[5], std::string("ch300"));
    EXPECT_FALSE(Slot(kCutInLayer + 3).inUse);
    EXPECT_EQ(LogText(), "");

    // Numbers outside their tables do nothing and leave a log line.
    g_DrawEffect.ShowMidCg("ch300", 10, false, nullptr);
    g_DrawEffect.AnimateMidCg(-1, 0, 0, true, 0, false);
    cut.number = TUSysDrawEffect::kCutInCount;
    g_DrawEffect.CutIn(cut, "cut");
    const std::string log = LogText();
    EXPECT_NE(log.find("ShowMidCg: picture slot 10"), std::string::npos) << log;
    EXPECT_NE(log.find("AnimateMidCg: picture slot -1"), std::string::npos) << log;
    EXPECT_NE(log.find("CutIn: cut-in 45"), std::string::npos) << log;
    // Operations on an empty position do nothing.
    g_DrawEffect.AnimateMidCg(1, 100, 0, true, 0, false);
    EXPECT_FALSE(Slot(MidLayerOfSlot(1)).inUse);
}

TEST_F(Pictures, LayersHoldTheirOwnReferencesSoNoGroupFreesAnotherOnesPicture) {
    // One picture on the outgoing copy and on the new background at once.
    g_DrawEffect.ShowFullCg("bgA", false, nullptr);
    g_DrawEffect.ShowMidCg("ch300", 5, false, nullptr);
    g_DrawEffect.ShowFullCg("bgA", false, nullptr);
    TUTexture* bg = g_DrawEffect.Background();
    ASSERT_EQ(Slot(kBackgroundOutLayer).texture, bg);
    g_Layers.DeleteGroup(kGroupOutgoing);
    EXPECT_GT(g_Textures.RefCount(bg), 0);
    EXPECT_EQ(Slot(kBackgroundLayer).texture, bg);

    // A transition that lets the old scene blink away, soft-focus copies,
    // trails and a cut-in: after Clear every picture has gone back.
    BlurRecord blur;
    blur.p1 = blur.p2 = blur.p3 = 100;
    g_DrawEffect.ShowFullCg("bgB", false, &blur);
    g_DrawEffect.ShowMidCg("ch200", 1, false, &blur);
    g_DrawEffect.AnimateMidCg(1, 400, 0, false, 80, true);
    LayerRecord cut;
    cut.number = 2;
    cut.endTime = 8;
    g_DrawEffect.CutIn(cut, "cut");
    EffectRecord tiles;
    tiles.kind = kEffectSweep;
    tiles.duration = 256;
    g_DrawEffect.RunEffect(tiles);
    Run(400);
    g_DrawEffect.ShowMidCg("ch400", 1, false, nullptr);
    g_DrawEffect.ShowFullCg("bgA", false, nullptr);
    g_DrawEffect.Clear();
    Frame(16);
    EXPECT_EQ(StoreUsers(), 0);
}

TEST_F(Pictures, MovesTakeTheirTimeUnlessImmediateAndTrailsFollow) {
    g_DrawEffect.ShowFullCg("bgA", false, nullptr);
    g_DrawEffect.MoveFullCg(0, -100, -50, false, 160);
    EXPECT_EQ(Play().fullCgX, -100);
    Run(80);
    EXPECT_GT(Slot(kBackgroundLayer).vertices[0].x, -100);
    Run(96);
    EXPECT_EQ(Slot(kBackgroundLayer).x, -100);
    EXPECT_EQ(Slot(kBackgroundLayer).y, -50);

    g_DrawEffect.ShowMidCg("ch300", 2, false, nullptr);
    Run(208);
    g_DrawEffect.AnimateMidCg(2, 300, 20, false, 300, true);
    const uint32_t layer = MidLayerOfSlot(2);
    EXPECT_EQ(Play().midCgX[2], 300);
    EXPECT_EQ(Play().midCgY[2], 20);
    EXPECT_EQ(Slot(layer + 1).delay - Clock().TimeGetTime(), 10u);  // 300 / 30
    EXPECT_EQ(Slot(layer + 2).delay - Clock().TimeGetTime(), 30u);  // 300 / 10
    EXPECT_EQ(Slot(layer + 1).alpha, 0.5f);
    Run(400);
    for (uint32_t n : {layer, layer + 1, layer + 2}) {
        EXPECT_EQ(Slot(n).x, 150) << n;
        EXPECT_EQ(Slot(n).y, 20) << n;
    }
    // A move set while another runs starts where that one would end.
    g_DrawEffect.AnimateMidCg(2, 600, 0, false, 800, false);
    g_DrawEffect.AnimateMidCg(2, 700, 0, true, 0, false);
    EXPECT_EQ(Slot(layer).x, 450);
    EXPECT_EQ(Play().midCgX[2], 600);
    // The trail's copies go with the picture, whether it is removed or
    // turned into the outgoing scene.
    g_DrawEffect.ShowMidCg(nullptr, 2, false, nullptr);
    Run(216);
    for (uint32_t n : {layer, layer + 1, layer + 2}) EXPECT_FALSE(Slot(n).inUse) << n;
    g_DrawEffect.ShowMidCg("ch300", 2, false, nullptr);
    g_DrawEffect.AnimateMidCg(2, 300, 20, false, 80, true);
    Run(112);
    g_DrawEffect.ShowFullCg("bgB", false, nullptr);
    for (uint32_t n : {layer, layer + 1, layer + 2}) EXPECT_FALSE(Slot(n).inUse) << n;
}

TEST_F(Pictures, ZoomGrowsTheSceneAboutItsUpperCentre) {
    g_DrawEffect.ShowFullCg("bgA", false, nullptr);
    g_DrawEffect.ShowMidCg("ch300", 5, false, nullptr);
    Run(208);
    g_DrawEffect.ZoomAll(1.5f, 500);
    const LayerRecord& bg = Slot(kBackgroundLayer);
    EXPECT_EQ(bg.targetX, -256);
    EXPECT_EQ(bg.targetY, -96);
    EXPECT_TRUE(g_DrawEffect.IsBusy());
    Run(520);
    EXPECT_EQ(bg.curScale, 1.5f);
    EXPECT_FLOAT_EQ(bg.vertices[2].x - bg.vertices[0].x, 1536);
    EXPECT_FLOAT_EQ(bg.vertices[2].y - bg.vertices[0].y, 1152);
    EXPECT_FLOAT_EQ(bg.vertices[0].x, -256.5f);
    EXPECT_FLOAT_EQ(bg.vertices[0].y, -96.5f);
    // The middle picture's bottom edge lands on the background's, and it
    // moves away from the screen centre x = 512.
    const LayerRecord& mid = Slot(639);
    EXPECT_FLOAT_EQ(mid.vertices[2].y, bg.vertices[2].y);
    EXPECT_FLOAT_EQ(mid.vertices[0].x + 0.5f, 512 + 1.5f * (722 - 512));
    EXPECT_FALSE(g_DrawEffect.IsBusy());

    // Zooming toward a point moves every layer by the same offset.
    g_DrawEffect.ZoomAllAt(-10, -20, 1.0f, 0);
    EXPECT_FLOAT_EQ(bg.targetX, 1.0f / 1.5f * -256 - 10);
    EXPECT_FLOAT_EQ(mid.targetY, 1.0f / 1.5f * mid.y - 20);
}

TEST_F(Pictures, SizeOfOneMiddlePictureAndItsRecord) {
    g_DrawEffect.ShowMidCg("ch200", 3, false, nullptr);
    Run(208);
    const uint32_t layer = MidLayerOfSlot(3);
    g_DrawEffect.SizeMidCg(3, 5, 10, 0.5f, 160);
    const LayerRecord& r = Slot(layer);
    EXPECT_TRUE(r.Has(AnimShrink));
    EXPECT_FLOAT_EQ(r.targetX, 0.5f * 612 + 5);
    Run(80);
    EXPECT_GT(r.curScale, 0.5f);  // shrinking, not jumping
    EXPECT_LT(r.curScale, 1.0f);
    Run(96);
    EXPECT_EQ(r.curScale, 0.5f);
    EXPECT_EQ(Play().midCgScale[3], 0.5);
    EXPECT_EQ(Play().midCgY[3], 10);
}

TEST_F(Pictures, CutInArrivesAfterItsTicksAndCutOutFadesAndLetsGo) {
    LayerRecord cut;
    cut.number = 4;
    cut.width = 128;
    cut.height = 96;
    cut.x = 0;
    cut.y = 300;
    cut.targetX = 200;
    cut.targetY = 300;
    cut.endTime = 8;  // a duration of 0 reaches here as 8: one tick
    cut.animFlags = AnimMove;
    cut.alpha = 1;
    g_DrawEffect.CutIn(cut, "cut");
    const LayerRecord& r = Slot(kCutInLayer + 4);
    ASSERT_TRUE(r.inUse);
    EXPECT_EQ(r.srcY, 1u);
    EXPECT_EQ(r.tickLimit, 1);
    Frame(8);
    EXPECT_FALSE(r.Has(AnimMove));
    EXPECT_FLOAT_EQ(r.vertices[0].x, 199.5f);
    EXPECT_EQ(r.x, 0);  // x keeps the start

    TUTexture* picture = r.texture;
    LayerRecord out;
    out.number = 4;
    out.targetX = 600;
    out.targetY = 300;
    out.endTime = 80;
    g_DrawEffect.CutOut(out);
    EXPECT_EQ(r.x, 200);
    Run(96);
    EXPECT_FALSE(r.inUse);
    EXPECT_EQ(g_Textures.RefCount(picture), 0);
}

TEST_F(Pictures, AFullPictureNamedFromItsOwnRecordKeepsItsName) {
    g_DrawEffect.ShowFullCg("bgA", false, nullptr);
    g_DrawEffect.ShowFullCg(Play().fullCg, false, nullptr);
    EXPECT_STREQ(Play().fullCg, "bgA");
}
