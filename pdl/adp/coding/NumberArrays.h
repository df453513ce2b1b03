#pragma once
// Arrays of numbers as several annotation dictionaries hold them: points
// taken pairwise, quadrilaterals of eight numbers, and plain lists written
// even when empty (where an empty array means something else than an absent
// entry).
#include <array>
#include <vector>

#include "CEL/Geometry.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

typedef std::array<PointUS, 4> QuadrilateralUS;

// The numbers pairwise as points: an array (or a reference to one) of an
// even count of numbers. False, `points` untouched, for anything else; with
// `required` that is "PDL::ERR_PDF_SYNTAX" (from the array reader for a value
// that is not an array of numbers, with the count of numbers for an odd one).
bool ReadPoints(Document& document, const COS::ConstObjectPtr& value, std::vector<PointUS>& points,
                bool required);
// x and y of each point in turn; an empty list gives the empty pointer.
COS::ObjectPtr WritePoints(const std::vector<PointUS>& points);

// Eight numbers per quadrilateral, its points in the order read. As
// ReadPoints for a count that is not a multiple of eight.
bool ReadQuadrilaterals(Document& document, const COS::ConstObjectPtr& value, std::vector<QuadrilateralUS>& quads,
                        bool required);
COS::ObjectPtr WriteQuadrilaterals(const std::vector<QuadrilateralUS>& quads);

// An array of the numbers, empty included.
COS::ObjectPtr WriteNumbers(const double* values, std::size_t count);
inline COS::ObjectPtr WriteNumbers(const std::vector<double>& values)
{
    return WriteNumbers(values.data(), values.size());
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
