#pragma once
// Numbers that edits write into a content. The content writer writes reals
// in fixed notation with ten decimals: a magnitude of 2^63 or more would come
// out without a point and read back saturated, and a size below 1e-10 would
// come out as 0. An edit refuses such values before it changes anything, so
// that the document stays saveable.
#include <cmath>
#include <cstring>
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

// Equal to the bit, down to the sign of a zero: what is worked out again
// from inputs the same to the bit is what was worked out before.
inline bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The six numbers of a matrix, the same to the bit.
template <class M>
bool SameMatrixBits(const M& x, const M& y)
{
    return SameBits(x.a, y.a) && SameBits(x.b, y.b) && SameBits(x.c, y.c) && SameBits(x.d, y.d) &&
           SameBits(x.e, y.e) && SameBits(x.f, y.f);
}

// A decomposed matrix, its numbers and its parts, the same to the bit.
template <class D>
bool SameDecomposedBits(const D& x, const D& y)
{
    return SameMatrixBits(x, y) && SameBits(x.tx, y.tx) && SameBits(x.ty, y.ty) && SameBits(x.sx, y.sx) &&
           SameBits(x.sy, y.sy) && SameBits(x.r, y.r) && SameBits(x.alpha, y.alpha) && SameBits(x.beta, y.beta);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
