/*
 * Keeps buttons, sliders and scroll bars in one fixed table, draws them as picture layers and
 * turns mouse positions into values. A slider or scroll bar owns further table entries for its
 * knob and caps; these are marked as parts, and searches by id pass over them. Update refreshes
 * the pictures and hands drags to Click. The value of a bar is not stored: it is worked out from
 * where the knob stands, so whatever moves a knob sets the value. Elements keep unshifted
 * positions; only hit rectangles and mouse positions use screen x.
 */
#include "app/TUUserInterface.h"

#include <algorithm>
#include <cstring>

#include "app/Globals.h"
#include "app/InputCodes.h"
#include "graphics/PictureLayer.h"
#include "app/TUInputControl.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"
#include "platform/GraphicsDevice.h"

namespace {

constexpr int kKnob = 0, kUpperCap = 1;  // the lower cap follows the upper

// Text that is too long is cut one byte short of the buffer, so the result stays terminated; a
// null source gives an empty text.
void CopyText(char (&dst)[kUiTextSize], const char* src) {
    std::memset(dst, 0, sizeof(dst));
    if (src) std::memcpy(dst, src, strnlen(src, sizeof(dst) - 1));
}

int Trunc(double v) { return static_cast<int>(v); }

// Negative values are held at zero first, because converting a negative float to an unsigned type
// is undefined.
uint32_t Texel(float v) { return static_cast<uint32_t>(std::max(v, 0.0f)); }

// Where the pictures of the two scroll-bar layouts lie.
struct ScrollLayout {
    float pictureDx[3];      // normal, hover, on: x from the source x, plus widths
    int pictureWidths[3];    // how many bar widths further right each lies
    bool hoverUsesOffset;    // hover and on lie lower by the picture offset
    float knobDx;            // knob x from the bar's x
    int knobWidth;           // 0: the bar's width
    int minKnobHeight;
    float knobSrcDx;         // from source x + width
    int capWidth, capHeight;
    float capDx;
    float capSrcX, capSrcY[2];
};

constexpr ScrollLayout kScrollLayouts[2] = {
    {{0, 2, 4}, {0, 1, 2}, false, 0, 0, 0, 2, 28, 3, 4, 2, {751, 756}},
    {{1, 3, 31}, {0, 1, 1}, true, 3, 23, 2, 3, 22, 5, 3, 793, {297, 304}},
};

// Anything other than kUiScrollBar gets the second layout, so this is meaningful only for the two
// scroll-bar kinds.
const ScrollLayout& LayoutFor(int kind) { return kScrollLayouts[kind == kUiScrollBar ? 0 : 1]; }

}  // namespace

// The wide mode draws everything 128 pixels right; hit rectangles follow.
float TUUserInterface::ToScreenX(float x) { return gralink::ScreenMode() == gralink::kScreenModeWide ? x + kWideShift : x; }

float TUUserInterface::ToLogicalX(float x) { return gralink::ScreenMode() == gralink::kScreenModeWide ? x - kWideShift : x; }

// Only forgets the elements: their layers stay up and their texture references stay held.
// RemoveAll is the one that gives those back.
void TUUserInterface::Clear() {
    std::memset(elements_, 0, sizeof(elements_));
    count_ = 0;
}

// Fills gaps left by removed elements before it grows the table. count_ is therefore the highest
// slot reached, not the number of elements in use, and loops up to it must test inUse. Returns -1
// when the table is full.
int TUUserInterface::FindFreeElement() {
    for (int i = 0; i < count_; ++i) {
        if (!elements_[i].inUse) return i;
    }
    if (count_ >= kUiElementCount) return -1;
    return count_++;
}

// Passing true for unlocked hides locked elements, as clicks need; the value getters and setters
// pass false and so still reach a locked bar.
UiElement* TUUserInterface::Find(int id, bool unlocked) {
    for (int i = 0; i < count_; ++i) {
        UiElement& e = elements_[i];
        if (e.inUse && !e.isPart && e.id == id && !(unlocked && e.locked)) return &e;
    }
    return nullptr;
}

