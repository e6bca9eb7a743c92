/*
 * Runs the gallery: a paged grid of thumbnails, a full-screen view and a small music player. Run
 * acts on state_ once a frame, while the input handlers mostly change state_, page_, picture_ and
 * track_ and leave drawing to Build or the next Run. OpenSlot leads to kShowPicture, where Run
 * draws the picture and moves on to kViewing; CloseView returns to the grid. Catalog is made
 * afresh whenever it is needed, and Build recreates all buttons from the fields, so the fields
 * must be set before it is called.
 */
#include "screens/TUStageArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/SystemRecord.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUUserInterface.h"
#include "foundation/GRandom.h"
#include "graphics/LayerNumbers.h"
#include "graphics/PictureLayer.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"
#include "platform/GraphicsDevice.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"
#include "screens/StageLayers.h"

namespace {

constexpr char kBackground[] = "pMuseum";
constexpr char kSheet[] = "pMuseumButton";
constexpr uint32_t kOpenMs = 400;
constexpr uint32_t kHighlightFadeMs = 100;
constexpr uint32_t kViewCloseMs = 20;
constexpr uint32_t kHighlightLayer = 2302;
constexpr uint32_t kFirstFrameLayer = 2400;
constexpr int32_t kGroupGalleryMusic = 115;
constexpr int32_t kGroupGalleryHighlight = 116;
constexpr int32_t kGroupGalleryFrames = 122;
constexpr int kThumbnailLayerOffset = 150;
constexpr int kColumns = 5;

// Where slot i's frame (and its locked picture) lies; the thumbnail lies
// two pixels further in.
float FrameX(int slot) { return 69.0f + 180 * (slot % kColumns); }
float FrameY(int slot) { return 88.0f + 130 * (slot / kColumns); }

ButtonSpec SheetButton(int id, float x, float y, float srcX, float srcY) {
    return {.id = id, .x = x, .y = y, .width = kWideButtonWidth, .height = kWideButtonHeight, .srcX = srcX, .srcY = srcY, .texture = kSheet};
}

}  // namespace

ArtCatalog TUStageArt::Catalog() {
    // A negative count is taken as no pictures.
    const int32_t count = std::max(g_SceSystem.GetCgCount(), 0);
    const SystemRecord& record = *g_Config.GetData();
    std::vector<std::string> names;
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = g_SceSystem.GetCgName(i);
        // A null name becomes an empty one instead of being skipped, so that catalog indices stay
        // equal to picture numbers.
        names.emplace_back(name ? name : "");
        // The record holds marks for the first kCgSeenCount pictures only. Later ones get no mark
        // and so count as unseen.
        if (i < kCgSeenCount) seen.push_back(record.cgSeen[i]);
    }
    return ArtCatalog(std::move(names), std::move(seen));
}

bool TUStageArt::Run() {
    switch (state_) {
    case kFirstVisit: case kRebuild: Open(); break;
    // One frame's step: the picture is drawn once, and kViewing then leaves it alone until a key
    // asks for another.
    case kShowPicture:
        ShowCg();
        state_ = kViewing;
        break;
    case kViewing: MusicStep(true); break;
    case kGrid:
        UpdateHighlight();
        MusicStep(false);
        break;
    default: break;
    }
    return false;
}

void TUStageArt::Open() {
    Build();
    state_ = kGrid;
    ShowStageBackground(kBackground);
    OpenFromBlack(kOpenMs);
}

