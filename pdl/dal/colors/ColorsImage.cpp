// Conversion of rectangles of image samples: the checks, the same-space
// rescale, and the lookup-table and transform roads through profiles.
#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/dal/colors/ColorHelpers.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/colors/ImageJob.h"
#include "pdl/dal/colors/SampleTables.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::ColorSpace::Type Family;

// These are the depths accepted for source samples. Output is held to 8 or 16 bits separately in
// CheckRectangle.
bool ValidDepth(std::uint32_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

// The most pixels whose colours are gathered (4 bytes of index each).
const std::size_t kMaxUniquePixels = 1 << 24;

// True when the pairs read samples on the identity scale of the profile's
// double format: none, or 0 to 1 per channel (0 to 100 for CMYK ink).
bool IdentityPairs(LcmsProfile profile, std::uint32_t comps, const std::vector<double>& pairs)
{
    // An empty list counts as identity, so a job without a decode array or clip can still take the
    // integer road.
    if (pairs.empty())
        return true;
    if (pairs.size() != 2 * static_cast<std::size_t>(comps))
        return false;
    // The comparison is exact: for a three-channel profile {0,1,0,1,0,1} passes, while an inverted
    // {1,0,...} or a Lab pair {0,100} fails and keeps the image off the integer road.
    const double top = ProfileChannels(profile) == 4 ? 100.0 : 1.0;
    for (std::size_t i = 0; i < pairs.size(); i += 2)
        if (pairs[i] != 0.0 || pairs[i + 1] != top)
            return false;
    return true;
}

// Colours of up to four 8-bit components (packed into a key) numbered in
// the order they were first found: open addressing over a table kept at
// most half full, no allocation per colour.
class ColourIndex {
public:
    // Keys start as zeros, but a place is judged free by its slot alone, so the colour whose
    // packed key is 0 needs no special handling.
    ColourIndex() : m_Keys(kFirstSize), m_Slots(kFirstSize, kEmpty) {}

    // The number of `key`, which is the next number when it is new.
    std::uint32_t Find(std::uint32_t key, bool& added)
    {
        // The mask works as a modulo only because the table size is a power of two: it starts at
        // 1024 and Grow doubles it.
        const std::size_t mask = m_Keys.size() - 1;
        // Linear probing wraps round at the end of the table. It must meet either the key or a
        // free place, because at least half the places stay free.
        for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            if (m_Slots[at] == kEmpty) {
                added = true;
                m_Keys[at] = key;
                m_Slots[at] = m_Count++;
                // The 513th colour gives 2 * 513 = 1026 > 1024, so the table doubles to 2048.
                if (2 * std::size_t(m_Count) > m_Keys.size())
                    Grow();
                // Growing moves entries, so `at` may no longer point at this key. The number
                // itself does not change and is taken from the count.
                return m_Count - 1;
            }
            if (m_Keys[at] == key) {
                added = false;
                return m_Slots[at];
            }
        }
    }
    std::uint32_t Size() const { return m_Count; }

private:
    static constexpr std::size_t kFirstSize = 1024;
    // Marks a free place, so it must not be reachable as a colour number. The caller caps the
    // pixels at 2^24, which keeps the count far below it.
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    // Multiplies modulo 2^64 and keeps the upper 32 bits, so that keys differing in a few bits are
    // spread out before the mask drops the high part.
    static std::size_t Hash(std::uint32_t key)
    {
        return std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32);
    }

    // Places every entry afresh, because the wider mask changes where a key belongs. Numbers are
    // carried over as they are, since callers have already stored them per pixel.
    void Grow()
    {
        std::vector<std::uint32_t> keys(2 * m_Keys.size()), slots(2 * m_Keys.size(), kEmpty);
        const std::size_t mask = keys.size() - 1;
        for (std::size_t i = 0; i < m_Keys.size(); ++i) {
            if (m_Slots[i] == kEmpty)
                continue;
            std::size_t at = Hash(m_Keys[i]) & mask;
            // Only a free place has to be looked for: the old table holds each key once, so no key
            // comparison is needed.
            while (slots[at] != kEmpty)
                at = (at + 1) & mask;
            keys[at] = m_Keys[i];
            slots[at] = m_Slots[i];
        }
        m_Keys.swap(keys);
        m_Slots.swap(slots);
    }

    std::vector<std::uint32_t> m_Keys;
    std::vector<std::uint32_t> m_Slots;
    std::uint32_t m_Count = 0;
};

} // namespace

