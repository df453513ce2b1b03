#pragma once
// Converters between the C interface's arrays and document-layer values. The
// factor turns document lengths into interface lengths: the quadrilateral
// converters multiply by it on the way out and divide on the way in; the dash
// converters always multiply (callers pass the reciprocal on the way in).
#include <cstddef>

#include "pdl/dal/LineDashPattern.h"
#include "pdl/dal/QuadPoints.h"
#include "qvt/include/qvt.h"

namespace Talvorennick {
namespace QVT {

// Writes every quadrilateral, scaled, to the caller's array (room for all).
// "QVT::ErrorCode::wrongParam" for a null array, a factor not above 0 or an
// empty list (Data1 whether the list is empty, Data2 the factor, Data3 whether
// the array is null).
void Convert(const PDL::DAL::QuadPointsUS& quadrilaterals, double factor, QVTQuadrilateral* out);

// `count` quadrilaterals from the caller's array, divided by the factor.
// "QVT::ErrorCode::wrongParam" for a null array, a count below 1 or a factor not
// above 0 (Data1 whether the array is null, Data2 the count, Data3 the factor).
PDL::DAL::QuadPointsUS Convert(const QVTQuadrilateral* in, int count, double factor);

// The phase, then the dash lengths, each multiplied by the factor; a count of 1
// gives a solid line. "QVT::ErrorCode::wrongParam" for a null pointer or a
// count of 0 (Data1 whether the pointer is null, Data2 whether the count is 0).
PDL::DAL::LineDashPattern ToLineDashPattern(const double* values, std::size_t count, double factor);

// *memory = a new memory object holding the phase and the dash lengths as
// doubles, each multiplied by the factor. `memory` is never null.
void ToMemory(const PDL::DAL::LineDashPattern& pattern, double factor, QVTMemory* memory);

} // namespace QVT
} // namespace Talvorennick