UiElement* TUUserInterface::NewElement(int kind, int id, float x, float y, int width, int height, const char* texture) {
    int slot = FindFreeElement();
    if (slot < 0) return nullptr;
    UiElement& e = elements_[slot];
    // Also clears the lock left by an earlier user of the slot, so an element made after LockAll
    // can be clicked.
    std::memset(&e, 0, sizeof(e));
    e.kind = kind;
    e.id = id;
    e.toggle = kTogglePlain;
    e.radioGroup = -1;
    e.layer = kUiLayerBase + slot;
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    // Absent parts are marked -1 because 0 is a real table slot.
    std::fill(e.partLayer, e.partLayer + 3, -1);
    std::fill(e.partSlot, e.partSlot + 3, -1);
    e.inUse = 1;
    CopyText(e.textureName, texture);
    if (texture) e.texture = g_Textures.LoadTexture(nullptr, e.textureName, 0, true);
    return &e;
}

// Source size and drawn size are separate, so a scaled button stretches its picture. Negative
// sizes are held at zero, since as unsigned numbers they would become huge.
void TUUserInterface::SubmitLayer(const UiElement& e, int layer, int srcWidth, int srcHeight) {
    SetPictureLayer({.number = static_cast<uint32_t>(layer), .group = kGroupUi, .x = e.x, .y = e.y,
                     .width = static_cast<uint32_t>(std::max(e.width, 0)),
                     .height = static_cast<uint32_t>(std::max(e.height, 0)), .srcX = Texel(e.srcX[kUiNormal]),
                     .srcY = Texel(e.srcY[kUiNormal]), .srcWidth = static_cast<uint32_t>(std::max(srcWidth, 0)),
                     .srcHeight = static_cast<uint32_t>(std::max(srcHeight, 0)), .texture = e.texture,
                     .textureName = e.textureName});
}

// Starts from a copy of the layer as it stands, so its size, texture and group carry over and only
// place, source and colour change.
void TUUserInterface::ResubmitLayer(int layer, float srcX, float srcY, float x, float y) {
    LayerRecord copy = g_Layers.GetLayer(static_cast<uint32_t>(layer));
    copy.srcX = Texel(srcX);
    copy.srcY = Texel(srcY);
    copy.x = x;
    copy.y = y;
    copy.colour = {255, 255, 255, 255};
    g_Layers.SetLayer(copy);
}

// Takes the source position from the layer, not from the element, so a knob showing its hover
// picture keeps it while it moves.
void TUUserInterface::MoveLayer(int layer, float x, float y) {
    const LayerRecord& r = g_Layers.GetLayer(static_cast<uint32_t>(layer));
    ResubmitLayer(layer, static_cast<float>(r.srcX), static_cast<float>(r.srcY), x, y);
}

// Takes off the shift that CreateScrollBarKind added to the first picture, giving back the source
// x the caller passed in.
float TUUserInterface::BaseSrcX(const UiElement& e) { return e.srcX[kUiNormal] - LayoutFor(e.kind).pictureDx[0]; }

void TUUserInterface::ShowPicture(UiElement& e, int state) {
    e.state = state;
    ResubmitLayer(e.layer, e.srcX[state], e.srcY[state], e.x, e.y);
}

void TUUserInterface::CreateButton(const ButtonSpec& s) {
    const int width = Trunc(s.width * s.scale), height = Trunc(s.height * s.scale);
    UiElement* e = NewElement(kUiButton, s.id, s.x, s.y, width, height, s.texture);
    if (!e) return;
    e->userValue = s.userValue;
    e->toggle = s.toggle;
    e->radioGroup = s.radioGroup;
    // The layer number is derived from the table slot, which keeps the layers of different
    // elements apart within one base. The default set by NewElement is replaced here.
    const int slot = static_cast<int>(e - elements_);
    e->layer = s.onTop ? kUiTopLayerBase + slot : kUiLayerBase + slot + s.layerOffset;
    // Three pictures one under the other when the texture has room, else
    // side by side; two pixels between them.
    const int texHeight = e->texture ? e->texture->Height() : 0;
    // With source y 2 and height 55, the texture must be taller than 2 + 110 + 2 = 114; the
    // pictures then start at rows 2, 59 and 116. Without a texture the height counts as 0.
    const bool stacked = texHeight > s.srcY + 2 * s.height + 2;
    for (int k = 0; k < 3; ++k) {
        e->srcX[k] = stacked ? s.srcX : s.srcX + k * (s.width + 2);
        e->srcY[k] = stacked ? s.srcY + k * (s.height + 2) : s.srcY;
    }
    CopyText(e->userText, s.userText);
    SubmitLayer(*e, e->layer, s.width, s.height);
    g_Input.SetHitRect(s.id, Trunc(ToScreenX(s.x)), Trunc(s.y), width, height);
}