// Appends the range of the alpha channel to the colour pairs, or returns them unchanged without
// alpha. The pair comes from `decode` right after the colour pairs: with 3 components it is
// decode[6] and decode[7]. A shorter array gives 0 to 1. `ordered` is for clip ranges, which need
// low before high: an inverted {1,0} becomes {0,1} there, but stays inverted when samples are read
// through it.
std::vector<double> WithAlphaPair(std::vector<double> pairs, bool alpha, const std::vector<double>& decode,
                                  std::uint32_t comps, bool ordered)
{
    if (!alpha)
        return pairs;
    double lo = 0, hi = 1;
    if (decode.size() >= 2 * static_cast<std::size_t>(comps) + 2) {
        lo = decode[2 * comps];
        hi = decode[2 * comps + 1];
    }
    if (ordered && lo > hi)
        std::swap(lo, hi);
    pairs.push_back(lo);
    pairs.push_back(hi);
    return pairs;
}

// Converts the rectangle of `cols` by `rows` at (x, y) and writes it from the start of `out`.
// Problems are reported by throwing, so a return is a success and the value is true.
bool Colors::ConvertImage(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols,
                          std::uint32_t y, std::uint32_t rows, const ADP::ColorSpacePtr& cs, bool alpha,
                          const std::vector<double>& decode, std::uint8_t bpc, std::int32_t stride,
                          const std::uint8_t* samples, std::size_t samplesSize, ColorSpace target, bool outAlpha,
                          std::uint8_t outBpc, std::int32_t outStride, std::uint8_t* out, std::size_t outSize,
                          const ADP::FunctionPtr& ucr, const ADP::FunctionPtr& bg,
                          boost::shared_array<std::uint8_t>& cache) const
{
    // The initialiser is positional and must follow the member order of ImageJob. The component
    // counts are not given here; ConvertImageIn fills them in before they are used.
    const ImageJob job{width,  height,      x,      cols,       y,        rows,      cs,     alpha,
                       decode, bpc,         stride, samples,    samplesSize, target, outAlpha, outBpc,
                       outStride, out,      outSize, &cache};
    ConvertImageIn(job, 0);
    return true;
}

// The whole image is the rectangle at (0, 0) with the image's own width and height.
bool Colors::ConvertImage(std::uint32_t width, std::uint32_t height, const ADP::ColorSpacePtr& cs, bool alpha,
                          const std::vector<double>& decode, std::uint8_t bpc, std::int32_t stride,
                          const std::uint8_t* samples, std::size_t samplesSize, ColorSpace target, bool outAlpha,
                          std::uint8_t outBpc, std::int32_t outStride, std::uint8_t* out, std::size_t outSize,
                          const ADP::FunctionPtr& ucr, const ADP::FunctionPtr& bg,
                          boost::shared_array<std::uint8_t>& cache) const
{
    return ConvertImage(width, height, 0, width, 0, height, cs, alpha, decode, bpc, stride, samples, samplesSize,
                        target, outAlpha, outBpc, outStride, out, outSize, ucr, bg, cache);
}

