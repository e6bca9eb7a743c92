#pragma once
// The scenario engine's own texts (log lines, reports, boxes), kept as UTF-8
// in one table and handed out as CP932.
#include <string>

enum class SceText {
    LogStart,
    LogEnd,
    FlagWordOpen,        // 「 + word + FlagWordClose
    FlagWordClose,
    ReportCaption,
    LabelsFull,
    JumpsFull,
    TextsFull,
    MissingLabelOpen,    // + name + MissingLabelClose
    MissingLabelClose,
    PictureOpen,         // 画像ファイル「
    SoundOpen,           // 音ファイル「
    Unused,              // 」は、スクリプト内で使用されていません。
    Missing,             // 」は存在しません。
    NoCgFolder,
    NoVoiceFolder,
    Progress,
    NoEndIf,
    NoEndSelect,
    NoEndCardSelect,
    NoSelectPrintEnd,
    GosubLimit,
    DebugLinesFull,
    System,
    // Refusals of this compiler beyond those above.
    NotFlagWord,
    ValueWord,
    BadOperator,
    StrayElse,
    StrayEndIf,
    IfTooDeep,
    StrayCase,
    StrayBreak,
    StrayContinue,
    StrayEndSelect,
    NestedSelect,
    TooManyChoices,
    NoChoices,
    WordTooLong,
    LineTooLong,
    SpeakerTooLong,
    VoiceTooShort,
    EmptyText,
    UnclosedBracket,
    ImageTooLarge,
    TooManyMessages,
    // Run time.
    FlagNumberOpen,      // + number + FlagNumberClose
    FlagNumberClose,
    BadInstruction,
    NoProgress,
    BadGosub,
    BadJump,
    BadImage,
    NoImage,
    // Definition file.
    DefineBadRecord,   // 「 + keyword + DefineBadRecord
    DefineBadFile,
    // Compiles that cannot start or cannot be kept.
    FileOpen,            // ファイル「 + name + SourceUnreadable or CannotWrite
    SourceUnreadable,
    CannotWrite,
    DefineFull,
    DefineSkippedOpen,   // + type + DefineSkippedAt + offset + DefineSkippedClose
    DefineSkippedAt,
    DefineSkippedClose,
    // Message texts that open with these take the bracket kinds 1 and 2.
    ThoughtBracket,
    NoticeBracket,
    // Screens.
    ChoiceTaken,       // the backlog's line for a choice: + the choice's text
};

const std::string& SceTextOf(SceText id);
