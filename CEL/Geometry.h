#pragma once
// Small geometry values, each a template over the coordinate space its numbers
// belong to, so that a value of one space cannot be used where another space is
// expected; every change of space goes through a matrix (CEL/Matrix.h).
// The space tags of the PDF layers and their short aliases sit in PDL; they are
// kept here, header-only, because the templates below and the matrices use them.
#include <cstdint>

#include "CEL/Error.h"

namespace Talvorennick {

namespace PDL {

// Coordinate-space tags: no data, only the unit type of the space.
struct UserSpace { typedef double Unit; };
struct ContentSpace { typedef double Unit; };
struct ObjectContextSpace { typedef double Unit; };
struct TextSpace { typedef double Unit; };
struct UnscaledTextSpace { typedef double Unit; };
struct TextEffectsSpace { typedef double Unit; };
struct GlyphSpace { typedef double Unit; };
// The intermediate space of a transform split into a matrix and its parts.
struct UndefinedSpace { typedef double Unit; };
// Angles in degrees.
struct DegsCS { typedef double Unit; };

} // namespace PDL

namespace CEL {

// Right angles in degrees.
struct RightAnglesDegsCS { typedef std::uint16_t Unit; };

template <class CS_>
struct Point {
    typedef CS_ CS;
    typename CS::Unit x;
    typename CS::Unit y;

    Point() : x(0), y(0) {}
    Point(const typename CS::Unit& x_, const typename CS::Unit& y_) : x(x_), y(y_) {}
};

// A displacement; unlike a point it is never translated.
template <class CS_>
struct Offset {
    typedef CS_ CS;
    typename CS::Unit dx;
    typename CS::Unit dy;

    Offset() : dx(0), dy(0) {}
    Offset(const typename CS::Unit& dx_, const typename CS::Unit& dy_) : dx(dx_), dy(dy_) {}

    // Multiplies dx by sx and dy by sy; a negative factor fails and changes nothing.
    Offset& Scale(const double& sx, const double& sy)
    {
        if (sx < 0 || sy < 0)
            CEL_THROW(wrongParam, sx, sy);
        dx *= sx;
        dy *= sy;
        return *this;
    }
};

template <class CS_>
struct Size {
    typedef CS_ CS;
    typename CS::Unit width;
    typename CS::Unit height;

    Size() : width(0), height(0) {}
    // Only a value below 0 fails: 0 and NaN pass.
    Size(const typename CS::Unit& width_, const typename CS::Unit& height_) : width(width_), height(height_)
    {
        if (width_ < 0 || height_ < 0)
            CEL_THROW(wrongParam);
    }
};

// Two end points, kept in the order given.
template <class CS_>
struct Segment {
    typedef CS_ CS;
    typename CS::Unit x1;
    typename CS::Unit y1;
    typename CS::Unit x2;
    typename CS::Unit y2;

    Segment() : x1(0), y1(0), x2(0), y2(0) {}
    Segment(const typename CS::Unit& x1_, const typename CS::Unit& y1_, const typename CS::Unit& x2_,
            const typename CS::Unit& y2_)
        : x1(x1_), y1(y1_), x2(x2_), y2(y2_)
    {
    }

    // Scales both end points about the origin; a negative factor fails and changes nothing.
    Segment& Scale(const double& sx, const double& sy)
    {
        if (sx < 0 || sy < 0)
            CEL_THROW(wrongParam, sx, sy);
        x1 *= sx;
        x2 *= sx;
        y1 *= sy;
        y2 *= sy;
        return *this;
    }
};

// A rectangle given by its origin and extent.
template <class CS_>
struct Rect {
    typedef CS_ CS;
    typename CS::Unit x;
    typename CS::Unit y;
    typename CS::Unit width;
    typename CS::Unit height;

    Rect() : x(0), y(0), width(0), height(0) {}
    Rect(const typename CS::Unit& x_, const typename CS::Unit& y_, const typename CS::Unit& width_,
         const typename CS::Unit& height_)
        : x(x_), y(y_), width(width_), height(height_)
    {
        if (width_ < 0 || height_ < 0)
            CEL_THROW(wrongParam);
    }
};

// A rectangle given by its lower-left (x1, y1) and upper-right (x2, y2) corner.
template <class CS_>
struct RectAlt {
    typedef CS_ CS;
    typename CS::Unit x1;
    typename CS::Unit y1;
    typename CS::Unit x2;
    typename CS::Unit y2;

