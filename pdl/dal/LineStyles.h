#pragma once
// Line cap and line join styles, numbered as the operands of "J" and "j".
namespace Talvorennick {
namespace PDL {
namespace DAL {

enum class LineCapStyle : int { Butt = 0, Round = 1, ProjectingSquare = 2 };
enum class LineJoinStyle : int { Miter = 0, Round = 1, Bevel = 2 };

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
