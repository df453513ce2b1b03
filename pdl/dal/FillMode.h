#pragma once
// How a path is filled: not at all ("S", "s", "n"), by the non-zero winding
// rule ("f", "B", "b") or by the even-odd rule ("f*", "B*", "b*").
namespace Talvorennick {
namespace PDL {
namespace DAL {

enum class FillMode : int { None = 0, NonZero = 1, EvenOdd = 2 };

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
