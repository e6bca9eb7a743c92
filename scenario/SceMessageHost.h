#pragma once
// The message, window, choice and wait instructions' work, which belongs to
// the message window, the choice window and the application's timer. The
// interpreter has already set the resume offset, the read mark and the
// sub-state. Every call does nothing unless the host takes it.
#include <cstdint>
#include <vector>

#include "scenario/SceAt.h"

// A message line (0xc8-0xcb, also inside a message block): voice and
// speaker null when the line has none.
struct SceMessage {
    SceAt at;
    const char* voice = nullptr;
    const char* speaker = nullptr;
    const char* text = nullptr;
    int serial = 0;
    int bracket = 0;  // 0, 1 for "（", 2 for "【"
    bool inBlock = false;  // a line of a message block (0xcc ... 0xcd)
};

// Select and SelectPrint, or CardSelect: the choices' texts in order.
struct SceChoices {
    SceAt at;
    bool card = false;
    std::vector<const char*> texts;
};

// MessageModeSet, ShowWindow, FontSize, Wait: the one number each takes.
struct SceNumber {
    SceAt at;
    int32_t value = 0;
};

class SceMessageHost {
public:
    virtual ~SceMessageHost() = default;

    virtual void Message(const SceMessage&) {}
    virtual void Choices(const SceChoices&) {}
    virtual void MessageModeSet(const SceNumber&) {}
    virtual void ShowWindow(const SceNumber&) {}
    virtual void FontSize(const SceNumber&) {}
    // Wait: the application's timer (the interpreter then requests the
    // timer wait).
    virtual void Wait(const SceNumber&) {}
};
