#pragma once
// Ids of the 25-entry stage table. Only the named ones hold a stage; the
// others serve as "from" codes only.
constexpr int kStageLogo = 0;
constexpr int kStageTitle = 1;
constexpr int kStageArt = 3;
constexpr int kStagePlay = 6;
constexpr int kStageSave = 7;
constexpr int kStageLoad = 10;
constexpr int kStageConfig = 13;
constexpr int kStageSound = 16;
constexpr int kStageFlow = 19;
constexpr int kStageQuit = 24;
constexpr int kStageCount = 25;
// Where a screen was entered from: ids 1 and 2 both count as the title side.
constexpr bool IsTitleSide(int stage) { return stage == kStageTitle || stage == kStageTitle + 1; }