int TUUserInterface::AddPart(UiElement& owner, int index, const PartSpec& part) {
    // The table is a plain array, so the owner reference stays valid while another element is
    // added.
    UiElement* p = NewElement(kUiButton, 0, part.x, part.y, part.width, part.height, nullptr);
    if (!p) return -1;
    p->isPart = 1;
    p->texture = owner.texture;  // the owner holds the one reference
    CopyText(p->textureName, owner.textureName);
    // A part changes only its source y on hover, so its three x values are the same.
    std::fill(p->srcX, p->srcX + 3, part.srcX);
    p->srcY[kUiNormal] = part.srcY;
    p->srcY[kUiHover] = p->srcY[kUiOn] = part.hoverSrcY;
    const int slot = static_cast<int>(p - elements_);
    owner.partLayer[index] = p->layer;
    owner.partSlot[index] = slot;
    SubmitLayer(*p, p->layer, part.width, part.height);
    p->layer = 0;  // the owner names the part's layer
    return slot;
}

void TUUserInterface::CreateSlider(const BarSpec& b, int knobWidth, int knobHeight, float knobSrcX, float knobSrcY) {
    UiElement* e = NewElement(kUiSlider, b.id, b.x, b.y, b.width, b.height, b.texture);
    if (!e) return;
    e->steps = b.steps;
    for (int k = 0; k < 3; ++k) {
        e->srcX[k] = b.srcX;
        e->srcY[k] = b.srcY + k * (b.height + 2);
    }
    SubmitLayer(*e, e->layer, b.width, b.height);
    // The hit rectangle reaches half a knob past each end, so the knob can be grabbed at either
    // extreme. A bar 200 wide with a knob 11 wide gets a rectangle that starts 5 pixels to the
    // left and is 210 wide.
    const int halfKnob = (knobWidth - 1) / 2;
    g_Input.SetHitRect(b.id, Trunc(ToScreenX(b.x)) - halfKnob, Trunc(b.y), b.width + knobWidth - 1, b.height);
    AddPart(*e, kKnob, {b.x, b.y, knobWidth, knobHeight, knobSrcX, knobSrcY, knobSrcY + knobHeight + 2});
}

void TUUserInterface::CreateScrollBar(const BarSpec& bar, int trackLength, float yOffset) {
    CreateScrollBarKind(kUiScrollBar, bar, trackLength, yOffset, 0);
}

void TUUserInterface::CreateScrollBarB(const BarSpec& bar, int trackLength, float yOffset, float pictureOffset) {
    CreateScrollBarKind(kUiScrollBarB, bar, trackLength, yOffset, pictureOffset);
}

void TUUserInterface::CreateScrollBarKind(int kind, const BarSpec& b, int trackLength, float yOffset,
                                          float pictureOffset) {
    const ScrollLayout& L = LayoutFor(kind);
    UiElement* e = NewElement(kind, b.id, b.x, b.y, b.width, b.height, b.texture);
    if (!e) return;
    // Steps and track length must be set before StepPixels is called below, as it reads both.
    e->steps = b.steps;
    e->trackLength = trackLength;
    for (int k = 0; k < 3; ++k) {
        // In the first layout, source x 100 and width 20 give pictures at 100, 122 and 144.
        e->srcX[k] = b.srcX + L.pictureDx[k] + float(L.pictureWidths[k] * b.width);
        e->srcY[k] = b.srcY + (k > 0 && L.hoverUsesOffset ? pictureOffset : 0);
    }
    SubmitLayer(*e, e->layer, b.width, b.height);  // the track, at the unshifted y
    g_Input.SetHitRect(b.id, Trunc(ToScreenX(b.x)), Trunc(b.y), b.width, b.height);
    // From here on, y is the top of the knob's travel rather than the top of the track picture;
    // the value arithmetic measures from it.
    e->y = b.y + Trunc(yOffset);
    const float top = e->y;

    const int knobWidth = L.knobWidth ? L.knobWidth : b.width;
    // A track of 200 with 10 steps gives 20 pixels a step and a knob of 18. With one pixel a step
    // the result would be -1, which the layout's minimum replaces.
    const int knobHeight = std::max(StepPixels(*e) - 2, L.minKnobHeight);
    const int centred = (b.height - knobHeight) >> 1;
    float knobSrcY;
    // With fewer than two steps the knob picture is cut from its top; otherwise it is cut from the
    // middle of the bar's height.
    if (b.steps < 2) {
        knobSrcY = Trunc(kind == kUiScrollBar ? yOffset : pictureOffset) + b.srcY;
    } else {
        knobSrcY = (kind == kUiScrollBar ? 0 : Trunc(pictureOffset) - Trunc(yOffset)) + b.srcY + centred;
    }
    const float knobSrcX = b.srcX + b.width + L.knobSrcDx;
    AddPart(*e, kKnob, {b.x + L.knobDx, top, knobWidth, knobHeight, knobSrcX, knobSrcY, knobSrcY});
    for (int c = 0; c < 2; ++c) {
        // The upper cap ends where the knob begins and the lower one starts where it ends.
        // PlaceScrollKnob repeats this sum and must stay in step with it.
        const float capY = c == 0 ? top - L.capHeight : top + knobHeight;
        AddPart(*e, kUpperCap + c,
                {b.x + L.capDx, capY, L.capWidth, L.capHeight, L.capSrcX, L.capSrcY[c], L.capSrcY[c]});
    }
}

