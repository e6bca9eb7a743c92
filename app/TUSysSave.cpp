/*
 * Moves play data between three places: the current record, the table of slots in memory, and the
 * save file. Saving stamps the current record into a slot and writes the whole table; loading
 * reads the whole table back, sanitizes each record and copies one slot out. Restoring a game does
 * the same load, then replays the record through a RestoreSteps object in a fixed order: clear,
 * sound, pictures, movie, effects, and last the script position. Reading replaces the table, so
 * changes made only in memory, such as a cleared slot, are lost unless they are written first.
 */
#include "app/TUSysSave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/AppTexts.h"
#include "app/GameRestoreSteps.h"
#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "app/GuardedRecordWrite.h"
#include "foundation/SafeNames.h"
#include "platform/Platform.h"

namespace {

constexpr int kLastMusicTrack = 99;

bool ValidSlot(int slot) { return slot >= 0 && slot < kSaveSlotCount; }

void StampTime(PlayStateRecord& r) {
    const plat::LocalTime t = plat::Time().Now();
    r.year = static_cast<uint16_t>(t.year);
    r.month = static_cast<uint8_t>(t.month);
    r.day = static_cast<uint8_t>(t.day);
    r.hour = static_cast<uint8_t>(t.hour);
    r.minute = static_cast<uint8_t>(t.minute);
    r.second = static_cast<uint8_t>(t.second);
}

}  // namespace

// Slot 7 gives "pSaveThumb007". Slot numbers end at 499, so three digits are enough.
std::string SlotThumbnailName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "pSaveThumb%03d", slot);
    return name;
}

bool TUSysSave::IsUsed(int slot) const { return ValidSlot(slot) && records_[slot].used == 1; }

void TUSysSave::ResetState() {
    current_ = PlayStateRecord{};
    std::fill(current_.midCgScale, current_.midCgScale + kScriptSlotCount, 1.0);
    current_.windowMode = 2;
    current_.fontSize = 24;
}

std::string TUSysSave::FilePath() const { return g_SysMain.GetDataFolder() + "brw_save.dat"; }

bool TUSysSave::SaveSlot(int slot) {
    if (!ValidSlot(slot)) return false;
    StampTime(current_);
    // Kept so that a failed write can be undone; otherwise the table would show a save that the
    // file does not hold.
    const PlayStateRecord previous = records_[slot];
    records_[slot] = current_;
    // Marked on the stored copy, because the current record may still carry 0 here, as it does
    // after a reset.
    records_[slot].used = 1;
    if (WriteFile()) return true;
    records_[slot] = previous;
    return false;
}

bool TUSysSave::LoadSlot(int slot) {
    if (!ValidSlot(slot) || !ReadFile()) return false;
    if (!IsUsed(slot)) return false;
    current_ = records_[slot];
    return true;
}

bool TUSysSave::ClearSlot(int slot) {
    if (!ValidSlot(slot)) return false;
    records_[slot] = PlayStateRecord{};
    return true;
}

bool TUSysSave::WriteFile() { return WriteGuardedRecord(file_, FilePath(), records_, sizeof(records_)); }

bool TUSysSave::ReadFile() {
    if (!file_.Read(FilePath(), records_, sizeof(records_))) return false;
    for (PlayStateRecord& r : records_) Sanitize(r);
    return true;
}

bool TUSysSave::RestoreGame(int slot) {
    GameRestoreSteps steps;
    return RestoreGame(slot, steps);
}

