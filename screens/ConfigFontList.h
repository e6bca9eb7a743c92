#pragma once
// The configuration screen's list of installed faces: nine rows, each name
// drawn in its own face, scrolling round past either end, and the sample
// of the picked face above it. Any number of faces, none included, draws
// and scrolls safely.
#include <string>

class ConfigFontList {
public:
    static constexpr int kRows = 9;

    // The index of the face in the first row; 0 when there are no faces.
    int Top() const { return top_; }
    void SetTop(int top) { top_ = Wrap(top); }
    void Scroll(int delta) { SetTop(top_ + delta); }
    // The list's index of a face compared without case, or -1.
    static int Find(const char* face);
    // The face index shown in row k, or -1 for a row that stays empty
    // (fewer faces than rows, or none).
    int FaceAtRow(int row) const;

    // Deletes what the list drew and draws its rows again.
    void Draw() const;
    // The face's own name in that face above the list; nothing for an
    // index that is not in the list.
    static void ShowSample(int face);
    // Removes the rows and the sample.
    static void Erase();

private:
    static int Count();
    static int Wrap(int index);

    int top_ = 0;
};