bool Colors::ConvertImageRow(std::uint32_t x, std::uint32_t cols, const ADP::ColorSpacePtr& cs, bool alpha,
                             const std::vector<double>& decode, std::uint8_t bpc, const std::uint8_t* samples,
                             std::size_t samplesSize, ColorSpace target, bool outAlpha, std::uint8_t outBpc,
                             std::uint8_t* out, std::size_t outSize, const ADP::FunctionPtr& ucr,
                             const ADP::FunctionPtr& bg, boost::shared_array<std::uint8_t>& cache) const
{
    // Tested here as well as in ConvertImageIn, because the stride calculation below already asks
    // the space for its component count.
    if (cs.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const std::int32_t stride = Samples::CalcMinStride(cols, GetCompNum(cs), bpc);
    const std::int32_t outStride = Samples::CalcMinStride(cols, GetCompNum(target), outBpc);
    return ConvertImage(cols, 1, x, cols, 0, 1, cs, alpha, decode, bpc, stride, samples, samplesSize, target,
                        outAlpha, outBpc, outStride, out, outSize, ucr, bg, cache);
}

// Rejects a job whose sizes don't fit together before a sample is touched. The row loops and the
// decode handling rely on these checks, and the component counts must already be set when it runs.
void Colors::ImageJob::CheckRectangle() const
{
    const std::uint32_t nIn = NIn(), nOut = NOut();
    // A decode array holds one pair per source channel, alpha included. Later code indexes it at
    // fixed positions without looking at its length again.
    if (!decode.empty() && decode.size() != 2 * static_cast<std::size_t>(nIn))
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<unsigned long long>(decode.size()));
    if (!ValidDepth(bpc))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (height == 0 || width == 0 || !samples)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // The sum is made in 64 bits: in 32 bits, x = 0xFFFFFFFF with cols = 2 would wrap to 1 and
    // pass. The row test below does the same.
    if (cols == 0 || static_cast<std::uint64_t>(x) + cols > width)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (rows == 0 || static_cast<std::uint64_t>(y) + rows > height)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (!out)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (outBpc != 8 && outBpc != 16)
        PDL_THROW(PDL::ERR_WRONG_PARAM, outBpc);
    // A space of no components (an ICC stream of N 0) has no samples to read.
    if (comps == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const std::uint64_t outRow = static_cast<std::uint64_t>(Samples::CalcMinStride(cols, nOut, outBpc));
    if (outRow * rows > outSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(outSize));
    // Strides are signed, so a negative one is refused before the cast, which would turn it into a
    // huge positive number.
    if (outStride < 0 || static_cast<std::uint64_t>(outStride) < outRow)
        PDL_THROW(PDL::ERR_WRONG_PARAM, outStride);
    // Unlike the source, the output must have room for the full stride of its last row, padding
    // included.
    if (static_cast<std::uint64_t>(outStride) * rows > outSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(outSize));
    // The source must hold every row of the rectangle.
    const std::uint64_t inRow = static_cast<std::uint64_t>(Samples::CalcMinStride(width, nIn, bpc));
    if (stride < 0 || static_cast<std::uint64_t>(stride) < inRow)
        PDL_THROW(PDL::ERR_WRONG_PARAM, stride);
    // The last row needs only its samples, not its padding. With stride 8, inRow 4, y 2 and rows 3
    // the source must hold (2 + 3 - 1) * 8 + 4 = 36 bytes. Rows of zero were refused above, so the
    // subtraction can't wrap.
    if ((static_cast<std::uint64_t>(y) + rows - 1) * static_cast<std::uint64_t>(stride) + inRow > samplesSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(samplesSize));
}

// Chooses the road by the family of the source space. Spaces built on another space (Indexed,
// Separation, DeviceN, or ICCBased without a usable profile) come back here with a changed job and
// depth + 1, so a nested job passes the same checks as the first one.
void Colors::ConvertImageIn(const ImageJob& given, unsigned depth) const
{
    if (given.cs.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // A copy, so that the counts can be derived from this level's own space. A nested job arrives
    // with the counts of its outer space, and they are replaced here.
    ImageJob job = given;
    job.comps = GetCompNum(job.cs);
    job.outComps = GetCompNum(job.target);
    if (job.outComps == 0)
        PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(job.target));
    job.CheckRectangle();
    // Ends the recursion for spaces that are nested too deeply or refer back to themselves.
    if (depth > kMaxColorNesting)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);

    const ADP::ColorSpace& space = *job.cs.operator->();
    switch (space.Family) {
    case Family::DeviceGray:
    case Family::DeviceRGB:
    case Family::DeviceCMYK: {
        const bool gray = space.Family == Family::DeviceGray, rgb = space.Family == Family::DeviceRGB;
        // No colour change is needed when the target is the very space that the device family
        // stands for. For CMYK both the target and the default must be plain CMYK.
        const bool same = gray  ? job.target == m_DefaultGrayCS
                          : rgb ? job.target == m_DefaultRGBCS
                                : job.target == ColorSpace::CMYK && m_DefaultCMYKCS == ColorSpace::CMYK;
        // The rescale maps channels one to one with a single channel count for both sides, so
        // alpha must be present in both or in neither.
        if (same && job.alpha == job.outAlpha) {
            Samples::SamplesIntToInt(job.width, job.height, job.x, job.cols, job.y, job.rows, job.NIn(), job.decode,
                                     job.bpc, job.stride, job.samples, job.samplesSize, job.outBpc, job.outStride,
                                     job.out, job.outSize);
            return;
        }
        if (gray && job.target == ColorSpace::SRGB && job.TableServes(job.comps)) {
            // The lookup-table road of ConvertImageByProfile, with black and
            // white taken as they are: the profiles are made only for a
            // table that holds another gray.
            const auto convert = [this](std::uint32_t count, const double* input, double* output) {
                if (!GrayExtremesToSRGB(ColorSpace::SRGB, input, count, output))
                    GetColors(m_Transforms, count, DefaultGrayProfile(), input, TargetProfileRef(ColorSpace::SRGB),
                              output);
            };
            CachingSamplesOneComp(job.Table(), job.decode, {}, *job.cache, convert, {});
            return;
        }
        if (gray || rgb) {
            ConvertImageByProfile(job, gray ? DefaultGrayProfile() : DefaultRGBProfile(), job.comps,
                                  job.decode, {});
            return;
        }
        // CMYK ink is read on Little CMS's scale of 0 to 100.
        std::vector<double> pairs(8);
        // Without a decode array i % 2 yields 0, 1, 0, 1, ..., which becomes 0 to 100 per ink. A
        // decode pair {1, 0} becomes {100, 0} and inverts the ink. Alpha is appended after the
        // scaling because it stays on 0 to 1.
        for (std::size_t i = 0; i < 8; ++i)
            pairs[i] = (job.decode.empty() ? static_cast<double>(i % 2) : job.decode[i]) * 100;
        ConvertImageByProfile(job, DefaultCMYKProfile(), 4, WithAlphaPair(pairs, job.alpha, job.decode, 4, false),
                              {});
        return;
    }
    case Family::CalGray:
    case Family::CalRGB:
        ConvertImageByProfile(job, CalProfile(space), job.comps, job.decode, {});
        return;
    // L runs from 0 to 100, a and b over the space's Range. These pairs do two jobs: they are the
    // default decode, and they clip the values even when the image brings its own decode array.
    case Family::Lab: {
        const std::array<double, 4>& r = space.LabParams.Range;
        const std::vector<double> pairs{0, 100, r[0], r[1], r[2], r[3]};
        const std::vector<double> clip = WithAlphaPair(pairs, job.alpha, job.decode, 3, true);
        ConvertImageByProfile(job, CalProfile(space), 3,
                              job.decode.empty() ? WithAlphaPair(pairs, job.alpha, job.decode, 3, false) : job.decode,
                              clip);
        return;
    }
    case Family::ICCBased: {
        const ADP::Stream_ICC_Profile& stream = *space.ICCStream.operator->();
        const std::uint32_t n = stream.N;
        // Only one to four channels are handled here, the counts that the profile road and the
        // device fallback below can serve.
        if (n == 0 || n > 4)
            PDL_THROW(PDL::ERR_WRONG_PARAM, n);
        const LcmsProfileRef profile = ICCProfile(space.ICCStream);
        if (profile) {
            // Samples are clipped to the stream's Range (0 to 1 when it was
            // of the wrong length) and read through it unless the image has
            // a decode array of its own; all on the ink scale of 0 to 100
            // for CMYK profiles.
            std::vector<double> range = stream.Range;
            if (range.size() != 2 * static_cast<std::size_t>(n)) {
                range.assign(2 * static_cast<std::size_t>(n), 0.0);
                for (std::size_t i = 1; i < range.size(); i += 2)
                    range[i] = 1.0;
            }
            std::vector<double> pairs = range;
            // The decode array may carry an alpha pair after the 2 * n colour entries. It is left
            // out here so that the scaling below can't touch it; WithAlphaPair adds it afterwards.
            if (!job.decode.empty())
                pairs.assign(job.decode.begin(), job.decode.begin() + 2 * static_cast<std::ptrdiff_t>(n));
            if (ProfileChannels(profile.get()) == 4) {
                for (double& v : pairs)
                    v *= 100;
                for (double& v : range)
                    v *= 100;
            }
            ConvertImageByProfile(job, profile, n, WithAlphaPair(pairs, job.alpha, job.decode, n, false),
                                  WithAlphaPair(range, job.alpha, job.decode, n, true));
            return;
        }
        // Without a profile the same samples are read through the Alternate, or else through the
        // device space with n channels. There is no such device space for two, hence the error.
        // The decode array is kept, so an Alternate with another channel count fails the length
        // check in CheckRectangle.
        ImageJob nested = job;
        if (!stream.Alternate.IsEmpty()) {
            nested.cs = stream.Alternate;
        } else {
            if (n == 2)
                PDL_THROW(PDL::ERR_WRONG_PARAM, n);
            nested.cs = ADP::ColorSpacePtr(new ADP::ColorSpace(n == 1   ? Family::DeviceGray
                                                               : n == 3 ? Family::DeviceRGB
                                                                        : Family::DeviceCMYK));
        }
        ConvertImageIn(nested, depth + 1);
        return;
    }
    case Family::Indexed:
        ConvertImageIndexed(job, space, depth);
        return;
    case Family::Separation:
    case Family::DeviceN:
        ConvertImageTints(job, space, depth);
        return;
    case Family::Pattern:
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    }
    // Reached only by a family value that none of the cases covers, since each case returns or
    // throws.
    PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(space.Family));
}

