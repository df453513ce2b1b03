#pragma once
// The inner indent /RD of a square or circle: how far the drawn shape lies
// inside /Rect on each side.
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
