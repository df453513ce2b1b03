// Conversion of runs of colours of one colour space: one transform and one
// tint-transform evaluation for the whole run.
#include <algorithm>
#include <cmath>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/adp/Streams.h"
#include "pdl/dal/colors/ColorHelpers.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/functions/Functions.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Converts a packed run of colours of one space, taking the same roads as the single-colour
// conversion but handling the run as a whole. ConvertRunIn checks the sizes, prepares a scaled or
// clamped copy where the profile needs one, and passes it to GetColorArray for one transform.
// Indexed, Separation and DeviceN runs, and ICC runs without a usable profile, are rewritten as a
// run of another space and sent through ConvertRunIn again one level deeper. The caller's input is
// never changed, and `output` must have room for the whole result before anything is converted.
typedef ADP::ColorSpace::Type Family;

} // namespace

void Colors::GetColorArray(std::uint32_t count, const LcmsProfileRef& source, const double* input, ColorSpace target,
                           double* output) const
{
    const unsigned inComps = ProfileChannels(source.get());
    if (!source || !input || !output || inComps == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const LcmsProfileRef& targetProfile = TargetProfileRef(target);
    const unsigned outComps = ProfileChannels(targetProfile.get());
    if (outComps == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // `count` is in values, not colours: 12 values of a four-channel profile are 3 pixels, which
    // give 9 values for an RGB target.
    const std::uint32_t pixels = count / inComps;
    GetColors(m_Transforms, pixels, source, input, targetProfile, output);
    const double divisor = GetColorModel(target) == ColorModel::CMYK ? 100.0 : 1.0;
    // Only the values just written are scaled and clamped. The product is taken in size_t so that
    // a long run does not wrap at 32 bits.
    for (std::size_t i = 0; i < static_cast<std::size_t>(pixels) * outComps; ++i)
        output[i] = ClampTo(output[i] / divisor, 0.0, 1.0);
}

bool Colors::ConvertColor(const ADP::ColorSpacePtr& cs, const double* input, std::uint32_t count, ColorSpace target,
                          double* output, std::uint32_t capacity, const ADP::FunctionPtr& ucr,
                          const ADP::FunctionPtr& bg) const
{
    ConvertRunIn(cs, input, count, target, output, capacity, 0);
    return true;
}

void Colors::ConvertRunIn(const ADP::ColorSpacePtr& cs, const double* input, std::uint32_t count, ColorSpace target,
                          double* output, std::uint32_t capacity, unsigned depth) const
{
    if (cs.IsEmpty() || !input || !output)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (depth > kMaxColorNesting)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    const std::uint32_t nIn = GetCompNum(cs);
    const std::uint32_t nOut = GetCompNum(target);
    // A space of no components cannot be divided into colours.
    if (nIn == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (count % nIn != 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, count);
    // After the remainder test, a count below nIn can only be 0, so this is what refuses an empty
    // run.
    if (count < nIn)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // Held in 64 bits so that the product with nOut cannot wrap and slip past the capacity test.
    // Six RGB values are n = 2 colours and need room for 8 values in CMYK.
    const std::uint64_t n = count / nIn;
    if (n * nOut > capacity)
        PDL_THROW(PDL::ERR_WRONG_PARAM, capacity);
    const ADP::ColorSpace& space = *cs.operator->();
    switch (space.Family) {
    case Family::DeviceGray:
    case Family::DeviceRGB: {
        const bool gray = space.Family == Family::DeviceGray;
        // Source and target have the same component count here, so the `count` values copied are
        // the n * nOut values checked against the capacity.
        if (target == (gray ? m_DefaultGrayCS : m_DefaultRGBCS))
            std::copy(input, input + count, output);
        else if (!gray || !GrayExtremesToSRGB(target, input, count, output))
            GetColorArray(count, gray ? DefaultGrayProfile() : DefaultRGBProfile(), input, target, output);
        return;
    }
    case Family::DeviceCMYK: {
        if (target == ColorSpace::CMYK && m_DefaultCMYKCS == ColorSpace::CMYK) {
            std::copy(input, input + count, output);
            return;
        }
        // The ink is scaled to 0 to 100 in a copy, as the input belongs to the caller.
        std::vector<double> ink(input, input + count);
        for (double& v : ink)
            v *= 100;
        GetColorArray(count, DefaultCMYKProfile(), ink.data(), target, output);
        return;
    }
    case Family::CalGray:
    case Family::CalRGB:
        GetColorArray(count, CalProfile(space), input, target, output);
        return;
    case Family::Lab: {
        const std::array<double, 4>& r = space.LabParams.Range;
        std::vector<double> lab(input, input + count);
        // Steps colour by colour, three values at a time, and leaves L* at index i as given.
        for (std::size_t i = 0; i < count; i += 3) {
            lab[i + 1] = ClampTo(lab[i + 1], r[0], r[1]);
            lab[i + 2] = ClampTo(lab[i + 2], r[2], r[3]);
        }
        GetColorArray(count, CalProfile(space), lab.data(), target, output);
        return;
    }
    case Family::ICCBased: {
        const ADP::Stream_ICC_Profile& stream = *space.ICCStream.operator->();
        if (nIn > 4)
            PDL_THROW(PDL::ERR_WRONG_PARAM, nIn);
        std::vector<double> clamped(input, input + count);
        if (stream.Range.size() >= 2 * nIn)
            for (std::size_t i = 0; i < count; ++i)
                clamped[i] = ClampTo(clamped[i], stream.Range[2 * (i % nIn)], stream.Range[2 * (i % nIn) + 1]);
        const LcmsProfileRef profile = ICCProfile(space.ICCStream);
        if (profile) {
            // Scaling to 0 to 100 happens only on the profile road. The alternate and Device roads
            // below take the values on their own scale, and DeviceCMYK does its own scaling.
            if (nIn == 4)
                for (double& v : clamped)
                    v *= 100;
            GetColorArray(count, profile, clamped.data(), target, output);
            return;
        }
        if (!stream.Alternate.IsEmpty()) {
            ConvertRunIn(stream.Alternate, clamped.data(), count, target, output, capacity, depth + 1);
            return;
        }
        // No Device space has two components, so such a run must stop before `device` is chosen,
        // where 2 would fall to DeviceCMYK.
        if (nIn == 2)
            PDL_THROW(PDL::ERR_WRONG_PARAM, nIn);
        const Family device = nIn == 1 ? Family::DeviceGray : nIn == 3 ? Family::DeviceRGB : Family::DeviceCMYK;
        ConvertRunIn(ADP::ColorSpacePtr(new ADP::ColorSpace(device)), clamped.data(), count, target, output, capacity,
                     depth + 1);
        return;
    }
    case Family::Indexed: {
        std::vector<double> base;
        // Every index becomes one colour of the base space: 100 indices over an RGB base make a
        // run of 300 values. The number of colours stays the same, so the capacity still fits.
        PaletteColors(space, input, n, base);
        if (base.empty())
            PDL_THROW(PDL::ERR_PDF_STRUCTURE);
        ConvertRunIn(space.Base, base.data(), static_cast<std::uint32_t>(base.size()), target, output, capacity,
                     depth + 1);
        return;
    }
    case Family::Separation:
    case Family::DeviceN: {
        const TintSpace tints = GetTintSpace(space);
        const std::vector<std::string>& names = tints.names;
        const ADP::ColorSpacePtr& alternate = *tints.alternate;
        const ADP::FunctionPtr& tint = *tints.tint;
        if (tints.IsAll()) {
            GetTint(target, input, count, output);
            return;
        }
        std::vector<int> positions;
        // The names are matched to inks once for the run, and the tint function is then not
        // needed.
        if (!tints.separation && !alternate.IsEmpty() && alternate->Family == Family::DeviceCMYK &&
            GetCMYKColorants(names, positions)) {
            std::vector<double> cmyk(static_cast<std::size_t>(n) * 4, 0.0);
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t c = 0; c < names.size(); ++c)
                    cmyk[i * 4 + positions[c]] = input[i * nIn + c];
            ConvertRunIn(alternate, cmyk.data(), static_cast<std::uint32_t>(cmyk.size()), target, output, capacity,
                         depth + 1);
            return;
        }
        if (tints.IsNone()) {
            GetNone(target, output, static_cast<std::size_t>(n) * nOut);
            return;
        }
        const std::size_t m = GetCompNum(alternate);
        // The counts must agree before the buffer is sized and filled, since the function's
        // results are laid out as m values for each of the n colours. Ten colours over DeviceCMYK
        // take 40 values.
        if (GetFuncM(tint) != nIn || GetFuncN(tint) != m)
            PDL_THROW(PDL::ERR_PDF_STRUCTURE);
        std::vector<double> values(static_cast<std::size_t>(n) * m);
        if (values.empty())
            PDL_THROW(PDL::ERR_PDF_STRUCTURE);
        m_Functions.Execute(tint, input, count, values.data(), values.size());
        // The tint results now form a run of the alternate space, which may itself need a further
        // step; the depth limit ends a chain that never reaches a profile.
        ConvertRunIn(alternate, values.data(), static_cast<std::uint32_t>(values.size()), target, output, capacity,
                     depth + 1);
        return;
    }
    case Family::Pattern:
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    }
    // Reached only by a family value that no case names, as every case returns or throws.
    PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(space.Family));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