void TUStageArt::Build() {
    // Everything from the last build goes first, because the new buttons and frames use the same
    // ids and layers again.
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    g_Layers.DeleteGroup(kGroupGalleryFrames);
    const ArtCatalog catalog = Catalog();
    pages_ = catalog.PageCount();
    // Build also runs on page turns and track changes, so the line is logged only when the number
    // differs from the last one reported.
    if (catalog.HiddenGroups() != reportedHidden_) {
        reportedHidden_ = catalog.HiddenGroups();
        g_SceMain.Log().Write("gallery: " + std::to_string(reportedHidden_) +
                              " picture groups lie past the last page and are not shown");
    }
    // Brings back a page past the end, such as 12 after viewing a picture of group 185, which
    // becomes 11. The catalog has at least one page, so the upper bound is never below 0.
    page_ = std::clamp(page_, 0, pages_ - 1);
    // The tabs are radio group 0 and the tracks group 1, so choosing a page does not switch off
    // the lit track.
    for (int n = 0; n < pages_; ++n) {
        g_Ui.CreateButton({.id = kFirstTab + n, .x = 274.0f + 51 * n, .y = 31, .width = 50, .height = 50,
                           .srcX = 2.0f + 52 * n, .srcY = 542, .texture = kSheet, .toggle = n == page_ ? 1 : 0,
                           .radioGroup = 0});
    }
    CreateSlots(catalog);
    CreateMusicButtons();
    g_Layers.DeleteGroup(kGroupGalleryMusic);
    g_Ui.Update(-1);
}

void TUStageArt::CreateSlots(const ArtCatalog& catalog) {
    for (int i = 0, frame = 0; i < kArtSlotsPerPage; ++i) {
        const int32_t group = catalog.GroupAt(page_, i);
        // Groups fill the slots without gaps, so the first empty slot ends the page.
        if (group < 0) break;
        const float x = FrameX(i), y = FrameY(i);
        if (catalog.IsUnlocked(group)) {
            // The button's texture name points into cell.sheet, so cell has to live until
            // CreateButton returns.
            const ArtCell cell = ArtCatalog::CellOf(group);
            g_Ui.CreateButton({.id = kFirstSlot + i, .x = x + 2, .y = y + 2, .width = 160, .height = 120,
                               .srcX = static_cast<float>(cell.sourceX), .srcY = static_cast<float>(cell.sourceY),
                               .texture = cell.sheet.c_str(), .layerOffset = kThumbnailLayerOffset});
        } else {
            g_Ui.CreateButton(
                {.id = kFirstSlot + i, .x = x, .y = y, .width = 166, .height = 126, .srcX = 2, .srcY = 764, .texture = kSheet});
        }
        // Locked and unlocked slots both get a frame, each on a layer of its own from 2400 up.
        ShowStagePicture({.layer = kFirstFrameLayer + static_cast<uint32_t>(frame++), .texture = kSheet, .x = x, .y = y,
                          .width = 166, .height = 126, .srcX = 170, .srcY = 764, .group = kGroupGalleryFrames});
    }
}

void TUStageArt::CreateMusicButtons() {
    for (int k = 0; k < kArtTrackCount; ++k) {
        // Even tracks stand on the left, odd ones on the right. Track 5 is column 1, row 2: drawn
        // at (527, 583) from source (408, 194). With track_ at -1 none is lit.
        g_Ui.CreateButton({.id = kFirstTrack + k, .x = 93.0f + 434 * (k % 2), .y = 513.0f + 35 * (k / 2),
                           .width = 404, .height = 30, .srcX = 2.0f + 406 * (k % 2), .srcY = 2.0f + 96 * (k / 2),
                           .texture = kSheet, .toggle = k == track_ ? 1 : 0, .radioGroup = 1});
    }
    g_Ui.CreateButton(SheetButton(kBack, 739, 31, 2, 386));
    g_Ui.CreateButton(SheetButton(kStop, 669, 687, 258, 386));
    ButtonSpec random = SheetButton(kRandom, 385, 687, 514, 386);
    // The two mode buttons take their state from mode_, so the choice outlasts every rebuild.
    random.toggle = mode_ == ArtPlayMode::Random ? 1 : 0;
    g_Ui.CreateButton(random);
    ButtonSpec sequential = SheetButton(kSequential, 101, 687, 770, 386);
    sequential.toggle = mode_ == ArtPlayMode::Sequential ? 1 : 0;
    g_Ui.CreateButton(sequential);
}