    RectAlt() : x1(0), y1(0), x2(0), y2(0) {}
    // From two opposite corners in any order: the smaller x and y come first.
    RectAlt(const typename CS::Unit& xa, const typename CS::Unit& ya, const typename CS::Unit& xb,
            const typename CS::Unit& yb)
        : x1(xb < xa ? xb : xa), y1(yb < ya ? yb : ya), x2(xb < xa ? xa : xb), y2(yb < ya ? ya : yb)
    {
    }

    // Scales about the origin. Negative factors are refused so that the corners
    // stay ordered; a failure changes nothing.
    RectAlt& Scale(const double& sx, const double& sy)
    {
        if (sx < 0 || sy < 0)
            CEL_THROW(wrongParam, sx, sy);
        x1 *= sx;
        x2 *= sx;
        y1 *= sy;
        y2 *= sy;
        return *this;
    }
};

template <class CS>
bool operator==(const RectAlt<CS>& l, const RectAlt<CS>& r)
{
    return l.x1 == r.x1 && l.y1 == r.y1 && l.x2 == r.x2 && l.y2 == r.y2;
}

template <class CS>
bool operator!=(const RectAlt<CS>& l, const RectAlt<CS>& r)
{
    return !(l == r);
}

// An angle in the unit of its tag, stored as given.
template <class CS_>
struct Angle {
    typedef CS_ CS;
    typename CS::Unit value;

    Angle() : value(0) {}
    explicit Angle(const typename CS::Unit& value_) : value(value_) {}
};

// A rotation by a multiple of 90 degrees, stored clockwise (the sense of a
// page's rotation) as 0, 90, 180 or 270.
template <class CS_>
class RightAngles {
public:
    typedef CS_ CS;

    RightAngles() : m_Value(0) {}
    // clockwise tells the sense of the given degrees; counterclockwise degrees
    // are stored as the same turn taken clockwise.
    RightAngles(const std::uint16_t degrees, const bool clockwise)
    {
        if (degrees % 90 != 0)
            CEL_THROW(wrongParam, degrees);
        const std::uint16_t reduced = static_cast<std::uint16_t>(degrees % 360);
        m_Value = clockwise ? reduced : static_cast<std::uint16_t>((360 - reduced) % 360);
    }

    std::uint16_t GetValue() const { return m_Value; }

private:
    std::uint16_t m_Value;
};

template <class CS>
bool operator==(const RightAngles<CS>& l, const RightAngles<CS>& r)
{
    return l.GetValue() == r.GetValue();
}

template <class CS>
bool operator!=(const RightAngles<CS>& l, const RightAngles<CS>& r)
{
    return !(l == r);
}

typedef RightAngles<RightAnglesDegsCS> RightAnglesDegs;

} // namespace CEL

namespace PDL {

typedef CEL::Point<UserSpace> PointUS;
typedef CEL::Point<ContentSpace> PointC;
typedef CEL::Offset<UserSpace> OffsetUS;
typedef CEL::Offset<ObjectContextSpace> OffsetOC;
typedef CEL::Offset<UnscaledTextSpace> OffsetUTS;
typedef CEL::Size<UserSpace> SizeUS;
typedef CEL::Size<ContentSpace> SizeC;
typedef CEL::Segment<UserSpace> SegmentUS;
typedef CEL::Segment<ObjectContextSpace> SegmentOC;
typedef CEL::RectAlt<UserSpace> RectAltUS;
typedef CEL::RectAlt<ContentSpace> RectAltC;
typedef CEL::RectAlt<ObjectContextSpace> RectAltOC;
typedef CEL::RectAlt<TextSpace> RectAltTS;
typedef CEL::RectAlt<UnscaledTextSpace> RectAltUTS;
typedef CEL::RectAlt<TextEffectsSpace> RectAltTE;
typedef CEL::RectAlt<UndefinedSpace> RectAltU;
typedef CEL::Angle<DegsCS> AngleDegs;

} // namespace PDL

} // namespace Talvorennick
