/*
 * Builds a slot's picture in stages: Capture composes a 1024 x 768 scene from the names in the
 * save record, Reduce shrinks it into small_, and WriteSlot writes the PNG. The compose methods
 * paint into scene_ from back to front, so a later one covers an earlier one. WriteChange carries
 * a capture past the freeing of both pictures in a working file, which WriteSlot prefers to
 * small_. While local flag 9 is 1 or more, Capture does nothing and WriteSlot takes a numbered
 * fixed picture.
 */
#include "app/SaveThumbnail.h"

#include <algorithm>
#include <cstdio>

#include "foundation/AppTexts.h"
#include "app/Globals.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "foundation/DataPaths.h"
#include "foundation/SafeNames.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUTextureControl.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"

namespace {

constexpr char kWorkPicture[] = "pSaveThumbChange";
constexpr int kSceneFlag = 7;
constexpr int kScenePictureFlag = 9;
constexpr int kCharacterSelect = 100;
constexpr uint32_t kOpaque = 0xFF000000u;
// The middle pictures from the back to the front (9 is not drawn).
constexpr int kMiddleOrder[] = {5, 8, 7, 6, 0, 1, 4, 3, 2};

void Report(AppText text) { plat::MessageBoxes().Show(AppTextOf(AppText::System), AppTextOf(text), 0); }

// An area of a source picture (inclusive bounds) blended at its place:
// target = source + (dx, dy).
struct Area {
    // Both ends count, so 2 to 89 covers 88 columns.
    int x0, x1, y0, y1;
    int dx, dy;
};

// Blends an area over the scene, clipped to the source and the scene.
// alphaOverride >= 0 replaces the alpha of every texel that is not clear.
void BlendArea(const plat::Image& src, const Area& a, plat::Image& scene, int alphaOverride = -1) {
    // The target limits are moved into source coordinates by subtracting dx: with dx = -100 the
    // first usable column is 100, which lands on target column 0. An area wholly outside leaves x1
    // below x0, and the loops do not run.
    const int x0 = std::max(a.x0, std::max(0, -a.dx)), x1 = std::min({a.x1, src.width - 1, scene.width - 1 - a.dx});
    const int y0 = std::max(a.y0, std::max(0, -a.dy)), y1 = std::min({a.y1, src.height - 1, scene.height - 1 - a.dy});
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const uint32_t s = src.At(x, y);
            uint32_t alpha = s >> 24;
            if (alpha == 0) continue;
            // Clear texels were skipped before this, so an override changes the strength of the
            // picture but keeps its outline.
            if (alphaOverride >= 0) alpha = static_cast<uint32_t>(alphaOverride);
            uint32_t& d = scene.At(x + a.dx, y + a.dy);
            d = SaveThumbnail::Blend(s, d, alpha);
        }
    }
}

// The message-window buttons as the wide screen mode composes them.
constexpr Area kWindowButtons[] = {
    {2, 89, 2, 31, 307, 734},    {92, 179, 2, 31, 313, 734},  {182, 255, 2, 31, 319, 734},
    {256, 329, 2, 31, 325, 734}, {330, 413, 2, 31, 330, 734}, {404, 493, 2, 31, 335, 734},
    {2, 97, 66, 97, 831, 670},   {100, 173, 66, 97, 837, 670}, {174, 201, 66, 97, 716, 495},
    {202, 229, 66, 97, 717, 495}, {230, 257, 66, 97, 718, 495}, {258, 285, 66, 97, 719, 495},
    {2, 73, 162, 267, 930, 454},
};

}  // namespace

// Each channel is mixed in floating point and truncated, and the result is opaque whatever the
// alpha: source 200 over 100 at alpha 128 gives 100.39 + 49.80, stored as 150. Alpha has to lie in
// 0-255, since 255 - alpha is unsigned and would wrap.
uint32_t SaveThumbnail::Blend(uint32_t src, uint32_t dst, uint32_t alpha) {
    const double a = alpha / 255.0, rest = (255 - alpha) / 255.0;
    uint32_t out = kOpaque;
    for (int shift : {16, 8, 0}) {
        const double s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= static_cast<uint32_t>(a * s + rest * d) << shift;
    }
    return out;
}

