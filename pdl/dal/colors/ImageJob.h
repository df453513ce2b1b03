#pragma once
// The arguments of one image conversion, handed between its roads, and the
// row loop that collects the failures of single rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include <boost/shared_array.hpp>

#include "CEL/Error.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/colors/SampleTables.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

struct Colors::ImageJob {
    std::uint32_t width, height, x, cols, y, rows;
    ADP::ColorSpacePtr cs;
    bool alpha;
    std::vector<double> decode;
    std::uint32_t bpc;
    std::int32_t stride;
    const std::uint8_t* samples;
    std::size_t samplesSize;
    ColorSpace target;
    bool outAlpha;
    std::uint32_t outBpc;
    std::int32_t outStride;
    std::uint8_t* out;
    std::size_t outSize;
    boost::shared_array<std::uint8_t>* cache;

    // Colour components of the source and target (alpha not counted).
    std::uint32_t comps = 0, outComps = 0;
    std::uint32_t NIn() const { return comps + (alpha ? 1 : 0); }
    std::uint32_t NOut() const { return outComps + (outAlpha ? 1 : 0); }

    // Whether the lookup-table road serves the job for a source of `n`
    // components: tables hold 8-bit colours of at most 8 bits of samples a
    // pixel; alpha and 16-bit output take the transform.
    bool TableServes(std::uint32_t n) const { return !alpha && !outAlpha && outBpc == 8 && n * bpc <= 8; }
    // Throws where the job's values do not describe a rectangle its
    // samples and output hold (the counts of components set).
    void CheckRectangle() const;
    // The rectangle as the table builders read it.
    SampleTableJob Table() const
    {
        return SampleTableJob{width,   height,      x,      cols,      y,   rows,   bpc, stride,
                              samples, samplesSize, target, outStride, out, outSize};
    }

    // Image row y + r of the rectangle, with the bytes from its start to the
    // end of the samples (the checks made sure they hold the row).
    const std::uint8_t* SourceRow(std::uint32_t r, std::size_t& size) const
    {
        const std::size_t at = static_cast<std::size_t>(static_cast<std::uint64_t>(y + r) * static_cast<std::uint64_t>(stride));
        size = samplesSize - at;
        return samples + at;
    }
    // Output row r with the bytes it may take.
    std::uint8_t* OutRow(std::uint32_t r, std::size_t& size) const
    {
        const std::size_t at = static_cast<std::size_t>(static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(outStride));
        size = std::min(outSize - at, static_cast<std::size_t>(outStride));
        return out + at;
    }
};

// Runs `body` for each row in its own error scope and throws the failures of
// all rows together after the last one.
template <class Body>
void ConvertRows(std::uint32_t rows, Body&& body)
{
    CEL::Errors errors;
    for (std::uint32_t r = 0; r < rows; ++r) {
        try {
            body(r);
        } catch (const CEL::Errors& rowErrors) {
            errors.insert(errors.end(), rowErrors.begin(), rowErrors.end());
        } catch (const std::bad_alloc&) {
            PDL_ADD_BACK(errors, PDL::ERR_NOT_ENOUGH_MEMORY);
        } catch (...) {
            PDL_ADD_BACK(errors, PDL::ERR_UNKNOWN);
        }
    }
    if (!errors.empty())
        throw errors;
}

// The pairs with the alpha channel's pair after them when the source has
// one: its pair in `decode` (after `comps` pairs), or 0 to 1; sorted when
// `ordered`, for clipping.
std::vector<double> WithAlphaPair(std::vector<double> pairs, bool alpha, const std::vector<double>& decode,
                                  std::uint32_t comps, bool ordered);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
