#pragma once
// Lookup tables of image samples whose source values are few (at most 256
// combinations): every possible source value is converted once, through one
// Little CMS transform (or a converter that gives its results), into 8-bit
// target pixels, and the image is then converted by copying table entries.
//
// The table lives in the caller's cache and serves every later call handed
// the same cache. It carries the shape it was built for (component count,
// depth, target components); a table of another shape is rebuilt rather than
// read past its end. A table of the same shape is used as it is, whatever
// colour space or decode array it was built from.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <boost/shared_array.hpp>

#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/colors/Lcms.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// What a table builder reads and writes: the rectangle of `cols` x `rows`
// pixels at (`x`, `y`) of a `width` x `height` image of `bpc`-bit samples,
// rows `stride` bytes apart in `samplesSize` bytes, into 8-bit pixels of
// `target` written `outStride` bytes apart in `outSize` bytes.
struct SampleTableJob {
    std::uint32_t width, height, x, cols, y, rows;
    std::uint32_t bpc;
    std::int32_t stride;
    const std::uint8_t* samples;
    std::size_t samplesSize;
    ColorSpace target;
    std::int32_t outStride;
    std::uint8_t* out;
    std::size_t outSize;
};

// The source values read through the decode pairs, then the clip pairs (each
// empty or one pair per component); converted from the source to the target
// profile and packed through the output ranges. A build that fails leaves
// the cache as it was. Errors of the sample converters and of Little CMS
// pass through.
void CachingSamplesOneComp(const SampleTableJob& job, const std::vector<double>& decode,
                           const std::vector<double>& clip, boost::shared_array<std::uint8_t>& cache,
                           TransformCache& transforms, const LcmsProfileRef& source, const LcmsProfileRef& target,
                           std::vector<double> outRanges);
// Converts `count` source values (packed colours) into target values, as
// GetColors does.
typedef std::function<void(std::uint32_t count, const double* input, double* output)> SampleConverter;
// The same with the source values converted by `convert`, for callers that
// make the profiles only when a value needs them.
void CachingSamplesOneComp(const SampleTableJob& job, const std::vector<double>& decode,
                           const std::vector<double>& clip, boost::shared_array<std::uint8_t>& cache,
                           const SampleConverter& convert, std::vector<double> outRanges);
void CachingSamplesThreeComp(const SampleTableJob& job, const std::vector<double>& decode,
                             const std::vector<double>& clip, boost::shared_array<std::uint8_t>& cache,
                             TransformCache& transforms, const LcmsProfileRef& source, const LcmsProfileRef& target,
                             std::vector<double> outRanges);
void CachingSamplesFourComp(const SampleTableJob& job, const std::vector<double>& decode,
                            const std::vector<double>& clip, boost::shared_array<std::uint8_t>& cache,
                            TransformCache& transforms, const LcmsProfileRef& source, const LcmsProfileRef& target,
                            std::vector<double> outRanges);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
