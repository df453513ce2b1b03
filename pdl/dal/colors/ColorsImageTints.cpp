// Conversion of image samples of Indexed, Separation and DeviceN spaces: the
// palette converted once and expanded, tints read row by row.
#include <algorithm>
#include <cmath>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/adp/Streams.h"
#include "pdl/dal/colors/ColorHelpers.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/colors/ImageJob.h"
#include "pdl/dal/functions/Functions.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::ColorSpace::Type Family;

// A decode array maps an Indexed image's samples to indices: Dmin + s ×
// (Dmax − Dmin) / (2^bits − 1), rounded and kept within the palette. The
// palette is laid out again by sample value, one entry per level, so that
// the samples index it directly. Returns the new number of entries.
std::uint32_t PaletteBySample(std::vector<std::uint8_t>& palette, std::uint32_t entries, std::size_t entryBytes,
                              std::uint32_t bits, const std::vector<double>& decode)
{
    if (bits > 8)
        return entries; // refused with the depth when the samples are read
    const std::uint32_t levels = 1u << bits;
    std::vector<std::uint8_t> bySample(static_cast<std::size_t>(levels) * entryBytes);
    for (std::uint32_t s = 0; s < levels; ++s) {
        const double value = decode[0] + s * (decode[1] - decode[0]) / (levels - 1);
        // NaN stays 0.
        const double index = std::min(static_cast<double>(entries - 1), std::max(0.0, std::floor(value + 0.5)));
        std::copy_n(palette.begin() + static_cast<std::size_t>(index) * entryBytes, entryBytes,
                    bySample.begin() + static_cast<std::size_t>(s) * entryBytes);
    }
    palette.swap(bySample);
    return levels;
}

} // namespace

void Colors::ConvertImageIndexed(const ImageJob& job, const ADP::ColorSpace& space, unsigned depth) const
{
    // The palette is converted without alpha; a source alpha is not modelled.
    if (job.alpha)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    ADP::Memory::AutoLockPtr pin(space.LookupStream);
    const std::uint32_t m = GetCompNum(space.Base);
    const std::uint32_t entries = static_cast<std::uint32_t>(space.HiVal) + 1;
    const std::string& table = space.LookupStream.IsEmpty() ? space.LookupString : space.LookupStream->m_Data.Get();
    if (m == 0 || table.size() < static_cast<std::size_t>(entries) * m)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE, entries);
    const std::int32_t paletteRow = Samples::CalcMinStride(entries, job.NOut(), job.outBpc);
    std::vector<std::uint8_t> palette(static_cast<std::size_t>(paletteRow));
    ImageJob nested = job;
    nested.width = nested.cols = entries;
    nested.height = nested.rows = 1;
    nested.x = nested.y = 0;
    nested.cs = space.Base;
    nested.decode.clear();
    nested.bpc = 8;
    nested.stride = static_cast<std::int32_t>(entries * m);
    nested.samples = reinterpret_cast<const std::uint8_t*>(table.data());
    nested.samplesSize = table.size();
    nested.outStride = paletteRow;
    nested.out = palette.data();
    nested.outSize = palette.size();
    ConvertImageIn(nested, depth + 1);
    std::uint32_t paletteEntries = entries;
    if (!job.decode.empty())
        paletteEntries = PaletteBySample(palette, entries, job.NOut() * job.outBpc / 8, job.bpc, job.decode);
    Samples::SamplesIndexToInt(job.width, job.height, job.x, job.cols, job.y, job.rows, job.bpc, job.stride,
                               job.samples, job.samplesSize, palette.data(), paletteEntries, job.outBpc, job.NOut(),
                               job.outStride, job.out, job.outSize);
}

