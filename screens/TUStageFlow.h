#pragma once
// The flow chart: the scenes the player has seen, by route and by up to ten
// filter toggles, with the picture and description of the selected one. A
// second click on the selected scene plays on from its start by loading the
// save record the scenario wrote there.
#include <cstdint>
#include <string>

#include "screens/FlowSceneList.h"
#include "screens/TUStage.h"

class TUStageFlow : public TUStage {
public:
    enum FlowState : int32_t { kOpen = 0, kActive = 1, kLeaving = 3 };
    // Button ids.
    static constexpr int kFirstToggle = 0;
    static constexpr int kLastToggleSlot = 13;  // the clear button switches 0-13 off
    static constexpr int kFirstRow = 14;
    static constexpr int kScrollUp = 24;
    static constexpr int kScrollDown = 25;
    static constexpr int kScrollBar = 26;
    static constexpr int kFirstRouteTab = 27;
    static constexpr int kRouteCount = 3;
    static constexpr int kClearFilter = 31;
    static constexpr int kBack = 32;
    // Local flags of the current record: the route, and 199 + the scene
    // last entered.
    static constexpr int kRouteFlag = 8;
    static constexpr int kLastSceneFlag = 51;

    TUStageFlow();
    void Init() override { state_ = kOpen; }
    bool Run() override;
    void Build() override;
    void OnMouseMove() override;
    void OnInput(uint32_t code) override;
    void OnRelease() override;

    const FlowSceneList& List() const { return list_; }
    int Route() const { return route_; }
    const std::string& SheetName() const { return sheet_; }

private:
    void Open();
    void DrawHighlight();
    void OnKey(uint32_t key);
    void BuildList();
    void BuildRows();
    void BuildScrollBar();
    void Scroll();
    void StepScroll(bool up);
    void DrawList();
    void DrawRow(int entry, int row);
    void ShowSelection();
    void Activate() override;
    void OnRow(int row);
    void ChooseRoute(int route);
    void ClearFilter();
    void Back();
    void SetSheet();
    // The current route's list panel.
    void ShowPanel();
    void CreateFixedButtons();
    uint32_t FilterMask();
    void PlaceRowPicture(float x, float y, uint32_t width, uint32_t height, uint32_t srcX, uint32_t srcY);

    int route_ = 0;
    std::string sheet_;
    FlowSceneList list_;
    int32_t lastScene_ = -1;
    uint32_t mask_ = 0;
    uint32_t rowPictures_ = 0;
};
