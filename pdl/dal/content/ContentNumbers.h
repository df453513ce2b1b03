#pragma once
// Numbers that edits write into a content. The content writer writes reals
// in fixed notation with ten decimals: a magnitude of 2^63 or more would come
// out without a point and read back saturated, and a size below 1e-10 would
// come out as 0. An edit refuses such values before it changes anything, so
// that the document stays saveable.
#include <cmath>
#include <initializer_list>

namespace Talvorennick {
namespace PDL {
namespace DAL {

inline bool IsWritableNumber(double value) { return std::isfinite(value) && std::fabs(value) < 9.2233720368547758e18; }

// The first of the values that cannot be written, as the data of the error
// that refuses them; 0 when every one can (the matrix is refused for
// another reason).
inline double FirstUnwritable(std::initializer_list<double> values)
{
    for (double value : values)
        if (!IsWritableNumber(value))
            return value;
    return 0;
}

// A positive size (a font size) that is written as more than 0.
inline bool IsWritableSize(double value) { return value >= 1e-10 && IsWritableNumber(value); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
