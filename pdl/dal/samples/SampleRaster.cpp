/*
 * Argument checks run by the sample converters before they touch a buffer. Each function throws at
 * its first failed test, so the order of the tests decides which error a caller sees. CheckRegion
 * has to come before CheckSource, whose size formula needs at least one row.
 */
#include "pdl/dal/samples/SampleRaster.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Samples {
namespace Raster {

void CheckRegion(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                 std::uint32_t rows)
{
    if (width == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (height == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (Outside(x, cols, width))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (Outside(y, rows, height))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
}

void CheckSource(std::uint32_t width, std::uint32_t y, std::uint32_t rows, std::uint32_t channels,
                 std::uint32_t bits, std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize)
{
    if (!ValidDepth(bits))
        PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
    const std::uint64_t row = MinRow(width, channels, bits);
    if (ShortStride(stride, row))
        PDL_THROW(PDL::ERR_WRONG_PARAM, stride);
    if (!source)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // The last row needs no padding: rows 2 to 4 with stride 8 and 6 packed bytes need 4 x 8 + 6 =
    // 38.
    if (SourceNeed(y, rows, stride, row) > sourceSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, SizeData(sourceSize));
}

void CheckTarget(std::uint32_t cols, std::uint32_t rows, std::uint32_t channels, std::uint32_t bits,
                 std::int32_t stride, const std::uint8_t* target, std::size_t size)
{
    if (!ValidDepth(bits))
        PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
    const std::uint64_t row = MinRow(cols, channels, bits);
    if (ShortStride(stride, row))
        PDL_THROW(PDL::ERR_WRONG_PARAM, stride);
    if (!target)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // Unlike a source, a target must hold its last row's padding too: 3 rows with stride 8 need 24
    // bytes.
    if (TargetNeed(rows, stride, row) > size)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, SizeData(size));
}

} // namespace Raster
} // namespace Samples
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