void SaveThumbnail::Reduce(const plat::Image& scene, plat::Image* small) {
    if (small->width != kPictureSize || small->height != kPictureSize) *small = plat::Image(kPictureSize, kPictureSize);
    // 6.4 is both 1024 / 160 and 768 / 120. Row 119 samples around 761, so rows 759 to 763; at row
    // 0 the clamp leaves 0 to 2, and count keeps the average right for the smaller box.
    const float step = 6.4f;
    for (int y = 0; y < kHeight; ++y) {
        const int cy = static_cast<int>(static_cast<float>(y) * step);
        for (int x = 0; x < kWidth; ++x) {
            const int cx = static_cast<int>(static_cast<float>(x) * step);
            uint32_t sum[3] = {}, count = 0;
            for (int sy = std::max(cy - 2, 0); sy <= std::min(cy + 2, scene.height - 1); ++sy) {
                for (int sx = std::max(cx - 2, 0); sx <= std::min(cx + 2, scene.width - 1); ++sx) {
                    const uint32_t p = scene.At(sx, sy);
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                    ++count;
                }
            }
            // A scene too small to reach this sample point gives no texels; the divisor 1 then
            // yields black instead of a division by zero.
            if (count == 0) count = 1;
            small->At(x, y) = kOpaque | (sum[0] / count) << 16 | (sum[1] / count) << 8 | sum[2] / count;
        }
    }
}

bool SaveThumbnail::ReadPicture(const std::string& name, plat::Image* out) {
    // An empty name in the record ends here without a box, which lets the compose methods skip it.
    if (name.empty() || !IsBareName(name)) return false;
    TUTexture* texture = g_Textures.LoadTexture(nullptr, name.c_str(), 0, false);
    if (!texture) return false;
    const bool read = plat::ReadTexture(*texture, out);
    g_Textures.ReleaseTexture(texture);
    if (!read) Report(AppText::TargetNotLocked);
    return read;
}

void SaveThumbnail::Capture(const ChoiceView& choices) {
    const PlayStateRecord& record = *g_Save.GetData();
    if (record.localFlags[kScenePictureFlag] >= 1) return;
    scene_ = plat::Image(kSceneWidth, kSceneHeight, kOpaque);
    ComposeBackground(record);
    ComposeMiddlePictures(record);
    if (choices.count > 0) ComposeChoices(choices);
    Reduce(scene_, &small_);
    plat::Files().Remove(FilePath(kWorkPicture));
}

void SaveThumbnail::ComposeBackground(const PlayStateRecord& record) {
    plat::Image picture;
    // Without its background the scene lies on black.
    if (!ReadPicture(record.fullCg, &picture)) return;
    for (int y = 0; y < std::min(picture.height, kSceneHeight); ++y) {
        for (int x = 0; x < std::min(picture.width, kSceneWidth); ++x) scene_.At(x, y) = picture.At(x, y) | kOpaque;
    }
}

void SaveThumbnail::ComposeMiddlePictures(const PlayStateRecord& record) {
    for (int slot : kMiddleOrder) {
        plat::Image picture;
        if (!ReadPicture(record.midCg[slot], &picture)) continue;
        // The recorded x is the picture's centre and y its top edge: a picture 400 wide at x 512
        // starts at 312.
        const int left = record.midCgX[slot] - picture.width / 2;
        BlendArea(picture, {0, picture.width - 1, 0, picture.height - 1, left, record.midCgY[slot]}, scene_);
    }
}

void SaveThumbnail::ComposeChoices(const ChoiceView& choices) {
    if (choices.count == kCharacterSelect) {
        ComposeCharacterSelect();
        return;
    }
    bool wide = false;
    // The order of the test matters, as wide is filled in only on success. In the normal mode the
    // copied screen already shows the choices, and nothing is added.
    if (CopyBackBuffer(&wide) && wide) ComposeWideChoices(choices);
}

