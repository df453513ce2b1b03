/*
 * Converts image rows by lookup: the samples of a pixel are read as the digits of one number,
 * which picks a finished 8-bit target pixel out of a table. The public functions fix the component
 * count and supply a converter; CachingSamples does the work for all of them. It tests the
 * caller's table with Fits, replaces it through BuildTable when the shape differs, then walks the
 * rows. BuildTable and the row loop must number the entries alike, first component most
 * significant. The cache is replaced without a lock, so threads sharing one must take turns.
 */
#include "pdl/dal/colors/SampleTables.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The table starts with its shape: a mark, the component count, the depth,
// the target components, then the entry count (32 bits, low byte first).
const std::size_t kHeader = 8;
const std::uint8_t kMark = 0x54;

// A shared_array does not know its length, so these eight bytes are the only evidence of how far
// the table may be read. The top byte is widened before its shift because a value of 128 or more
// shifted by 24 would not fit an int.
bool Fits(const boost::shared_array<std::uint8_t>& cache, std::uint32_t c, std::uint32_t bpc, std::uint32_t t,
          std::uint32_t entries)
{
    const std::uint8_t* h = cache.get();
    return h && h[0] == kMark && h[1] == c && h[2] == bpc && h[3] == t &&
           (h[4] | (h[5] << 8) | (h[6] << 16) | (static_cast<std::uint32_t>(h[7]) << 24)) == entries;
}

// Expects a depth of 1 to 8 bits, which CachingSamples has checked; a depth of 0 would divide by
// zero below.
boost::shared_array<std::uint8_t> BuildTable(std::uint32_t c, std::uint32_t bpc, std::uint32_t t,
                                              std::uint32_t entries, const std::vector<double>& decode,
                                              const std::vector<double>& clip, const SampleConverter& convert,
                                              const std::vector<double>& outRanges)
{
    const std::uint32_t levels = 1u << bpc;
    // Every combination of levels, the first component changing slowest.
    std::vector<std::uint8_t> list(static_cast<std::size_t>(entries) * c);
    for (std::uint32_t e = 0; e < entries; ++e) {
        std::uint32_t rest = e;
        for (std::uint32_t k = c; k-- > 0;) {
            // Takes the digits of the entry number from the last component back and spreads each
            // over 0 to 255. With 3 components of 2 bits, entry 27 has the digits 1, 2, 3 and
            // becomes the samples 85, 170, 255.
            list[static_cast<std::size_t>(e) * c + k] = static_cast<std::uint8_t>((rest % levels) * 255 / (levels - 1));
            rest /= levels;
        }
    }
    std::vector<double> values(list.size());
    // The combinations pass as an image one row high and `entries` pixels wide, so decode and clip
    // apply to them as to real samples.
    Samples::SamplesIntToDouble(entries, 1, 0, entries, 0, 1, c, decode, clip, 8,
                                static_cast<std::int32_t>(list.size()), list.data(), list.size(), values.data(),
                                values.size());
    std::vector<double> results(static_cast<std::size_t>(entries) * t);
    convert(entries, values.data(), results.data());
    const std::size_t size = static_cast<std::size_t>(entries) * t;
    boost::shared_array<std::uint8_t> table(new std::uint8_t[kHeader + size]);
    Samples::SamplesDoubleToInt(entries, 1, t, outRanges, results.data(), 8, static_cast<std::int32_t>(size),
                                table.get() + kHeader, size);
    std::uint8_t* h = table.get();
    h[0] = kMark;
    h[1] = static_cast<std::uint8_t>(c);
    h[2] = static_cast<std::uint8_t>(bpc);
    h[3] = static_cast<std::uint8_t>(t);
    // Written byte by byte in the order Fits reads, whatever the byte order of the machine: 64
    // entries give 64, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        h[4 + i] = static_cast<std::uint8_t>(entries >> (8 * i));
    return table;
}