// The scroll-bar code divides by this result, so it must not be zero. Without steps the whole
// track counts as one step.
int TUUserInterface::StepPixels(const UiElement& e) const {
    // More steps than track pixels would make a zero step; hold it at one.
    if (e.steps <= 0) return std::max(e.trackLength, 1);
    return std::max(e.trackLength / e.steps, 1);
}

void TUUserInterface::Update(int hoverId) {
    for (int i = 0; i < count_; ++i) {
        UiElement& e = elements_[i];
        // Locked elements are passed over and so keep the picture they last showed. Parts are
        // drawn through their owner.
        if (!e.inUse || e.locked || e.isPart) continue;
        if (e.kind == kUiButton || e.kind == kUiSlider) RefreshButton(e, hoverId);
        if (e.kind == kUiScrollBar || e.kind == kUiScrollBarB) RefreshScrollBar(e, hoverId);
        // Buttons are left out, because a held drag would otherwise toggle them again on each
        // update.
        if (e.kind != kUiButton && g_Input.GetKey() == kInputDrag && e.id == hoverId) Click(e.id);
    }
}

void TUUserInterface::RefreshButton(UiElement& e, int hoverId) {
    const bool hovered = e.id == hoverId && e.toggle != kToggleNoHover;
    // Hover wins over on, so a switched-on button shows its on picture only when the cursor is
    // elsewhere.
    const int state = hovered ? kUiHover : (e.toggle == 1 ? kUiOn : kUiNormal);
    ShowPicture(e, state);
    if (e.kind == kUiSlider && e.partSlot[kKnob] >= 0) {
        UiElement& knob = Part(e, kKnob);
        const int knobState = hovered ? kUiHover : kUiNormal;
        ResubmitLayer(e.partLayer[kKnob], knob.srcX[knobState], knob.srcY[knobState], knob.x, knob.y);
    }
}

// Only the knob is redrawn; the track keeps its picture. The knob's source x is rewritten in
// place: in the first layout, with source x 100 and width 20, it is 122 normally and 144 on hover.
void TUUserInterface::RefreshScrollBar(UiElement& e, int hoverId) {
    if (e.partSlot[kKnob] < 0) return;
    UiElement& knob = Part(e, kKnob);
    if (e.id == hoverId && e.toggle != kToggleNoHover) {
        e.state = kUiHover;
        knob.srcX[kUiNormal] = e.srcX[kUiOn];
    } else {
        e.state = e.toggle == 1 ? kUiOn : kUiNormal;
        knob.srcX[kUiNormal] = BaseSrcX(e) + e.width + 2;
    }
    ResubmitLayer(e.partLayer[kKnob], knob.srcX[kUiNormal], knob.srcY[kUiNormal], knob.x, knob.y);
}

bool TUUserInterface::Click(int id) {
    UiElement* e = Find(id, true);
    if (!e) return false;
    switch (e->kind) {
    case kUiButton:
        ClickButton(*e);
        break;
    case kUiSlider:
        ClickSlider(*e);
        break;
    default:
        ClickScrollBar(*e);
        break;
    }
    return true;
}

void TUUserInterface::ClickButton(UiElement& e) {
    // A negative toggle marks a button that does not switch, so the click leaves it unchanged.
    if (e.toggle < 0) return;
    if (e.toggle == 1) {
        if (e.radioGroup != -1) return;  // a radio button stays on
        e.toggle = 0;
        e.state = kUiHover;
        return;
    }
    if (e.radioGroup != -1) {
        // The whole group is switched off first, locked members included, so that at most this one
        // is on afterwards.
        for (int i = 0; i < count_; ++i) {
            UiElement& other = elements_[i];
            if (other.inUse && !other.isPart && other.radioGroup == e.radioGroup) other.toggle = 0;
        }
    }
    e.toggle = 1;
    e.state = kUiOn;
}