void SaveThumbnail::ComposeCharacterSelect() {
    plat::Image sheet;
    if (ReadPicture("pCracterSelec", &sheet)) {
        for (int k = 0; k < 2; ++k) {
            // The area from column 610 goes down first, 10 pixels right of and below the equally
            // large one that then covers it. For k = 1 they start at x 571 and 561.
            BlendArea(sheet, {610, 911, 2, 431, 171 + 400 * k - 610, 77 - 2}, scene_);
            BlendArea(sheet, {304 * k, 304 * k + 301, 2, 431, 161 + 400 * k - 304 * k, 67 - 2}, scene_);
        }
    }
    plat::Image window;
    if (ReadPicture("pCracterSelectWindow", &window)) {
        BlendArea(window, {2, 1023, 2, 197, 0, 537 - 2}, scene_);
        // Drawn second because its target rows 584-623 lie inside the rows 537-732 of the first
        // area.
        BlendArea(window, {2, 1023, 201, 240, 0, 584 - 201}, scene_);
    }
}

// The screen as drawn replaces the scene, unless the back buffer is wider
// (the wide mode), where the choices are composed from their pictures.
bool SaveThumbnail::CopyBackBuffer(bool* wide) {
    plat::GraphicsDevice* device = g_GraSystem.GetDevice();
    plat::LockedRect rect;
    int width = 0, height = 0;
    if (!device || !device->LockBackBuffer(&rect, &width, &height)) {
        Report(AppText::NoBackBuffer);
        return false;
    }
    *wide = width > kSceneWidth;
    if (!*wide) {
        for (int y = 0; y < std::min(height, kSceneHeight); ++y) {
            const uint32_t* row = rect.Row(y);
            for (int x = 0; x < std::min(width, kSceneWidth); ++x) scene_.At(x, y) = row[x] | kOpaque;
        }
    }
    device->UnlockBackBuffer();
    return true;
}

void SaveThumbnail::ComposeWideChoices(const ChoiceView& choices) {
    plat::Image picture;
    if (ReadPicture("pSelect", &picture)) {
        // The smaller number keeps choices.y[c] in range if count exceeds the positions supplied.
        // Source row 2 of the strip lands on the choice's y.
        const int n = std::min<int>(choices.count, static_cast<int>(choices.y.size()));
        for (int c = 0; c < n; ++c) BlendArea(picture, {165, 856, 2, 55, 0, choices.y[c] - 2}, scene_);
    }
    if (ReadPicture("pMessageWindow", &picture)) {
        const int alpha = static_cast<int>(g_Config.GetData()->windowAlpha & 0xFF);
        // With dy = 498, source row 269 lands on the last scene row, 767, and BlendArea clips the
        // rest.
        BlendArea(picture, {2, 1023, 2, 300, 2, 498}, scene_, alpha);
    }
    if (ReadPicture("pMessageWindowButton", &picture)) {
        for (const Area& a : kWindowButtons) BlendArea(picture, a, scene_);
    }
}

std::string SaveThumbnail::FilePath(const std::string& picture) const {
    return DataPath(g_SysMain.GetDataFolder(), DataKind::Picture, picture + ".png");
}

bool SaveThumbnail::WriteSlot(uint32_t slot) {
    const PlayStateRecord& record = *g_Save.GetData();
    plat::Image picture;
    const plat::Image* source = nullptr;
    if (record.localFlags[kScenePictureFlag] < 1) {
        // The working file comes before small_, which WriteChange empties once it has written that
        // file.
        if (g_Textures.ImageExists(kWorkPicture)) {
            if (ReadPicture(kWorkPicture, &picture)) source = &picture;
        } else {
            source = Get();
        }
    } else {
        char name[32];
        // A flag value of 7 gives p_sc007.
        std::snprintf(name, sizeof name, "p_sc%03d", record.localFlags[kSceneFlag]);
        if (ReadPicture(name, &picture)) source = &picture;
    }
    // An older picture of the slot must not stand for the new save.
    const std::string path = FilePath(SlotThumbnailName(static_cast<int>(slot)));
    if (source && plat::SavePngFile(path, *source)) return true;
    plat::Files().Remove(path);
    if (!source) return true;  // nothing to show: the slot's frame stays empty
    Report(AppText::ThumbnailNotSaved);
    return false;
}

void SaveThumbnail::WriteChange() {
    // Without a capture, a working file already on disk is left as it is.
    if (!Get()) return;
    plat::SavePngFile(FilePath(kWorkPicture), small_);
    Free();
}

void SaveThumbnail::Free() {
    scene_ = plat::Image();
    small_ = plat::Image();
}
