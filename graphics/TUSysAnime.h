#pragma once
// Named frame animations: blinking eyes, the click-wait cursor and other
// loops. Each of the 100 slots owns one layer whose source rectangle it
// moves from frame to frame on the millisecond clock. The definitions are
// the definition tables' (looked up by name when a slot starts).
#include <cstdint>
#include <string>

#include "graphics/TUAnimeSlot.h"

struct AnimeDefinition;

class TUSysAnime {
public:
    static constexpr int kSlotCount = 100;
    static constexpr int kHighSlot = 90;    // slots from here lie on 3000 + slot
    static constexpr int kCursorSlot = 91;  // the click-wait cursor
    static constexpr uint32_t kFadeInMs = 120;
    static constexpr int32_t kOnePass = 500;  // a repeat count that plays one pass

    TUSysAnime() = default;
    virtual ~TUSysAnime();
    TUSysAnime(const TUSysAnime&) = delete;
    TUSysAnime& operator=(const TUSysAnime&) = delete;

    // Starts the named animation in the slot at (x, y); nothing happens for
    // a name no definition carries, a bad slot or a picture that is missing.
    void Start(const char* name, float x, float y, int32_t width, int32_t height, int slot,
               bool onBackground, double scale);
    // Starts from a definition directly (Start looks it up by name).
    void StartDefinition(const AnimeDefinition& definition, float x, float y, int32_t width,
                         int32_t height, int slot, bool onBackground, double scale);
    void StopSlot(int slot);
    void StopAll();
    // A start made once the message text (group 0) has faded in.
    void SetPending(const char* name, float x, float y, int32_t width, int32_t height, int slot,
                    bool onBackground);
    void RunPending();
    void CancelPending() { pending_.pending = false; }
    bool HasPending() const { return pending_.pending; }
    // The per-frame step.
    void Update();
    // How long from now until a frame's step would change a slot or start
    // the pending one: 0 when one is due, kNever while none runs.
    static constexpr uint32_t kNever = UINT32_MAX;
    uint32_t MsToNextStep(uint32_t now) const;
    // Whether the last Update moved a slot on to its next frame.
    bool SteppedLastUpdate() const { return stepped_; }

    const TUAnimeSlot& GetSlot(int slot) const { return slots_[slot]; }
    bool IsRunning(int slot) const { return slot >= 0 && slot < kSlotCount && slots_[slot].running; }

private:
    struct Pending {
        bool pending = false;
        std::string name;
        float x = 0, y = 0;
        int32_t width = 0, height = 0;
        int slot = 0;
        bool onBackground = false;
    };

    static bool SlotInRange(int slot, const char* operation);
    static uint32_t LoopWait(const TUAnimeSlot& s);
    void Step(int slot, uint32_t now);
    void SetAnimeLayer(int slot);
    void SetFrame(int slot);

    TUAnimeSlot slots_[kSlotCount];
    Pending pending_;
    bool stepped_ = false;
};
