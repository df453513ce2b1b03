#pragma once
// The inner indent /RD of a square, circle or free text: how far the drawn
// shape or text box lies inside /Rect on each side (/RD is [left top right
// bottom]); -1 in every field without /RD.
namespace Talvorennick {
namespace PDL {
namespace DAL {

struct InnerIndent {
    double bottom = -1;
    double top = -1;
    double left = -1;
    double right = -1;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
