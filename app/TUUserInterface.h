#pragma once
// Every clickable control of the current screen. Each element draws itself
// as one layer (a sub-rectangle of its texture) and registers a mouse hit
// rectangle under its id.
#include <algorithm>
#include <cstdint>

#include "app/UiElement.h"
#include "graphics/LayerNumbers.h"

struct LayerRecord;

constexpr int kUiElementCount = 800;

struct ButtonSpec {
    int id = 0;
    float x = 0, y = 0;
    int width = 0, height = 0;
    float srcX = 0, srcY = 0;
    const char* texture = "";
    int toggle = kTogglePlain;
    int radioGroup = -1;
    int userValue = 0;
    const char* userText = nullptr;
    bool onTop = false;
    double scale = 1.0;
    int layerOffset = 0;
};

struct BarSpec {
    int id = 0;
    float x = 0, y = 0;
    int width = 0, height = 0;
    float srcX = 0, srcY = 0;
    int steps = 0;
    const char* texture = "";
};

class TUUserInterface {
public:
    TUUserInterface() = default;
    virtual ~TUUserInterface() = default;

    void Clear();
    void CreateButton(const ButtonSpec& button);
    void CreateSlider(const BarSpec& bar, int knobWidth, int knobHeight, float knobSrcX, float knobSrcY);
    void CreateScrollBar(const BarSpec& bar, int trackLength, float yOffset);
    void CreateScrollBarB(const BarSpec& bar, int trackLength, float yOffset, float pictureOffset);

    void Update(int hoverId);
    bool Click(int id);
    int GetState(int id);
    // A check box or radio button that is on (whatever picture it shows).
    bool IsOn(int id);
    int GetSliderValue(int id);
    void SetSliderValue(int id, int value);
    // A slider's values run from 0 at the bar's left end to its top, the
    // bar's last pixel, at the right end: the one top every click, knob and
    // conversion uses, so that the right end is the whole range (a 401-pixel
    // bar gives 401 steps, 0-400). 0 when the id holds no slider.
    int GetSliderTop(int id);
    // The value as a part of `whole` (truncated), and the knob placed for
    // such a part; one round trip gives the part back whenever the top is at
    // least `whole`.
    int GetSliderScaled(int id, int whole);
    void SetSliderScaled(int id, int amount, int whole);
    void SliderStepUp(int id);
    void SliderStepDown(int id);
    void SwitchOff(int id);
    void LockAll();
    void Remove(int id);
    void RemoveAll();

    static float ToScreenX(float x);
    static float ToLogicalX(float x);

    // For tests and the stages: the element in a slot, and the count in use.
    const UiElement& GetElement(int slot) const { return elements_[slot]; }
    int GetCount() const { return count_; }

private:
    int FindFreeElement();
    // The first element in use with the id (parts never match), or null;
    // `unlocked` skips locked elements.
    UiElement* Find(int id, bool unlocked);
    UiElement* NewElement(int kind, int id, float x, float y, int width, int height, const char* texture);
    struct PartSpec {
        float x, y;
        int width, height;
        float srcX, srcY, hoverSrcY;
    };
    int AddPart(UiElement& owner, int index, const PartSpec& part);
    void SubmitLayer(const UiElement& e, int layer, int srcWidth, int srcHeight);
    void ResubmitLayer(int layer, float srcX, float srcY, float x, float y);
    void MoveLayer(int layer, float x, float y);
    void ShowPicture(UiElement& e, int state);
    static float BaseSrcX(const UiElement& e);
    void RefreshButton(UiElement& e, int hoverId);
    void RefreshScrollBar(UiElement& e, int hoverId);
    void ClickButton(UiElement& e);
    void ClickSlider(UiElement& e);
    void ClickScrollBar(UiElement& e);
    void PlaceScrollKnob(UiElement& e, int value);
    void CreateScrollBarKind(int kind, const BarSpec& bar, int trackLength, float yOffset, float pictureOffset);
    void RemoveElement(UiElement& e);
    UiElement& Part(const UiElement& e, int index) { return elements_[e.partSlot[index]]; }
    int StepPixels(const UiElement& e) const;
    static int SliderTop(const UiElement& e) { return std::max(e.width - 1, 0); }
    int ScrollQuotient(const UiElement& e);

    int count_ = 0;
    UiElement elements_[kUiElementCount] = {};
};
