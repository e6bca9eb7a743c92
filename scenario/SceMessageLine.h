#pragma once
// Splitting of one message line of the source into voice name, speaker name
// and message text.
#include <string>
#include <string_view>

struct SceMessageParts {
    bool hasVoice = false;
    bool hasSpeaker = false;
    std::string voice;    // exactly 8 bytes
    std::string speaker;  // at most 199 bytes
    std::string text;
};

enum class SceLineError { None, VoiceTooShort, SpeakerTooLong, EmptyText };

// An opening bracket 「 （ 【 without any closing 」 ） 】: the line goes on
// with the next word.
bool NeedsContinuation(std::string_view line);

SceLineError SplitMessageLine(std::string_view line, SceMessageParts* out);
