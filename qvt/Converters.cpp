#include "qvt/Converters.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "pdl/dal/MemoryObject.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace Talvorennick {
namespace QVT {

static_assert(sizeof(QVTQuadrilateral) == 8 * sizeof(double), "a quadrilateral is 4 x 2 doubles");

namespace {

// A factor that is not a positive number (NaN included) cannot scale.
bool IsUsableFactor(double factor)
{
    return factor > 0;
}

} // namespace

void Convert(const PDL::DAL::QuadPointsUS& quadrilaterals, double factor, QVTQuadrilateral* out)
{
    if (!out || !IsUsableFactor(factor) || quadrilaterals.empty())
        QVT_THROW(ErrorCode::wrongParam, quadrilaterals.empty(), factor, out == nullptr);
    for (std::size_t i = 0; i < quadrilaterals.size(); ++i)
        for (std::size_t j = 0; j < 4; ++j) {
            out[i].points[j].x = quadrilaterals[i][j].x * factor;
            out[i].points[j].y = quadrilaterals[i][j].y * factor;
        }
}

PDL::DAL::QuadPointsUS Convert(const QVTQuadrilateral* in, int count, double factor)
{
    if (!in || count < 1 || !IsUsableFactor(factor))
        QVT_THROW(ErrorCode::wrongParam, in == nullptr, count, factor);
    PDL::DAL::QuadPointsUS quadrilaterals(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < quadrilaterals.size(); ++i)
        for (std::size_t j = 0; j < 4; ++j)
            quadrilaterals[i][j] = PDL::PointUS(in[i].points[j].x / factor, in[i].points[j].y / factor);
    return quadrilaterals;
}

PDL::DAL::LineDashPattern ToLineDashPattern(const double* values, std::size_t count, double factor)
{
    if (!values || count == 0)
        QVT_THROW(ErrorCode::wrongParam, values == nullptr, count == 0);
    PDL::DAL::LineDashPattern pattern;
    pattern.DashPhase = values[0] * factor;
    pattern.DashArray.reserve(count - 1);
    for (std::size_t i = 1; i < count; ++i)
        pattern.DashArray.push_back(values[i] * factor);
    return pattern;
}

void ToMemory(const PDL::DAL::LineDashPattern& pattern, double factor, QVTMemory* memory)
{
    const std::size_t n = pattern.DashArray.size();
    if (n >= std::numeric_limits<std::size_t>::max() / sizeof(double))
        throw std::bad_alloc();
    PDL::MemoryObject block;
    block.Realloc((n + 1) * sizeof(double), 0);
    double value = pattern.DashPhase * factor;
    std::memcpy(block.GetBytes(), &value, sizeof value);
    for (std::size_t i = 0; i < n; ++i) {
        value = pattern.DashArray[i] * factor;
        std::memcpy(block.GetBytes() + (i + 1) * sizeof value, &value, sizeof value);
    }
    std::unique_ptr<Memory> result(new Memory(std::move(block)));
    *memory = Release(std::move(result));
}

} // namespace QVT
} // namespace Talvorennick
