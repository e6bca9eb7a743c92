#pragma once
// The program's own texts for its boxes, kept as UTF-8 in one table and
// handed out as CP932.
#include <string>

enum class AppText {
    System,           // caption of the frame's boxes
    SourceNotLocked,
    TargetNotLocked,
    NoBackBuffer,
    ThumbnailNotSaved,
    SlotNotLoaded,
    KeptOpen,         // 「 + file + KeptMiddle + kept copy + KeptClose
    KeptMiddle,
    KeptClose,
    // Starts that cannot go on.
    NoDisplay,
    NoInstanceLock,
    NoWindow,
    CompileFailed,
    MissingPictureOpen,  // + name + MissingPictureClose
    MissingPictureClose,
    UnreadablePictureClose,  // MissingPictureOpen + name + this: there but damaged
    ScreenTooSmall,
    ScreenModeFailed,
};

const std::string& AppTextOf(AppText id);