// Loading comes first, so that a slot that cannot be restored leaves the
// running game on screen.
bool TUSysSave::RestoreGame(int slot, RestoreSteps& steps) {
    // The order of the tests matters: the range test guards the index, and the file must be read
    // before the used byte and the resume offset mean anything.
    if (!ValidSlot(slot) || !ReadFile() || !IsUsed(slot) || !steps.CanResumeAt(records_[slot].resumeOffset)) {
        plat::MessageBoxes().Show(AppTextOf(AppText::System), AppTextOf(AppText::SlotNotLoaded), 0);
        return false;
    }
    steps.ClearScreen();
    current_ = records_[slot];
    // This is a reference to the live record, not a copy, so a step that writes play data changes
    // what the lines below read.
    const PlayStateRecord& r = current_;
    steps.RestartMusic(r.musicTrack);
    // The steps count channels from 1 and the record from 0: channel 1 plays ambient[0].
    for (int channel = 1; channel <= kAmbientChannelCount; ++channel) {
        steps.RestartAmbient(channel, r.ambient[channel - 1]);
    }
    // Later steps write into the record: keep what they would change.
    const bool zoom = r.zoomActive == 1;
    const float zoomX = r.zoomX, zoomY = r.zoomY;
    const int32_t zoomScale = r.zoomScale, zoomDuration = r.zoomDuration;
    EffectRecord shake;
    std::memcpy(&shake, r.shake, sizeof shake);
    const uint32_t resume = r.resumeOffset;

    // An empty name means that no picture was showing; the picture slots and the movie below use
    // the same test.
    if (r.fullCg[0]) steps.ShowFullPicture(r.fullCg, static_cast<float>(r.fullCgX), static_cast<float>(r.fullCgY));
    for (int s = 0; s < kScriptSlotCount; ++s) {
        if (r.midCg[s][0]) {
            steps.ShowMiddlePicture(s, r.midCg[s], static_cast<float>(r.midCgX[s]), static_cast<float>(r.midCgY[s]));
        }
    }
    for (int s = 0; s < kScriptSlotCount; ++s) {
        if (!r.blurCg[s][0]) continue;
        BlurRecord blur;
        std::memcpy(&blur, r.blurRecord[s], sizeof blur);
        steps.ShowBlurPicture(s, r.blurCg[s], static_cast<float>(r.blurCgX[s]), static_cast<float>(r.blurCgY[s]), blur);
    }
    if (r.movie[0]) steps.PlayMovie(r.movie, r.movieLoop, r.movieMode);
    steps.RefreshFlagWindow();
    steps.RunEffect({.kind = kEffectQuickFade, .duration = 10});
    // The colour fill keeps four of its five bytes: the last stands for both.
    steps.RunEffect({.kind = kEffectColourFill, .duration = 0,
                     .bytes = {r.colourEffect[0], r.colourEffect[1], r.colourEffect[2], r.colourEffect[3],
                               r.colourEffect[3]}});
    // The scale is stored in thousandths: 1500 is passed on as 1.5.
    if (zoom) steps.Zoom(zoomX, zoomY, static_cast<float>(zoomScale) / 1000.0f, zoomDuration);
    if (shake.kind == kEffectShake) steps.RunEffect(shake);
    // The result is held so that pending input is dropped whether or not the script could resume.
    const bool resumed = steps.Resume(resume);
    steps.DropInput();
    return resumed;
}

void TUSysSave::Sanitize(PlayStateRecord& r) const {
    r.statusText[kStatusTextSize - 1] = '\0';
    SanitizeName(r.fullCg, true);
    for (int i = 0; i < kScriptSlotCount; ++i) {
        SanitizeName(r.midCg[i], true);
        SanitizeName(r.blurCg[i], true);
    }
    for (auto& name : r.anime) SanitizeName(name, true);
    for (auto& name : r.ambient) SanitizeName(name, true);
    SanitizeName(r.movie, false);
    // A refused path becomes the empty name, which RestoreGame takes as no movie.
    if (!IsSafeMoviePath(r.movie, g_SysMain.GetDataFolder())) r.movie[0] = '\0';
    r.gosubDepth = std::min<uint8_t>(r.gosubDepth, kGosubDepth);
    if (r.musicTrack > kLastMusicTrack) r.musicTrack = 0;
    if (codeLimit_ != 0) {
        // An offset equal to the code size is already outside: with a size of 1000, 999 is kept
        // and 1000 becomes 0.
        if (r.resumeOffset >= codeLimit_) r.resumeOffset = 0;
        for (uint32_t& ret : r.gosubReturn) {
            if (ret >= codeLimit_) ret = 0;
        }
    }
}
