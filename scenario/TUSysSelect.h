#pragma once
// The scenario's choices: up to five texts shown as wide buttons at fixed
// heights, or the character select (two portrait buttons and a window
// strip). The play stage reacts to their ids, 15 and up.
#include <cstdint>

#include "graphics/LayerNumbers.h"

struct ChoiceRecord {
    uint32_t y;
    char text[300];
    float textX, textY;
    uint32_t textLength;
};

class TUSysSelect {
public:
    static constexpr int kMaxChoices = 5;
    static constexpr int kRecordCount = 6;
    // The choice count that marks the character select.
    static constexpr int kCharacterSelect = 100;
    static constexpr int kCharacterChoices = 2;
    // Hit and button id of the first choice.
    static constexpr int kFirstChoiceId = 15;
    static constexpr int kChoiceLayerGroup = kGroupCharacterSelect;
    static constexpr int kChoiceTextGroup = 112;

    TUSysSelect() = default;
    virtual ~TUSysSelect();

    // -1 removes the choices; 100 is the character select.
    void SetCount(int count);
    int GetChoiceCount() const { return count_; }
    bool HasChoices() const { return count_ > 0; }
    bool IsCharacterSelect() const { return count_ == kCharacterSelect; }
    // Choices the player can take: 1-5, 2 for the character select, else 0.
    int GetShownCount() const;
    void AddChoice(int index, const char* text);
    const ChoiceRecord& GetChoice(int index) const;
    const char* GetChoiceText(int index) const;
    void ShowChoices(bool show);
    void ShowCharacterSelect();
    void RemoveButtons();

private:
    ChoiceRecord choices_[kRecordCount] = {};
    int count_ = -1;
};
