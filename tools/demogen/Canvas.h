#pragma once
// A picture being drawn: 32-bit ARGB texels with the few primitives the
// recipes use. Colours are 0xAARRGGBB; everything is clipped.
#include <cstddef>
#include <cstdint>

#include "platform/Image.h"

namespace demogen {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class GradientKind { Vertical, Horizontal, Radial };

class Canvas {
public:
    Canvas(int width, int height) : image_(width, height, 0) {}

    const plat::Image& Image() const { return image_; }
    int Width() const { return image_.width; }
    int Height() const { return image_.height; }

    // Replaces the texels of the box.
    void Fill(const Box& box, uint32_t colour);
    // Replaces the texels of the box, or blends over them with `over`.
    void Gradient(const Box& box, uint32_t from, uint32_t to, GradientKind kind, bool over = false);
    // A rounded panel blended over what is there: fill, then a border of
    // the given width (0 none); corners are smoothed.
    void Panel(const Box& box, uint32_t fill, uint32_t border, int radius, int borderWidth) {
        ShadedPanel(box, fill, fill, border, radius, borderWidth);
    }
    // The same with a fill that runs from the top colour to the bottom one.
    void ShadedPanel(const Box& box, uint32_t top, uint32_t bottom, uint32_t border, int radius, int borderWidth);
    // Copies the box turned a quarter to the left (text in it then reads
    // upwards) to (x, y), replacing texels: the copy is box.height wide and
    // box.width tall.
    void Turn(const Box& box, int x, int y);
    // Draws a whole picture reduced (or enlarged) into the box, each texel
    // the mean of the source texels it covers, replacing texels.
    void Shrink(const plat::Image& from, const Box& box);
    // Blends a colour over one texel with a coverage of 0..1.
    void Blend(int x, int y, uint32_t colour, float coverage);

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < image_.width && y < image_.height; }

    plat::Image image_;
};

// Mixes two colours channel by channel; t 0 gives a, 1 gives b.
uint32_t Mix(uint32_t a, uint32_t b, float t);

}  // namespace demogen
