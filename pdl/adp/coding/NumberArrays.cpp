/*
 * Converts between flat arrays of numbers and points or quadrilaterals. Both readers go through
 * ReadGrouped, which checks the count, and swap their result in at the end, so a failed read
 * leaves the caller's list alone. Both writers flatten their points as x then y and hand them to
 * WriteNumbers.
 */
#include "pdl/adp/coding/NumberArrays.h"

#include "pdl/adp/coding/ArrayReaders.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// The numbers of the value when their count is a non-zero multiple of `group`
// (an empty array passes too).
bool ReadGrouped(Document& document, const COS::ConstObjectPtr& value, std::size_t group, std::vector<double>& numbers,
                 bool required)
{
    if (!GetArrayOfDouble(document, value, numbers, required))
        return false;
    // Zero is a multiple of any group, so an empty array reads as an empty list; 7 numbers in
    // groups of 2 leave 1 over and fail.
    if (numbers.size() % group == 0)
        return true;
    if (required)
        PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long>(numbers.size()));
    return false;
}

} // namespace

bool ReadPoints(Document& document, const COS::ConstObjectPtr& value, std::vector<PointUS>& points, bool required)
{
    std::vector<double> numbers;
    if (!ReadGrouped(document, value, 2, numbers, required))
        return false;
    std::vector<PointUS> read;
    read.reserve(numbers.size() / 2);
    // The count is known to be even here, so i + 1 stays inside the list.
    for (std::size_t i = 0; i < numbers.size(); i += 2)
        read.emplace_back(numbers[i], numbers[i + 1]);
    points.swap(read);
    return true;
}

COS::ObjectPtr WritePoints(const std::vector<PointUS>& points)
{
    // WriteNumbers would turn no points into an empty array, so that case is answered first.
    if (points.empty())
        return COS::ObjectPtr();
    std::vector<double> numbers;
    numbers.reserve(points.size() * 2);
    for (const PointUS& point : points) {
        numbers.push_back(point.x);
        numbers.push_back(point.y);
    }
    return WriteNumbers(numbers);
}

bool ReadQuadrilaterals(Document& document, const COS::ConstObjectPtr& value, std::vector<QuadrilateralUS>& quads,
                        bool required)
{
    std::vector<double> numbers;
    if (!ReadGrouped(document, value, 8, numbers, required))
        return false;
    std::vector<QuadrilateralUS> read(numbers.size() / 8);
    // i steps over the x values: at i = 10 the numbers 10 and 11 go to quadrilateral 10 / 8 = 1,
    // point 10 % 8 / 2 = 1.
    for (std::size_t i = 0; i < numbers.size(); i += 2)
        read[i / 8][i % 8 / 2] = PointUS(numbers[i], numbers[i + 1]);
    quads.swap(read);
    return true;
}

COS::ObjectPtr WriteQuadrilaterals(const std::vector<QuadrilateralUS>& quads)
{
    if (quads.empty())
        return COS::ObjectPtr();
    std::vector<double> numbers;
    numbers.reserve(quads.size() * 8);
    for (const QuadrilateralUS& quad : quads)
        for (const PointUS& point : quad) {
            numbers.push_back(point.x);
            numbers.push_back(point.y);
        }
    return WriteNumbers(numbers);
}

COS::ObjectPtr WriteNumbers(const double* values, std::size_t count)
{
    COS::ObjectPtr array(new COS::Object());
    // Made an array before the loop, so a count of 0 still gives an array and not the empty
    // pointer.
    array->MakeArray();
    array->array.Reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        array->array.PushBack(MakeDouble(values[i]));
    return array;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