// Tries the roads from the cheapest on: a table of few source values, an integer transform, each
// distinct colour once, and last a double transform row by row. `decode` and `clip` must already
// be on the scale of the source profile and include a pair for alpha when the job has one.
void Colors::ConvertImageByProfile(const ImageJob& job, const LcmsProfileRef& source, std::uint32_t comps,
                                   const std::vector<double>& decode, const std::vector<double>& clip) const
{
    const LcmsProfileRef& target = TargetProfileRef(job.target);
    // The transform reads as many values per pixel as the profile has channels, so a space with
    // another count would make it run past the row or mix up pixels.
    if (ProfileChannels(source.get()) != comps)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const bool cmykOut = job.outComps == 4;
    // Ranges for packing the results. They stay empty except for CMYK, whose ink comes out as 0 to
    // 100; its alpha then needs an explicit 0 to 1 pair, because the list has one pair per output
    // channel.
    std::vector<double> outRanges;
    if (cmykOut)
        outRanges = {0, 100, 0, 100, 0, 100, 0, 100};
    if (cmykOut && job.outAlpha)
        outRanges.insert(outRanges.end(), {0.0, 1.0});

    // Few source values: convert each once into a table and copy entries.
    if (job.TableServes(comps)) {
        const SampleTableJob table = job.Table();
        if (comps == 1)
            CachingSamplesOneComp(table, decode, clip, *job.cache, m_Transforms, source, target, outRanges);
        else if (comps == 3)
            CachingSamplesThreeComp(table, decode, clip, *job.cache, m_Transforms, source, target, outRanges);
        else
            CachingSamplesFourComp(table, decode, clip, *job.cache, m_Transforms, source, target, outRanges);
        return;
    }

    // The order matters: the integer road is asked first, and the second is tried only when it
    // declines. Both decline before writing any output, so the double road can start afresh.
    if (ConvertImageIntegers(job, source, target, comps, decode, clip) ||
        ConvertImageUnique(job, source, comps, decode, clip))
        return;
    const LcmsTransformRef transform =
        m_Transforms.Get(source, GetLCMSFormat(source.get(), false), target, GetLCMSFormat(target.get(), false));
    const std::uint32_t nIn = job.NIn(), nOut = job.NOut(), cols = job.cols;
    ConvertRows(job.rows, [&](std::uint32_t r) {
        std::size_t inSize = 0, outSize = 0;
        const std::uint8_t* in = job.SourceRow(r, inSize);
        std::uint8_t* out = job.OutRow(r, outSize);
        std::vector<double> values(static_cast<std::size_t>(nIn) * cols);
        // The row is handed over as an image of height 1, so y is 0 here, while x still counts
        // from the start of the full source row.
        Samples::SamplesIntToDouble(job.width, 1, job.x, cols, 0, 1, nIn, decode, clip, job.bpc, job.stride, in,
                                    inSize, values.data(), values.size());
        std::vector<double> colours;
        // The transform's format has colour channels only. Alpha is therefore squeezed out first;
        // without alpha the values already lie packed and are used directly.
        if (job.alpha) {
            colours.resize(static_cast<std::size_t>(comps) * cols);
            for (std::size_t i = 0; i < cols; ++i)
                std::copy_n(values.begin() + i * nIn, comps, colours.begin() + i * comps);
        }
        std::vector<double> results(static_cast<std::size_t>(job.outComps) * cols);
        cmsDoTransform(transform.get(), job.alpha ? colours.data() : values.data(), results.data(), cols);
        if (job.outAlpha) {
            // The source's alpha, or opaque.
            std::vector<double> withAlpha(static_cast<std::size_t>(nOut) * cols);
            for (std::size_t i = 0; i < cols; ++i) {
                std::copy_n(results.begin() + i * job.outComps, job.outComps, withAlpha.begin() + i * nOut);
                // With three colours and alpha, pixel 2 starts at 2 * 4 = 8 and its alpha goes to
                // 8 + 3 = 11. The source alpha bypasses the transform, since it is not a colour.
                withAlpha[i * nOut + job.outComps] = job.alpha ? values[i * nIn + comps] : 1.0;
            }
            results.swap(withAlpha);
        }
        Samples::SamplesDoubleToInt(cols, 1, nOut, outRanges, results.data(), job.outBpc, job.outStride, out,
                                    outSize);
    });
}

