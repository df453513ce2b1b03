#pragma once
// The plain values of a field's look as callers see them: border and
// background colours, and the frame that generated appearances begin with.
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace DAL {

// Colour components as stored: none (no colour), 1 gray, 3 RGB, 4 CMYK.
typedef std::vector<double> RawColorT;

// A border or background colour in sRGB; NoColor (with 0, 0, 0) when the
// border or background is transparent.
struct ColorRGBT {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
    bool NoColor = true;
};

// What the frame of a generated appearance gives the content drawn in it:
// the drawing box (0, 0, Width, Height) and the effective border width.
struct AppearanceFrame {
    double Width = 0;
    double Height = 0;
    double LineWidth = 0;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
