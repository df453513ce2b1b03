// Conversion of a colour given in a target space into the components of a
// PDF colour space of new or edited content.
#include <lcms2.h>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/dal/colors/ColorHelpers.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::ColorSpace::Type Family;

// A transform made for one call and deleted when it goes.
class OneTransform {
public:
    // The source side is read as doubles in the profile's own colour space, while the caller picks
    // the format written, so the output buffer must match outFormat.
    OneTransform(LcmsProfile source, LcmsProfile target, std::uint32_t outFormat, std::uint32_t intent)
        : m_Handle(cmsCreateTransform(source, GetLCMSFormat(source, false), target, outFormat, intent, 0))
    {
        // A throw here leaves the object unbuilt, so its destructor does not run and never gets a
        // null handle.
        if (!m_Handle)
            PDL_THROW(PDL::ERR_WRONG_PARAM);
    }
    ~OneTransform() { cmsDeleteTransform(m_Handle); }
    OneTransform(const OneTransform&) = delete;
    OneTransform& operator=(const OneTransform&) = delete;
    void Do(const double* input, double* output) const { cmsDoTransform(m_Handle, input, output, 1); }

private:
    cmsHTRANSFORM m_Handle;
};

} // namespace

// Lab comes out on its own scale, L from 0 to 100 with signed a and b, and is not clamped. The
// input is on Little CMS's scale, so CMYK ink must already be 0 to 100.
void GetLABColor(LcmsProfile source, const double* input, LcmsProfile lab, std::vector<double>& output,
                 std::uint32_t intent)
{
    if (!source || !input || !lab)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    output.assign(3, 0.0);
    const OneTransform transform(source, lab, TYPE_Lab_DBL, intent);
    transform.Do(input, output.data());
}

void GetIccColor(LcmsProfile source, const double* input, LcmsProfile icc, std::vector<double>& output, int n,
                 std::uint32_t intent)
{
    // The transform writes as many values as the profile has channels.
    if (!source || !input || !icc || n <= 0 || static_cast<unsigned>(n) != ProfileChannels(icc))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    output.assign(static_cast<std::size_t>(n), 0.0);
    const OneTransform transform(source, icc, GetLCMSFormat(icc, false), intent);
    transform.Do(input, output.data());
    // TYPE_CMYK_DBL yields ink from 0 to 100, so 25 becomes 0.25. Lab keeps its own range, and the
    // default case serves gray and RGB, whose doubles may fall slightly outside 0 to 1.
    switch (cmsGetColorSpace(icc)) {
    case cmsSigCmykData:
        for (double& v : output)
            v = ClampTo(v / 100, 0.0, 1.0);
        break;
    case cmsSigLabData:
        break;
    default:
        for (double& v : output)
            v = ClampTo(v, 0.0, 1.0);
    }
}

bool Colors::ConvertColor(ColorSpace source, const std::vector<double>& input, const ADP::ColorSpacePtr& cs,
                          std::vector<double>& output, const ADP::FunctionPtr& ucr, const ADP::FunctionPtr& bg) const
{
    ConvertColorInto(source, input, cs, output, 0);
    return true;
}

void Colors::ConvertColorInto(ColorSpace source, const std::vector<double>& input, const ADP::ColorSpacePtr& cs,
                              std::vector<double>& output, unsigned depth) const
{
    // Input and output must be different vectors, because this clear would empty a shared one
    // before it is read.
    output.clear();
    if (input.empty() || cs.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const ADP::ColorSpace& space = *cs.operator->();
    // An Alternate reached by recursion passes this check too, so an ICCBased space cannot lead
    // into one of these families.
    switch (space.Family) {
    case Family::Indexed:
    case Family::Pattern:
    case Family::Separation:
    case Family::DeviceN:
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(space.Family));
    default:
        break;
    }
    const std::uint32_t nSource = GetCompNum(source);
    if (nSource == 0)
        PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(source));
    if (input.size() != nSource)
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<unsigned long long>(input.size()));
    // Each step into an Alternate or a substitute device space adds one to depth, which bounds a
    // chain of spaces that refer to one another.
    if (depth > kMaxColorNesting)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    // CMYK is read on Little CMS's ink scale.
    std::vector<double> values = input;
    // Only the copy is scaled, 0.25 to 25; input stays on 0 to 1 for the shortcut and the nested
    // calls below.
    if (nSource == 4)
        for (double& v : values)
            v *= 100;
    const LcmsProfileRef& sourceProfile = TargetProfileRef(source);

    // Into a profile of gray, RGB or CMYK components on 0 to 1.
    auto toDevice = [&](const LcmsProfileRef& profile) {
        const unsigned n = ProfileChannels(profile.get());
        if (n == 0)
            PDL_THROW(PDL::ERR_WRONG_PARAM);
        output.assign(n, 0.0);
        GetColors(m_Transforms, 1, sourceProfile, values.data(), profile, output.data());
        // Four channels mean ink out of 100, so 37.5 becomes 0.375.
        const double divisor = n == 4 ? 100.0 : 1.0;
        for (double& v : output)
            v = ClampTo(v / divisor, 0.0, 1.0);
    };

    switch (space.Family) {
    case Family::DeviceGray:
    case Family::DeviceRGB:
    case Family::DeviceCMYK: {
        const bool gray = space.Family == Family::DeviceGray, rgb = space.Family == Family::DeviceRGB;
        // When the source is the very space this device family stands for, the numbers pass
        // through unchanged, neither transformed nor clamped.
        if (source == (gray ? m_DefaultGrayCS : rgb ? m_DefaultRGBCS : m_DefaultCMYKCS)) {
            output = input;
            return;
        }
        toDevice(gray ? DefaultGrayProfile() : rgb ? DefaultRGBProfile() : DefaultCMYKProfile());
        return;
    }
    case Family::CalGray:
    case Family::CalRGB:
        toDevice(CalProfile(space));
        return;
    case Family::Lab:
        // Lab skips toDevice, whose clamp to 1 would flatten an L of 50.
        GetLABColor(sourceProfile.get(), values.data(), CalProfile(space).get(), output,
                    INTENT_RELATIVE_COLORIMETRIC);
        return;
    case Family::ICCBased: {
        const ADP::Stream_ICC_Profile& stream = *space.ICCStream.operator->();
        const int n = stream.N;
        // Two components get past this test because an Alternate may still take them; without one
        // they are refused below.
        if (n == 0 || n > 4)
            PDL_THROW(PDL::ERR_WRONG_PARAM, n);
        // A profile that does not open, or has another channel count than N,
        // gives way to the Alternate or the device space of N components.
        const LcmsProfileRef profile = ICCProfile(space.ICCStream);
        if (profile) {
            GetIccColor(sourceProfile.get(), values.data(), profile.get(), output, n, INTENT_RELATIVE_COLORIMETRIC);
            return;
        }
        if (!stream.Alternate.IsEmpty()) {
            // Hands on input rather than values: the nested call scales CMYK itself, and 0.5
            // already turned into 50 would become 5000.
            ConvertColorInto(source, input, stream.Alternate, output, depth + 1);
            return;
        }
        if (n == 2)
            PDL_THROW(PDL::ERR_WRONG_PARAM, n);
        // A device family has no further fallback, so the recursion ends there; at depth
        // kMaxColorNesting this step throws instead.
        ConvertColorInto(source, input,
                         ADP::ColorSpacePtr(new ADP::ColorSpace(n == 1   ? Family::DeviceGray
                                                                : n == 3 ? Family::DeviceRGB
                                                                         : Family::DeviceCMYK)),
                         output, depth + 1);
        return;
    }
    default:
        break;
    }
    PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(space.Family));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