namespace {

// The colours of 8-bit samples through an integer transform, each colour
// met again taken from a table of the last colours converted (the transform
// gives a colour the same result wherever it stands): images hold long runs
// and repeats of colours.
template <class Job>
void ConvertIntegersByColour(const Job& job, void* transform, std::uint32_t comps, std::size_t outPixel)
{
    const unsigned kSlotsBits = 12;
    // `value` holds a finished output pixel, so outPixel may be at most 8 bytes: four channels of
    // 16 bits fill it exactly.
    struct Slot {
        std::uint64_t key = 0; // the colour's bytes, and bit 32 when the slot is in use
        std::uint8_t value[8];
    };
    // 4096 slots that live across the rows, so a colour converted in one row serves the next.
    std::vector<Slot> slots(std::size_t(1) << kSlotsBits);
    std::vector<std::uint8_t> wide, result;
    std::vector<std::uint32_t> missed;
    const bool narrow = job.outBpc == 8;
    const std::size_t outValues = outPixel / (narrow ? 1 : 2);
    const auto slotOf = [&](const std::uint8_t* p, std::uint64_t& key) -> Slot& {
        // Bit 32 sets a used slot apart from a fresh one: the colour 0,0,0 has the key
        // 0x100000000, not 0. The bytes 1,2,3 give 0x100030201. More than four components would
        // run into that bit.
        key = std::uint64_t(1) << 32;
        for (std::uint32_t k = 0; k < comps; ++k)
            key |= std::uint64_t(p[k]) << (8 * k);
        // The product is cut to 32 bits and its top 12 bits pick the slot, 0 to 4095. Two colours
        // may share a slot; the later one then replaces the earlier, and the comparison of full
        // keys keeps them from being confused.
        return slots[(std::uint32_t(key) * 0x9E3779B1u) >> (32 - kSlotsBits)];
    };
    ConvertRows(job.rows, [&](std::uint32_t r) {
        std::size_t inSize = 0, outSize = 0;
        const std::uint8_t* in = job.SourceRow(r, inSize);
        std::uint8_t* out = job.OutRow(r, outSize);
        const std::size_t first = static_cast<std::size_t>(job.x) * comps;
        // The checks made sure the row holds the rectangle; kept as a guard.
        if (first + job.cols * std::size_t(comps) > inSize || job.cols * outPixel > outSize)
            PDL_THROW(PDL::ERR_SMALL_BUFFER);
        in += first;
        wide.clear();
        missed.clear();
        for (std::uint32_t c = 0; c < job.cols; ++c) {
            const std::uint8_t* p = in + std::size_t(c) * comps;
            std::uint64_t key;
            const Slot& slot = slotOf(p, key);
            if (slot.key == key) {
                std::memcpy(out + std::size_t(c) * outPixel, slot.value, outPixel);
                continue;
            }
            // Slots are filled only after the row's transform, so a new colour that occurs twice
            // in a row is listed and converted twice. That costs time but gives the same result.
            missed.push_back(c);
            // Doubling the byte widens 8 bits to the full 16-bit range: 0x80 becomes 0x8080 and
            // 0xFF becomes 0xFFFF. As both bytes are equal, their order doesn't matter.
            for (std::uint32_t k = 0; k < comps; ++k) {
                wide.push_back(p[k]);
                wide.push_back(p[k]);
            }
        }
        if (missed.empty())
            return;
        // The transform writes 16 bits per value whatever the output depth, hence two bytes each.
        result.resize(missed.size() * outValues * 2);
        cmsDoTransform(transform, wide.data(), result.data(), std::uint32_t(missed.size()));
        for (std::size_t i = 0; i < missed.size(); ++i) {
            std::uint8_t* to = out + std::size_t(missed[i]) * outPixel;
            const std::uint8_t* from = result.data() + i * outValues * 2;
            if (narrow) {
                // The result has its high byte first. It is put together by hand, so the outcome
                // doesn't depend on the byte order of the machine.
                for (std::size_t v = 0; v < outValues; ++v)
                    to[v] = Narrow(static_cast<unsigned>(from[2 * v]) << 8 | from[2 * v + 1]);
            } else {
                std::memcpy(to, from, outPixel);
            }
            std::uint64_t key;
            // The slot is looked up again because only the column was remembered. What is stored
            // is the final pixel, already narrowed, so a later hit is a plain copy.
            Slot& slot = slotOf(in + std::size_t(missed[i]) * comps, key);
            slot.key = key;
            std::memcpy(slot.value, to, outPixel);
        }
    });
}

} // namespace