void TUUserInterface::ClickSlider(UiElement& e) {
    if (e.partSlot[kKnob] < 0) return;
    UiElement& knob = Part(e, kKnob);
    // ToScreenX(0) is the wide-mode shift by itself, so the bar's left edge is compared with the
    // mouse in screen pixels.
    const float left = ToScreenX(0) + e.x;
    const float mouseX = std::clamp(static_cast<float>(g_Input.CursorPosition().x), left, left + SliderTop(e));
    const uint32_t halfKnob = (static_cast<uint32_t>(knob.width) - 1) / 2;
    // Puts the knob's centre under the cursor. With the bar at 100, a knob 11 wide and the mouse
    // at 130 in normal mode, the knob goes to 125, which GetSliderValue reads as 125 + 5 - 100 =
    // 30.
    knob.x = ToLogicalX(mouseX - static_cast<float>(halfKnob));
    MoveLayer(e.partLayer[kKnob], knob.x, knob.y);
}

void TUUserInterface::ClickScrollBar(UiElement& e) {
    const float mouseY = std::clamp(static_cast<float>(g_Input.CursorPosition().y), e.y,
                                    e.y + static_cast<float>(e.trackLength - 1));
    // Values run from the highest at the top to 0 at the bottom. With 10 steps of 20 pixels, a
    // click 45 pixels down gives 10 - (2 + 1) = 7. An uneven track can give -1 at its end, which
    // PlaceScrollKnob clamps to 0.
    const int value = e.steps - (Trunc((mouseY - e.y) / StepPixels(e)) + 1);
    SetSliderValue(e.id, value);
}

// Whole steps between the top of the travel and the knob, 0 at the top. The knob must exist;
// callers test for it first.
int TUUserInterface::ScrollQuotient(const UiElement& e) {
    return Trunc((Part(e, kKnob).y - e.y) / StepPixels(e));
}

int TUUserInterface::GetState(int id) {
    UiElement* e = Find(id, false);
    return e ? e->state : -1;
}

bool TUUserInterface::IsOn(int id) {
    UiElement* e = Find(id, false);
    return e && e->kind == kUiButton && e->toggle == 1;
}

int TUUserInterface::GetSliderValue(int id) {
    UiElement* e = Find(id, false);
    if (!e || e->partSlot[kKnob] < 0) return 0;
    const UiElement& knob = Part(*e, kKnob);
    // Adds back the half knob width that SetSliderValue takes off.
    if (e->kind == kUiSlider) return std::clamp(Trunc(knob.x + (knob.width - 1) / 2.0f - e->x), 0, SliderTop(*e));
    return e->steps - (ScrollQuotient(*e) + 1);
}

int TUUserInterface::GetSliderTop(int id) {
    UiElement* e = Find(id, false);
    return e && e->kind == kUiSlider ? SliderTop(*e) : 0;
}

int TUUserInterface::GetSliderScaled(int id, int whole) {
    const int top = GetSliderTop(id);
    if (top <= 0 || whole <= 0) return 0;
    // The product is formed in 64 bits, since value times whole could overflow an int.
    return static_cast<int>(int64_t{GetSliderValue(id)} * whole / top);
}

void TUUserInterface::SetSliderScaled(int id, int amount, int whole) {
    const int top = GetSliderTop(id);
    if (top <= 0 || whole <= 0) return;
    // Rounded up, so that truncating on the way back lands on the amount.
    const int64_t part = std::clamp(amount, 0, whole);
    // With top 150 and whole 100, amount 33 is placed at 50, and 50 * 100 / 150 reads back as 33;
    // truncating to 49 would read back as 32. The round trip holds while top is at least whole.
    SetSliderValue(id, static_cast<int>((part * top + whole - 1) / whole));
}

void TUUserInterface::SetSliderValue(int id, int value) {
    UiElement* e = Find(id, false);
    if (!e || e->partSlot[kKnob] < 0) return;
    UiElement& knob = Part(*e, kKnob);
    if (e->kind == kUiSlider) {
        knob.x = e->x + std::clamp(value, 0, SliderTop(*e)) - (knob.width - 1) / 2.0f;
        MoveLayer(e->partLayer[kKnob], knob.x, knob.y);
        return;
    }
    if (e->kind == kUiScrollBar || e->kind == kUiScrollBarB) PlaceScrollKnob(*e, value);
}

