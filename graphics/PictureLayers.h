#pragma once
// Layer numbers and groups of the scenario's pictures and effects.
#include <cstdint>

// Full-screen picture, its soft-focus copies and its outgoing copy.
constexpr uint32_t kBackgroundLayer = 501;
constexpr uint32_t kSoftFocusLayer = 503;  // 503-505
constexpr uint32_t kBackgroundOutLayer = 1001;
// Middle picture of position p: 639 + 4p, copies on the next two numbers;
// its outgoing copy during a full-screen transition on 1035 + p.
constexpr uint32_t kMidLayer = 639;
constexpr uint32_t kMidLayerStep = 4;
constexpr uint32_t kMidOutLayer = 1035;
constexpr uint32_t kCutInLayer = 2150;
constexpr uint32_t kColourFillLayer = 1499;
// Transition tiles: stencil writers from 100 on.
constexpr uint32_t kTileLayer = 100;
// Named animations: on the background 503 + slot, else 2200 + slot below
// slot 90 and 3000 + slot from it.
constexpr uint32_t kAnimeBackLayer = 503;
constexpr uint32_t kAnimeLayer = 2200;
constexpr uint32_t kAnimeHighLayer = 3000;

constexpr int32_t kGroupText = 0;
constexpr int32_t kGroupTiles = 52;
constexpr int32_t kGroupPictures = 100;
constexpr int32_t kGroupOutgoing = 101;
constexpr int32_t kGroupFading = 102;
constexpr int32_t kGroupAnime = 103;
constexpr int32_t kGroupSoftFocus = 110;
constexpr int32_t kGroupParticles = 180;

constexpr float kScreenW = 1024;
constexpr float kScreenH = 768;
