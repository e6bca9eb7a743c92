#pragma once
// The gallery: the definition file's pictures as thumbnails, fifteen to a
// page, locked until one of their pictures has been seen; a click shows the
// picture full screen and further clicks step through every seen picture.
// A small music player beside it plays tracks 1-8 singly, in order or at
// random.
#include <cstdint>

#include "screens/ArtCatalog.h"
#include "screens/TUStage.h"

class TUStageArt : public TUStage {
public:
    enum ArtState : int32_t {
        kFirstVisit = 0,
        kRebuild = 1,  // the stage switch sets it when the gallery is left
        kLeaving = 3,
        kShowPicture = 4,
        kViewing = 5,
        kGrid = 8,
    };
    // Button ids.
    static constexpr int kFirstTab = 0;
    static constexpr int kFirstSlot = 12;
    static constexpr int kFirstTrack = 49;
    static constexpr int kBack = 69;
    static constexpr int kStop = 70;
    static constexpr int kRandom = 71;
    static constexpr int kSequential = 72;

    void Init() override { state_ = kFirstVisit; }
    bool Run() override;
    void Build() override;
    void OnMouseMove() override;
    void OnInput(uint32_t code) override;

    int32_t GetPage() const { return page_; }
    int32_t GetPageCount() const { return pages_; }
    int32_t GetTrack() const { return track_; }
    ArtPlayMode GetPlayMode() const { return mode_; }
    int32_t GetPicture() const { return picture_; }

private:
    // The picture table with the seen marks of the system record.
    static ArtCatalog Catalog();
    void Open();
    void CreateSlots(const ArtCatalog& catalog);
    void CreateMusicButtons();
    void UpdateHighlight();
    void ShowCg();
    void NextVariant();
    // Starts the next track once the current one has ended, by the play mode.
    void MusicStep(bool fullView);
    void PlayTrack(int32_t index);
    void ReturnToTitle();
    void Activate() override;
    void OpenSlot(int slot);
    void SetRandom();
    void SetSequential();
    void OnGridKey(uint32_t key);
    void OnViewKey(uint32_t key);
    void TurnPage(int delta);
    void CloseView();

    int32_t page_ = 0;
    int32_t pages_ = 1;
    int32_t track_ = -1;  // 0-7 for tracks 1-8
    ArtPlayMode mode_ = ArtPlayMode::Single;
    int32_t picture_ = -1;
    int highlighted_ = -1;       // the slot id the highlight lies on
    int32_t reportedHidden_ = 0;  // groups past the last page, logged once
};