// Returns false, with nothing written, when the job doesn't suit integers, and the caller goes on
// to another road. Full-scale integers already mean 0 to the top of each channel, so decode and
// clip must both be identity; any other mapping would be lost.
bool Colors::ConvertImageIntegers(const ImageJob& job, const LcmsProfileRef& source, const LcmsProfileRef& target,
                                  std::uint32_t comps, const std::vector<double>& decode,
                                  const std::vector<double>& clip) const
{
    if (job.alpha || job.outAlpha || !IdentityPairs(source.get(), comps, decode) ||
        !IdentityPairs(source.get(), comps, clip))
        return false;
    // Always 16 bits inside: Little CMS's 8-bit pipelines are several levels
    // off in the shadows. 8-bit samples are widened and narrowed per row.
    const std::uint32_t inFormat = GetLCMSIntegerFormat(source.get(), 16);
    const std::uint32_t outFormat = GetLCMSIntegerFormat(target.get(), 16);
    if (inFormat == 0 || outFormat == 0 || (job.bpc != 8 && job.bpc != 16))
        return false;
    // Making the transform evaluates the double pipeline at every node of
    // its grid (49 per channel, 23 for four channels); an image of no more
    // pixels than that costs less on the double road. Decided on the whole
    // image, so that every band of it takes the same road.
    const std::uint64_t nodes = comps == 4 ? 23ull * 23 * 23 * 23 : comps == 3 ? 49ull * 49 * 49 : 49ull;
    // An RGB image of 300 x 300 has 90000 pixels, below 49^3 = 117649, and is declined; one of 400
    // x 300 has 120000 and goes on.
    if (std::uint64_t(job.width) * job.height <= nodes)
        return false;
    const LcmsTransformRef transform = m_Transforms.GetInteger(source, inFormat, target, outFormat, job.bpc, job.outBpc);
    if (!transform)
        return false;
    const std::size_t inPixel = static_cast<std::size_t>(comps) * (job.bpc / 8);
    const std::size_t outPixel = static_cast<std::size_t>(job.outComps) * (job.outBpc / 8);
    if (job.bpc == 8 && comps <= 4 && (job.outBpc == 8 || job.outBpc == 16)) {
        ConvertIntegersByColour(job, transform.get(), comps, outPixel);
        return true;
    }
    ConvertRows(job.rows, [&](std::uint32_t r) {
        std::size_t inSize = 0, outSize = 0;
        const std::uint8_t* in = job.SourceRow(r, inSize);
        std::uint8_t* out = job.OutRow(r, outSize);
        const std::size_t first = static_cast<std::size_t>(job.x) * inPixel;
        // The checks made sure the row holds the rectangle; kept as a guard.
        if (first + job.cols * inPixel > inSize || job.cols * outPixel > outSize)
            PDL_THROW(PDL::ERR_SMALL_BUFFER);
        const std::size_t inValues = static_cast<std::size_t>(job.cols) * comps;
        const std::size_t outValues = static_cast<std::size_t>(job.cols) * job.outComps;
        std::vector<std::uint8_t> wide;
        const std::uint8_t* source16 = in + first;
        if (job.bpc == 8) {
            wide.resize(2 * inValues);
            for (std::size_t i = 0; i < inValues; ++i)
                wide[2 * i] = wide[2 * i + 1] = source16[i];
            source16 = wide.data();
        }
        // At 16 bits the transform's own output is the final form and goes straight into the row;
        // at 8 bits it needs a buffer of twice the size first.
        if (job.outBpc == 16) {
            cmsDoTransform(transform.get(), source16, out, job.cols);
            return;
        }
        std::vector<std::uint8_t> result(2 * outValues);
        cmsDoTransform(transform.get(), source16, result.data(), job.cols);
        for (std::size_t i = 0; i < outValues; ++i)
            out[i] = Narrow(static_cast<unsigned>(result[2 * i]) << 8 | result[2 * i + 1]);
    });
    return true;
}

