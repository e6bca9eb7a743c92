/*
 * Writes a record through its guard and, when the guard reports that it kept an older file, tells
 * the player both file names.
 */
#include "app/GuardedRecordWrite.h"

#include "foundation/AppTexts.h"
#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "foundation/GString.h"
#include "platform/Platform.h"
#include "platform/Win32Messages.h"

namespace {

// The file part of a path, scanned by whole characters.
std::string FileNameOf(const std::string& path) { return path.substr(TUSysMain::FolderOf(path).size()); }

}  // namespace

bool WriteGuardedRecord(RecordFileGuard& guard, const std::string& path, const void* data, size_t size) {
    std::string kept;
    // An empty kept after the write means that there is nothing to tell.
    const bool written = guard.Write(path, data, size, &kept);
    if (!kept.empty()) {
        plat::MessageBoxes().Show(g_SysMain.GetTitle(),
                                  AppTextOf(AppText::KeptOpen) + FileNameOf(path) + AppTextOf(AppText::KeptMiddle) +
                                      FileNameOf(kept) + AppTextOf(AppText::KeptClose),
                                  plat::MB_OK | plat::MB_ICONWARNING);
    }
    // The message does not alter the result: the caller gets the guard's answer even when a file
    // was kept.
    return written;
}