void Colors::ConvertImageTints(const ImageJob& job, const ADP::ColorSpace& space, unsigned depth) const
{
    // Tints are colour values only; a source alpha is not modelled.
    if (job.alpha)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const TintSpace tints = GetTintSpace(space);
    const std::vector<std::string>& names = tints.names;
    const ADP::ColorSpacePtr& alternate = *tints.alternate;
    const ADP::FunctionPtr& tint = *tints.tint;
    const std::uint32_t nIn = job.NIn(), nOut = job.NOut(), cols = job.cols;

    // The row's tints through the caller's decode array.
    auto readRow = [&](std::uint32_t r, std::vector<double>& values) {
        std::size_t size = 0;
        const std::uint8_t* in = job.SourceRow(r, size);
        values.resize(static_cast<std::size_t>(nIn) * cols);
        Samples::SamplesIntToDouble(job.width, 1, job.x, cols, 0, 1, nIn, job.decode, {}, job.bpc, job.stride, in,
                                    size, values.data(), values.size());
    };
    // Colours of the target (outComps per pixel) written with opaque alpha.
    auto writeRow = [&](std::uint32_t r, const std::vector<double>& colours) {
        std::vector<double> values(static_cast<std::size_t>(nOut) * cols, 1.0);
        for (std::size_t i = 0; i < cols; ++i)
            std::copy_n(colours.begin() + i * job.outComps, job.outComps, values.begin() + i * nOut);
        std::size_t size = 0;
        std::uint8_t* out = job.OutRow(r, size);
        Samples::SamplesDoubleToInt(cols, 1, nOut, {}, values.data(), job.outBpc, job.outStride, out, size);
    };
    // A row of alternate values converted through the alternate space. It is
    // packed at 8 bits or more, so that tints between the levels of a 1-bit
    // image keep their value, and on the scale the alternate reads samples.
    const std::uint32_t altBits = job.bpc < 8 ? 8 : job.bpc;
    auto alternateRow = [&](std::uint32_t r, const std::vector<double>& values, std::uint32_t altN) {
        const std::int32_t rowSize = Samples::CalcMinStride(cols, altN, altBits);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rowSize));
        Samples::SamplesDoubleToInt(cols, 1, altN, SampleRanges(*alternate.operator->()), values.data(), altBits,
                                    rowSize, row.data(), row.size());
        ImageJob nested = job;
        nested.width = nested.cols = cols;
        nested.height = nested.rows = 1;
        nested.x = nested.y = 0;
        nested.cs = alternate;
        nested.decode.clear();
        nested.bpc = altBits;
        nested.stride = rowSize;
        nested.samples = row.data();
        nested.samplesSize = row.size();
        nested.out = job.OutRow(r, nested.outSize);
        nested.outStride = static_cast<std::int32_t>(nested.outSize);
        ConvertImageIn(nested, depth + 1);
    };

    if (tints.IsAll()) {
        ConvertRows(job.rows, [&](std::uint32_t r) {
            std::vector<double> tints, colours(static_cast<std::size_t>(job.outComps) * cols);
            readRow(r, tints);
            GetTint(job.target, tints.data(), cols, colours.data());
            writeRow(r, colours);
        });
        return;
    }
    std::vector<int> positions;
    if (!tints.separation && !alternate.IsEmpty() && alternate->Family == Family::DeviceCMYK &&
        GetCMYKColorants(names, positions)) {
        ConvertRows(job.rows, [&](std::uint32_t r) {
            std::vector<double> values, cmyk(static_cast<std::size_t>(cols) * 4, 0.0);
            readRow(r, values);
            for (std::size_t i = 0; i < cols; ++i)
                for (std::size_t c = 0; c < names.size(); ++c)
                    cmyk[i * 4 + positions[c]] = values[i * nIn + c];
            alternateRow(r, cmyk, 4);
        });
        return;
    }
    if (tints.IsNone()) {
        ConvertRows(job.rows, [&](std::uint32_t r) {
            std::vector<double> colours(static_cast<std::size_t>(job.outComps) * cols);
            GetNone(job.target, colours.data(), colours.size());
            writeRow(r, colours);
        });
        return;
    }
    if (GetFuncM(tint) != nIn)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    const std::uint32_t altN = GetCompNum(alternate);
    if (GetFuncN(tint) != altN || altN == 0)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    ConvertRows(job.rows, [&](std::uint32_t r) {
        std::vector<double> tints, values(static_cast<std::size_t>(altN) * cols);
        readRow(r, tints);
        m_Functions.Execute(tint, tints.data(), tints.size(), values.data(), values.size());
        alternateRow(r, values, altN);
    });
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
