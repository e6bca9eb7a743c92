#pragma once
// The program's fixed layer numbers and layer groups, all in one table: a
// higher number lies on top, and a group is deleted, faded or moved as one.
#include <cstdint>

// ---- layers ---------------------------------------------------------------
// Tiles of the tile transitions, 100-355: stencil writers.
constexpr uint32_t kTileLayer = 100;
constexpr uint32_t kBackdropLayer = 500;  // texture "bgb"
// Full-screen picture, its soft-focus copies 503-505 and its outgoing copy.
constexpr uint32_t kBackgroundLayer = 501;
constexpr uint32_t kSoftFocusLayer = 503;
constexpr uint32_t kBackgroundOutLayer = 1001;
// The movie picture: under the pictures, or above them.
constexpr uint32_t kMovieLayer = 502;
constexpr uint32_t kMovieAboveLayer = 2195;
// Named animation slot i: on the background 503 + i, else 2200 + i below
// slot 90 and 3000 + i from it.
constexpr uint32_t kAnimeBackLayer = 503;
constexpr uint32_t kAnimeLayer = 2200;
constexpr uint32_t kAnimeHighLayer = 3000;
// Particles: 515-574, 576-635, 1046-1105.
constexpr uint32_t kParticleLayers[] = {515, 576, 1046};
// Middle picture of position p: 639 + 4p, copies on the next two numbers;
// its outgoing copy during a full-screen transition on 1035 + p.
constexpr uint32_t kMidLayer = 639;
constexpr uint32_t kMidLayerStep = 4;
constexpr uint32_t kMidOutLayer = 1035;
constexpr uint32_t kColourFillLayer = 1499;
constexpr uint32_t kCutInLayer = 2150;  // cut-in n on 2150 + n
constexpr uint32_t kBlackCoverLayer = 2197;
// A stage's own screen background (also the backlog's).
constexpr uint32_t kStageBackLayer = 2301;
constexpr uint32_t kStageInfoLayer = 2302;  // a screen's explanation line
constexpr uint32_t kCharacterSelectLayer = 2308;  // 2308-2311
constexpr uint32_t kMessageWindowLayer = 2310;    // 2310-2312
// UI element i, and the elements created on top (the system box's buttons).
constexpr uint32_t kUiLayerBase = 2315;
constexpr uint32_t kUiTopLayerBase = 5215;
constexpr uint32_t kVoiceIconLayer = 2620;  // + character row, the volume screen
constexpr uint32_t kSideBarLayers[] = {5200, 5201};  // wide mode
constexpr uint32_t kSystemBoxLayer = 5205;           // 5205-5207
constexpr uint32_t kGalleryViewLayer = 5298;
constexpr uint32_t kStageCoverLayer = 5299;  // the stage switch's fade

// ---- the stencil ranges ---------------------------------------------------
// Layers 100-399 write 1 wherever they draw; layers 1000-1044 draw only
// where it is still 0.
constexpr uint32_t kStencilWriteFirst = 100;
constexpr uint32_t kStencilWriteLast = 399;
constexpr uint32_t kStencilReadFirst = 1000;
constexpr uint32_t kStencilReadLast = 1044;

// In the wide full-screen mode every layer is drawn this far right, so the
// logical screen sits in the middle.
constexpr float kWideShift = 128.0f;

// ---- groups ---------------------------------------------------------------
// Text groups are 0-15 and 70-94.
constexpr int32_t kGroupText = 0;
constexpr int32_t kGroupTiles = 52;
constexpr int32_t kGroupPictures = 100;
constexpr int32_t kGroupOutgoing = 101;
constexpr int32_t kGroupFading = 102;
constexpr int32_t kGroupAnime = 103;  // also the movie
constexpr int32_t kGroupMessageWindow = 104;
constexpr int32_t kGroupBase = 105;  // backdrop and side bars
constexpr int32_t kGroupBlackCover = 106;
constexpr int32_t kGroupUi = 107;
constexpr int32_t kGroupStage = 109;  // what a screen draws for itself
constexpr int32_t kGroupSoftFocus = 110;
constexpr int32_t kGroupBacklog = 111;
constexpr int32_t kGroupChoiceText = 112;  // the choices' texts
constexpr int32_t kGroupSystemBox = 113;
constexpr int32_t kGroupStageInfo = 121;  // the explanation line
constexpr int32_t kGroupGalleryView = 114;
constexpr int32_t kGroupStageIcons = 120;  // redrawn by the screen every frame
constexpr int32_t kGroupCharacterSelect = 125;
constexpr int32_t kGroupParticles = 180;
