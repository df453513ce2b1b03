#pragma once
// A path as a plain value: move-to, line-to, curve-to and close elements in
// drawing order, in one coordinate space.
#include <cstdint>
#include <vector>

#include "CEL/Geometry.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

enum class PathElementType : std::int32_t { Close = 0, MoveTo = 1, LineTo = 2, CurveTo = 3 };

template <class CS>
struct PathElement {
    PathElement() : type(PathElementType::Close) {}
    PathElement(PathElementType type_, const CEL::Point<CS>& p3_) : type(type_), p3(p3_) {}
    PathElement(PathElementType type_, const CEL::Point<CS>& p1_, const CEL::Point<CS>& p2_,
                const CEL::Point<CS>& p3_)
        : type(type_), p1(p1_), p2(p2_), p3(p3_)
    {
    }

    PathElementType type;
    // The control points of a CurveTo; (0, 0) otherwise.
    CEL::Point<CS> p1;
    CEL::Point<CS> p2;
    // The point of a MoveTo or LineTo, the end of a CurveTo; (0, 0) for Close.
    CEL::Point<CS> p3;
};

template <class CS>
class Path : public std::vector<PathElement<CS> > {};

typedef PathElement<ObjectContextSpace> PathElementOC;
typedef Path<ObjectContextSpace> PathOC;
typedef PathElement<UserSpace> PathElementUS;
typedef Path<UserSpace> PathUS;

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