// Gathers the distinct colours of the rectangle, converts them as one row and copies the results
// back to the pixels. Three lists work together: `colours` holds the source bytes by colour
// number, `slots` the number for each pixel, `converted` the output by the same number. Returns
// false before doing any work when the job doesn't suit.
bool Colors::ConvertImageUnique(const ImageJob& job, const LcmsProfileRef& source, std::uint32_t comps,
                                const std::vector<double>& decode, const std::vector<double>& clip) const
{
    // One row is what the colours of a rectangle are gathered into, so a
    // single row goes the plain way; so does a rectangle whose index of
    // colours per pixel would take more memory than the rows' own buffers
    // reasonably should.
    const std::size_t pixels = static_cast<std::size_t>(job.cols) * job.rows;
    if (job.alpha || job.outAlpha || job.bpc != 8 || job.rows < 2 || comps == 0 || comps > 4 ||
        pixels > kMaxUniquePixels)
        return false;
    // Colours numbered in the order they first appear.
    ColourIndex index;
    std::vector<std::uint8_t> colours;
    std::vector<std::uint32_t> slots(pixels);
    // The component count is passed as a type, which makes it a compile-time constant and gives
    // the innermost loops a fixed length.
    const auto gather = [&](auto components) {
        constexpr std::uint32_t n = decltype(components)::value;
        for (std::uint32_t r = 0; r < job.rows; ++r) {
            std::size_t size = 0;
            const std::uint8_t* row = job.SourceRow(r, size) + static_cast<std::size_t>(job.x) * n;
            std::uint32_t* slot = slots.data() + static_cast<std::size_t>(r) * job.cols;
            // Runs of one colour are common: the last one is looked up once.
            std::uint32_t lastKey = 0, lastSlot = 0;
            bool haveLast = false;
            for (std::uint32_t c = 0; c < job.cols; ++c) {
                const std::uint8_t* p = row + static_cast<std::size_t>(c) * n;
                // The bytes 1,2,3 pack into 0x010203. With a fixed count of at most four bytes,
                // different colours can't share a key.
                std::uint32_t key = 0;
                for (std::uint32_t k = 0; k < n; ++k)
                    key = key << 8 | p[k];
                if (!haveLast || key != lastKey) {
                    bool added = false;
                    lastSlot = index.Find(key, added);
                    // Appending only on a new number keeps colour k at byte k * n, which the copy
                    // back relies on.
                    if (added)
                        colours.insert(colours.end(), p, p + n);
                    lastKey = key;
                    haveLast = true;
                }
                slot[c] = lastSlot;
            }
        }
    };
    switch (comps) {
    case 1: gather(std::integral_constant<std::uint32_t, 1>()); break;
    case 2: gather(std::integral_constant<std::uint32_t, 2>()); break;
    case 3: gather(std::integral_constant<std::uint32_t, 3>()); break;
    default: gather(std::integral_constant<std::uint32_t, 4>()); break;
    }
    // Each colour once, as an image of one row, through the same road.
    const std::uint32_t count = index.Size();
    const std::size_t outPixel = static_cast<std::size_t>(job.outComps) * (job.outBpc / 8);
    std::vector<std::uint8_t> converted(count * outPixel);
    ImageJob once = job;
    // The row is laid out without padding. The casts to signed strides below can't overflow: at
    // most 2^24 colours of 4 bytes in, or of 8 bytes out for four 16-bit channels, stay under
    // 2^31.
    once.width = once.cols = count;
    once.height = once.rows = 1;
    once.x = once.y = 0;
    once.stride = static_cast<std::int32_t>(colours.size());
    once.samples = colours.data();
    once.samplesSize = colours.size();
    once.outStride = static_cast<std::int32_t>(converted.size());
    once.out = converted.data();
    once.outSize = converted.size();
    // This calls back into the method that led here, but a single row is refused by the test on
    // `rows` above, so it goes no deeper. The integer road can't step in either: there are no more
    // colours than pixels in the image, and that count was already declined.
    ConvertImageByProfile(once, source, comps, decode, clip);
    // As in `gather`, the size is a constant, so each memcpy can become a simple fixed-size move.
    // The pixel sizes 1, 3 and 4 fit 8-bit gray, RGB and CMYK.
    const auto copy = [&](auto pixelBytes) {
        constexpr std::size_t n = decltype(pixelBytes)::value;
        for (std::uint32_t r = 0; r < job.rows; ++r) {
            std::size_t size = 0;
            std::uint8_t* out = job.OutRow(r, size);
            const std::uint32_t* slot = slots.data() + static_cast<std::size_t>(r) * job.cols;
            for (std::uint32_t c = 0; c < job.cols; ++c)
                std::memcpy(out + c * n, converted.data() + std::size_t(slot[c]) * n, n);
        }
    };
    switch (outPixel) {
    case 1: copy(std::integral_constant<std::size_t, 1>()); break;
    case 3: copy(std::integral_constant<std::size_t, 3>()); break;
    case 4: copy(std::integral_constant<std::size_t, 4>()); break;
    // Other pixel sizes, such as 6 bytes for 16-bit RGB, are copied with the length known only at
    // run time.
    default:
        for (std::uint32_t r = 0; r < job.rows; ++r) {
            std::size_t size = 0;
            std::uint8_t* out = job.OutRow(r, size);
            for (std::uint32_t c = 0; c < job.cols; ++c)
                std::memcpy(out + c * outPixel,
                            converted.data() + slots[static_cast<std::size_t>(r) * job.cols + c] * outPixel, outPixel);
        }
    }
    return true;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