void TUUserInterface::PlaceScrollKnob(UiElement& e, int value) {
    value = std::clamp(value, 0, std::max(e.steps - 1, 0));
    UiElement& knob = Part(e, kKnob);
    const int steps = std::max(e.steps, 1);
    // The extra pixel keeps the knob just inside its step. With y 100, track 200 and 10 steps,
    // value 7 lands at 301 - 160 = 141, which is 41 pixels down, or 2 whole steps, and reads back
    // as 7. Using double spreads an uneven remainder along the track.
    knob.y = static_cast<float>(Trunc(e.trackLength + e.y + 1 - double(value + 1) * e.trackLength / steps));
    MoveLayer(e.partLayer[kKnob], knob.x, knob.y);
    const float capY[2] = {knob.y - LayoutFor(e.kind).capHeight, knob.y + knob.height};
    for (int c = 0; c < 2; ++c) {
        if (e.partSlot[kUpperCap + c] < 0) continue;
        UiElement& cap = Part(e, kUpperCap + c);
        cap.y = capY[c];
        MoveLayer(e.partLayer[kUpperCap + c], cap.x, cap.y);
    }
}

void TUUserInterface::SliderStepUp(int id) {
    UiElement* e = Find(id, false);
    if (!e || (e->kind != kUiScrollBar && e->kind != kUiScrollBarB) || e->partSlot[kKnob] < 0) return;
    // The quotient is one less than the steps above the current value, so steps - n is one value
    // higher. At the top the quotient is 0, and the minimum of 1 keeps the highest value.
    const int n = std::max(ScrollQuotient(*e), 1);
    PlaceScrollKnob(*e, e->steps - n);
}

void TUUserInterface::SliderStepDown(int id) {
    UiElement* e = Find(id, false);
    if (!e || (e->kind != kUiScrollBar && e->kind != kUiScrollBarB) || e->partSlot[kKnob] < 0) return;
    const int n = ScrollQuotient(*e) + 2;
    // Normally one value lower: 10 steps and quotient 2 go from 7 to 6. At the bottom, quotient 9
    // makes n 11, and the second branch holds the value at 0.
    PlaceScrollKnob(*e, n <= e->steps ? e->steps - n : e->steps - n + 1);
}

void TUUserInterface::SwitchOff(int id) {
    UiElement* e = Find(id, true);
    if (!e || e->kind != kUiButton || (e->toggle != 0 && e->toggle != 1)) return;
    e->toggle = 0;
    e->state = kUiHover;
}

// Affects only elements that exist now; those created later start unlocked.
void TUUserInterface::LockAll() {
    for (int i = 0; i < count_; ++i) {
        if (elements_[i].inUse) elements_[i].locked = 1;
    }
}

void TUUserInterface::RemoveElement(UiElement& e) {
    g_Layers.HideLayer(static_cast<uint32_t>(e.layer));
    // Only the owner releases the texture. Parts borrow its pointer, so they are wiped below
    // without a release of their own.
    if (e.texture) g_Textures.ReleaseTexture(e.texture);
    for (int k = 0; k < 3; ++k) {
        // The layer must be hidden through the owner's copy of the number, as AddPart zeroed the
        // part's own.
        if (e.partLayer[k] >= 0) g_Layers.HideLayer(static_cast<uint32_t>(e.partLayer[k]));
        if (e.partSlot[k] >= 0) std::memset(&elements_[e.partSlot[k]], 0, sizeof(UiElement));
    }
    std::memset(&e, 0, sizeof(e));
    // Zeroing left slot number 0 in these fields, which would name a real element.
    std::fill(e.partLayer, e.partLayer + 3, -1);
    std::fill(e.partSlot, e.partSlot + 3, -1);
}

// Goes on after the first match, so duplicates of an id are removed too.
void TUUserInterface::Remove(int id) {
    for (int i = 0; i < count_; ++i) {
        UiElement& e = elements_[i];
        if (!e.inUse || e.isPart || e.id != id) continue;
        g_Input.DisableHitRect(id);
        RemoveElement(e);
    }
}

void TUUserInterface::RemoveAll() {
    for (int i = 0; i < count_; ++i) {
        UiElement& e = elements_[i];
        if (e.inUse && !e.isPart) RemoveElement(e);
    }
    // The table can start again from slot 0, because the parts were wiped along with their owners.
    count_ = 0;
}