void TUStageArt::UpdateHighlight() {
    const bool onSlot = hovered_ >= kFirstSlot && hovered_ < kFirstSlot + kArtSlotsPerPage;
    // Run comes here each frame in the grid, so nothing is done unless the hover entered, left or
    // changed slots. Moving between two buttons that are not slots also ends here.
    if (hovered_ == highlighted_ || (!onSlot && highlighted_ < 0)) return;
    if (onSlot) {
        const int slot = hovered_ - kFirstSlot;
        // From slot to slot the old highlight is replaced at once; only leaving the slots fades it
        // out.
        g_Layers.DeleteGroup(kGroupGalleryHighlight);
        ShowStagePicture({.layer = kHighlightLayer, .texture = kSheet, .x = FrameX(slot), .y = FrameY(slot),
                          .width = 166, .height = 126, .srcX = 2, .srcY = 892, .group = kGroupGalleryHighlight});
        highlighted_ = hovered_;
    } else {
        g_Layers.FadeOutLayer(kHighlightLayer, kHighlightFadeMs, false);
        highlighted_ = -1;
    }
}

void TUStageArt::ShowCg() {
    g_Layers.DeleteGroup(kGroupGalleryView);
    const char* name = g_SceSystem.GetCgName(picture_);
    if (!name || !*name) return;  // an empty entry is never a texture name
    TUTexture* texture = g_Textures.LoadTexture(nullptr, name, 0, true);
    // The whole texture is stretched over 1024 by 768, whatever its own size. The same numbers
    // serve as source size when no texture was loaded.
    SetPictureLayer({.number = kGalleryViewLayer, .group = kGroupGalleryView, .width = 1024, .height = 768,
                     .srcWidth = static_cast<uint32_t>(texture ? texture->Width() : 1024),
                     .srcHeight = static_cast<uint32_t>(texture ? texture->Height() : 768),
                     .texture = texture, .textureName = name});
}

void TUStageArt::NextVariant() {
    // The search runs through the whole table, so after a group's last seen picture it goes on to
    // the next group and finally wraps to the start.
    const int32_t next = Catalog().NextSeen(picture_);
    if (next < 0) {
        g_Input.ClearKey();
        return;
    }
    picture_ = next;
}

void TUStageArt::MusicStep(bool fullView) {
    // A chosen track whose channel has fallen silent is taken as finished. That is why stopping
    // the music by hand must also set track_ to -1.
    if (track_ < 0 || g_SysMain.IsSoundPlaying(g_SysMain.GetBgmChannel())) return;
    // Only random play draws, so the shared sequence moves for nothing else.
    const uint32_t draw = mode_ == ArtPlayMode::Random ? static_cast<uint32_t>(GRandom::Next()) : 0;
    track_ = ArtNextTrack(mode_, track_, draw);
    if (track_ >= 0) {
        PlayTrack(track_);
    } else {
        g_SysMain.StopBgm(false);
    }
    // In the grid, the rebuild moves the light to the new track. In the full view it would bring
    // back the hit areas OpenSlot cleared, so it waits for CloseView.
    if (!fullView) Build();
}

void TUStageArt::PlayTrack(int32_t index) {
    // Played once, not looped: its end is what moves the player on.
    g_SysMain.PlayBgm(index + 1, 0, true);
}

void TUStageArt::ReturnToTitle() {
    g_Layers.DeleteGroup(kGroupGalleryHighlight);
    g_Layers.DeleteGroup(kGroupGalleryFrames);
    // Must go with the deleted highlight, or UpdateHighlight would take it as still on screen.
    highlighted_ = -1;
    LeaveFor(kStageTitle, kStageArt, kLeaving);
}

// ---- input ------------------------------------------------------------------

void TUStageArt::OnMouseMove() {
    if (state_ == kLeaving) return;
    TrackMouse();
}

void TUStageArt::OnInput(uint32_t code) {
    if (state_ == kLeaving) return;
    g_Input.SetKey(code);
    g_Input.UpdateRepeat();
    // In the other states the key is dropped, for instance between opening a slot and the frame
    // that draws its picture.
    if (state_ == kGrid) {
        OnGridKey(g_Input.GetKey());
    } else if (state_ == kViewing) {
        OnViewKey(g_Input.GetKey());
    }
}

void TUStageArt::OnGridKey(uint32_t key) {
    switch (key) {
    case kInputLeftButton: case kVkReturn: Activate(); break;
    case kInputRightButton: case kVkEscape: ReturnToTitle(); break;
    case kInputWheelUp: TurnPage(-1); break;
    case kInputWheelDown: TurnPage(1); break;
    default:
        if (!SwitchScreenMode(key)) PickUnderMouse();
        break;
    }
}

