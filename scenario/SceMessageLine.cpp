/*
 * Splits a source line from the left into voice, speaker and text, each step shortening `rest`.
 * For example, "w1234567Ken「Hi」" gives voice "w1234567", speaker "Ken" and text "「Hi」".
 */
#include "scenario/SceMessageLine.h"

#include "scenario/SceWords.h"

namespace {
constexpr std::string_view kOpening = "\x81\x75\x81\x69\x81\x79";  // 「 （ 【
constexpr std::string_view kClosing = "\x81\x76\x81\x6a\x81\x7a";  // 」 ） 】
constexpr size_t kVoiceSize = 8;
constexpr size_t kSpeakerLimit = 199;
}  // namespace

bool NeedsContinuation(std::string_view line) {
    return sce::FindDoubleByte(line, kOpening) != std::string_view::npos &&
           sce::FindDoubleByte(line, kClosing) == std::string_view::npos;
}

SceLineError SplitMessageLine(std::string_view line, SceMessageParts* out) {
    *out = SceMessageParts{};
    std::string_view rest = line;
    if (!rest.empty() && rest[0] == 'w') {
        if (rest.size() < kVoiceSize) return SceLineError::VoiceTooShort;
        out->hasVoice = true;
        out->voice = rest.substr(0, kVoiceSize);
        rest.remove_prefix(kVoiceSize);
    }
    // "@!" skips the speaker search, so text before a bracket stays part of the message.
    if (rest.substr(0, 2) == "@!") {
        rest.remove_prefix(2);
    } else {
        size_t at = sce::FindDoubleByte(rest, kOpening);
        // A bracket at offset 0 means no speaker. The bracket itself stays in the text, as only
        // the bytes before it are removed.
        if (at != std::string_view::npos && at > 0) {
            if (at > kSpeakerLimit) return SceLineError::SpeakerTooLong;
            out->hasSpeaker = true;
            out->speaker = rest.substr(0, at);
            rest.remove_prefix(at);
        }
    }
    if (rest.empty()) return SceLineError::EmptyText;
    out->text = rest;
    return SceLineError::None;
}