void CachingSamples(std::uint32_t c, const SampleTableJob& job, const std::vector<double>& decode,
                    const std::vector<double>& clip, boost::shared_array<std::uint8_t>& cache,
                    const SampleConverter& convert, const std::vector<double>& outRanges)
{
    const std::uint32_t t = Colors::GetCompNum(job.target);
    // The depth is tested first, so the product cannot overflow; the limit of 8 bits per pixel
    // keeps the table to 256 entries.
    if (job.bpc == 0 || job.bpc > 8 || c * job.bpc > 8)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const std::uint32_t entries = 1u << (c * job.bpc);
    // The cache is assigned only after BuildTable returns, so an exception leaves the old table in
    // place.
    if (!Fits(cache, c, job.bpc, t, entries))
        cache = BuildTable(c, job.bpc, t, entries, decode, clip, convert, outRanges);
    const std::uint8_t* table = cache.get() + kHeader;
    const std::uint32_t levels = 1u << job.bpc;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(job.cols) * c);
    for (std::uint32_t r = 0; r < job.rows; ++r) {
        const std::uint64_t at = static_cast<std::uint64_t>(job.y + r) * static_cast<std::uint64_t>(job.stride);
        // Must come before the pointer is advanced and the remaining size is computed, which would
        // otherwise wrap.
        if (at >= job.samplesSize)
            PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(job.samplesSize));
        // The pointer already stands at the row, hence a height of 1 and a row of 0. The entry
        // number is built from `raw` directly, so it has to hold unscaled levels below `levels`.
        Samples::SamplesIntExactlyToInt8(job.width, 1, job.x, job.cols, 0, 1, c, job.bpc, job.stride,
                                         job.samples + at, job.samplesSize - at, 8,
                                         static_cast<std::int32_t>(raw.size()), raw.data(), raw.size());
        const std::uint64_t outAt = static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(job.outStride);
        // Tests the end of the pixels, not of the stride, so the last row needs no padding: 2 rows
        // of 10 RGB pixels at stride 32 need 62 bytes.
        if (outAt + static_cast<std::uint64_t>(job.cols) * t > job.outSize)
            PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(job.outSize));
        std::uint8_t* out = job.out + outAt;
        // Entries copied by their fixed size for the usual targets.
        const auto copy = [&](auto targetComps) {
            // The size comes from the argument's type, which makes it a compile-time constant for
            // memcpy.
            constexpr std::size_t n = decltype(targetComps)::value;
            for (std::uint32_t i = 0; i < job.cols; ++i) {
                std::uint32_t entry = 0;
                for (std::uint32_t k = 0; k < c; ++k)
                    entry = entry * levels + raw[static_cast<std::size_t>(i) * c + k];
                std::memcpy(out + static_cast<std::size_t>(i) * n, table + static_cast<std::size_t>(entry) * n, n);
            }
        };
        switch (t) {
        case 1: copy(std::integral_constant<std::size_t, 1>()); break;
        case 3: copy(std::integral_constant<std::size_t, 3>()); break;
        case 4: copy(std::integral_constant<std::size_t, 4>()); break;
        default:
            for (std::uint32_t i = 0; i < job.cols; ++i) {
                std::uint32_t entry = 0;
                for (std::uint32_t k = 0; k < c; ++k)
                    entry = entry * levels + raw[static_cast<std::size_t>(i) * c + k];
                std::copy(table + static_cast<std::size_t>(entry) * t,
                          table + static_cast<std::size_t>(entry + 1) * t, out + static_cast<std::size_t>(i) * t);
            }
        }
    }
}

// The values through one transform of the cache.
SampleConverter ByTransform(TransformCache& transforms, const LcmsProfileRef& source, const LcmsProfileRef& target)
{
    // Holds references only, so it must not outlive the call it is made in; CachingSamples uses it
    // and does not store it.
    return [&transforms, &source, &target](std::uint32_t count, const double* input, double* output) {
        GetColors(transforms, count, source, input, target, output);
    };
}

} // namespace

void CachingSamplesOneComp(const SampleTableJob& job, const std::vector<double>& decode,
                           const std::vector<double>& clip, boost::shared_array<std::uint8_t>& cache,
                           TransformCache& transforms, const LcmsProfileRef& source, const LcmsProfileRef& target,
                           std::vector<double> outRanges)
{
    CachingSamples(1, job, decode, clip, cache, ByTransform(transforms, source, target), outRanges);
}

// `convert` runs at most once per call, for all entries together, and not at all when the cached
// table fits.
void CachingSamplesOneComp(const SampleTableJob& job, const std::vector<double>& decode,
                           const std::vector<double>& clip, boost::shared_array<std::uint8_t>& cache,
                           const SampleConverter& convert, std::vector<double> outRanges)
{
    CachingSamples(1, job, decode, clip, cache, convert, outRanges);
}

// Three components leave room for 1 or 2 bits each, thus 8 or 64 entries; deeper samples throw.
void CachingSamplesThreeComp(const SampleTableJob& job, const std::vector<double>& decode,
                             const std::vector<double>& clip, boost::shared_array<std::uint8_t>& cache,
                             TransformCache& transforms, const LcmsProfileRef& source, const LcmsProfileRef& target,
                             std::vector<double> outRanges)
{
    CachingSamples(3, job, decode, clip, cache, ByTransform(transforms, source, target), outRanges);
}

// At 2 bits each, four components reach the full 256 entries; deeper samples throw.
void CachingSamplesFourComp(const SampleTableJob& job, const std::vector<double>& decode,
                            const std::vector<double>& clip, boost::shared_array<std::uint8_t>& cache,
                            TransformCache& transforms, const LcmsProfileRef& source, const LcmsProfileRef& target,
                            std::vector<double> outRanges)
{
    CachingSamples(4, job, decode, clip, cache, ByTransform(transforms, source, target), outRanges);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