void TUStageArt::OnViewKey(uint32_t key) {
    switch (key) {
    case kInputLeftButton: case kVkReturn: case kVkPageDown: case kVkRight: case kVkDown: case kInputWheelDown:
        NextVariant();
        // Set even when NextVariant found nothing; the same picture is then drawn again.
        state_ = kShowPicture;
        break;
    // Taken here without effect, so these keys do not fall through to PickUnderMouse.
    case kVkPageUp: case kVkLeft: case kVkUp: case kInputWheelUp: break;
    case kInputRightButton: case kVkEscape: CloseView(); break;
    default:
        if (!SwitchScreenMode(key)) PickUnderMouse();
        break;
    }
}

void TUStageArt::TurnPage(int delta) {
    hovered_ = -1;
    // Adding pages_ keeps the sum from going negative: from page 0 of 3, a step of -1 gives (0 - 1
    // + 3) % 3 = 2. Build has set pages_ to at least 1 by then.
    page_ = (page_ + delta + pages_) % pages_;
    Build();
    g_Input.ClearKey();
}

void TUStageArt::CloseView() {
    // Back on the page of the picture shown last, which may not be the
    // page the view was opened from.
    page_ = Catalog().GroupOf(picture_) / kArtSlotsPerPage;
    // Hover and mouse position are forgotten before Build, and OnMouseMove comes after it, so the
    // pointer is tested against the new grid rather than old buttons.
    ResetHover();
    g_Input.ClearKey();
    g_Input.ResetMouse();
    Build();
    g_Layers.FadeOutLayer(kGalleryViewLayer, kViewCloseMs, true);
    OnMouseMove();
    state_ = kGrid;
}

void TUStageArt::Activate() {
    const int id = ClickHovered();
    if (id < 0) return;
    if (id >= kFirstTab && id < kFirstTab + kArtPageLimit) {
        page_ = id - kFirstTab;
        Build();
    } else if (id >= kFirstSlot && id < kFirstSlot + kArtSlotsPerPage) {
        OpenSlot(id - kFirstSlot);
    } else if (id >= kFirstTrack && id < kFirstTrack + kArtTrackCount) {
        // The old track stops before track_ changes, and playback starts in the same call, so
        // MusicStep does not see the silence between them as an ending.
        g_SysMain.StopBgm(false);
        track_ = id - kFirstTrack;
        PlayTrack(track_);
        // ClickHovered took the highlight off, and this branch has no rebuild, so the button under
        // the mouse is lit again here.
        g_Ui.Update(id);
    } else if (id == kBack) {
        ReturnToTitle();
    } else if (id == kStop) {
        track_ = -1;
        g_SysMain.StopBgm(false);
        Build();
    } else if (id == kRandom) {
        SetRandom();
    } else if (id == kSequential) {
        SetSequential();
    }
}

void TUStageArt::OpenSlot(int slot) {
    const ArtCatalog catalog = Catalog();
    // An empty slot gives group -1 and a locked one has no seen picture; both end in -1 and the
    // click does nothing.
    const int32_t first = catalog.FirstSeen(catalog.GroupAt(page_, slot));
    if (first < 0) return;
    picture_ = first;
    state_ = kShowPicture;
    // The grid stays underneath the picture, so its hit areas are removed to keep the mouse from
    // finding slots through it.
    g_Input.ClearHitAreas();
    ResetHover();
}

void TUStageArt::SetRandom() {
    // ClickHovered has already passed the click on, so this reads the button's state after it. The
    // mode buttons are in no radio group, so each has to switch the other off by hand; with both
    // off, the mode is Single.
    if (g_Ui.GetState(kRandom) == kUiOn) {
        mode_ = ArtPlayMode::Random;
        g_Ui.SwitchOff(kSequential);
    } else {
        mode_ = ArtPlayMode::Single;
    }
    g_Ui.Update(-1);
}

void TUStageArt::SetSequential() {
    mode_ = g_Ui.GetState(kSequential) == kUiOn ? ArtPlayMode::Sequential : ArtPlayMode::Single;
    g_Ui.SwitchOff(kRandom);
    g_Ui.Update(-1);
}
