#pragma once
// The game's own yes/no box drawn over the current screen. It decides
// nothing: the stage that opened it hit-tests the yes (256) and no (257)
// buttons and closes it.
class TUSystemMessageBox {
public:
    TUSystemMessageBox() = default;
    virtual ~TUSystemMessageBox() = default;

    // Builds the box for message line n; false when n < 0 or confirmations
    // are switched off (nothing drawn, nothing locked).
    bool Open(int message);
    // (Re)creates the yes and no buttons while a box is open.
    void CreateButtons();
    void Clear() { message_ = -1; }
    int GetMessage() const { return message_; }

private:
    int message_ = -1;
};
