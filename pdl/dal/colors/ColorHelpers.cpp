#include "pdl/dal/colors/ColorHelpers.h"

#include <cmath>

#include <lcms2.h>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/adp/Streams.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

cmsCIExyY WhitePoint(const ADP::ColorSpace& space)
{
    const cmsCIEXYZ xyz = {space.WhitePoint[0], space.WhitePoint[1], space.WhitePoint[2]};
    cmsCIExyY white;
    cmsXYZ2xyY(&white, &xyz);
    return white;
}

// The column of the CalRGB matrix for one colourant (A, B or C), adapted
// from the space's white point to the D50 of the profile connection space
// with Bradford, as the colourant tags of an ICC profile are.
cmsCIEXYZ Colorant(const std::array<double, 9>& matrix, int column, const cmsCIEXYZ& white)
{
    const cmsCIEXYZ value = {matrix[3 * column], matrix[3 * column + 1], matrix[3 * column + 2]};
    cmsCIEXYZ adapted;
    if (!cmsAdaptToIlluminant(&adapted, &white, cmsD50_XYZ(), &value))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    return adapted;
}

bool NearWhite(const cmsCIEXYZ& a, const cmsCIEXYZ& b)
{
    return std::fabs(a.X - b.X) < 0.005 && std::fabs(a.Y - b.Y) < 0.005 && std::fabs(a.Z - b.Z) < 0.005;
}

// The white a CalRGB space's colours are relative to: its /WhitePoint, but
// where the matrix's columns add up to D50 or D65 (A = B = C = 1 gives that
// white) and /WhitePoint names another white, the matrix's own. Producers
// write the sRGB matrix adapted to D50 beside the white point of D65, say;
// adapting such colours once more from /WhitePoint would tint every one.
cmsCIEXYZ SourceWhite(const ADP::ColorSpace& space)
{
    const cmsCIEXYZ given = {space.WhitePoint[0], space.WhitePoint[1], space.WhitePoint[2]};
    const std::array<double, 9>& m = space.CalRGBParams.Matrix;
    const cmsCIEXYZ sum = {m[0] + m[3] + m[6], m[1] + m[4] + m[7], m[2] + m[5] + m[8]};
    const cmsCIEXYZ d65 = {0.9505, 1.0, 1.089};
    for (const cmsCIEXYZ& white : {*cmsD50_XYZ(), d65})
        if (NearWhite(sum, white) && !NearWhite(given, white))
            return sum;
    return given;
}

} // namespace

LcmsProfile CreateProfile_CalGray(const ADP::ColorSpace& space)
{
    const cmsCIExyY white = WhitePoint(space);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, space.CalGrayParams.Gamma);
    cmsHPROFILE profile = curve ? cmsCreateGrayProfile(&white, curve) : nullptr;
    if (curve)
        cmsFreeToneCurve(curve);
    if (!profile)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    return profile;
}

// The matrix is used as it stands, X = XA A^GR + XB B^GG + XC C^GB and so
// on, as the PDF formula has it. Profiles made from the primaries' xy and
// the white point would scale the colourants until A = B = C = 1 meets the
// white point, which turns a matrix whose columns do not add up to it (the
// identity, when /Matrix is absent) into a white-balanced space.
LcmsProfile CreateProfile_CalRGB(const ADP::ColorSpace& space)
{
    const cmsCIEXYZ white = SourceWhite(space);
    const std::array<double, 9>& m = space.CalRGBParams.Matrix;
    const cmsCIEXYZ colorants[3] = {Colorant(m, 0, white), Colorant(m, 1, white), Colorant(m, 2, white)};
    // The adaptation itself, column by column, for the chromatic adaptation tag.
    const std::array<double, 9> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const cmsCIEXYZ columns[3] = {Colorant(unit, 0, white), Colorant(unit, 1, white), Colorant(unit, 2, white)};
    const double chad[9] = {columns[0].X, columns[1].X, columns[2].X, columns[0].Y, columns[1].Y,
                            columns[2].Y, columns[0].Z, columns[1].Z, columns[2].Z};
    cmsToneCurve* curves[3] = {cmsBuildGamma(nullptr, space.CalRGBParams.Gamma[0]),
                               cmsBuildGamma(nullptr, space.CalRGBParams.Gamma[1]),
                               cmsBuildGamma(nullptr, space.CalRGBParams.Gamma[2])};
    cmsHPROFILE profile = curves[0] && curves[1] && curves[2] ? cmsCreateProfilePlaceholder(nullptr) : nullptr;
    if (profile) {
        cmsSetProfileVersion(profile, 4.3);
        cmsSetDeviceClass(profile, cmsSigDisplayClass);
        cmsSetColorSpace(profile, cmsSigRgbData);
        cmsSetPCS(profile, cmsSigXYZData);
        cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);
        const bool written = cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ()) &&
                             cmsWriteTag(profile, cmsSigChromaticAdaptationTag, chad) &&
                             cmsWriteTag(profile, cmsSigRedColorantTag, &colorants[0]) &&
                             cmsWriteTag(profile, cmsSigGreenColorantTag, &colorants[1]) &&
                             cmsWriteTag(profile, cmsSigBlueColorantTag, &colorants[2]) &&
                             cmsWriteTag(profile, cmsSigRedTRCTag, curves[0]) &&
                             cmsWriteTag(profile, cmsSigGreenTRCTag, curves[1]) &&
                             cmsWriteTag(profile, cmsSigBlueTRCTag, curves[2]);
        if (!written) {
            cmsCloseProfile(profile);
            profile = nullptr;
        }
    }
    for (cmsToneCurve* curve : curves)
        if (curve)
            cmsFreeToneCurve(curve);
    if (!profile)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    return profile;
}

LcmsProfile CreateProfile_CalLab(const ADP::ColorSpace& space)
{
    const cmsCIExyY white = WhitePoint(space);
    cmsHPROFILE profile = cmsCreateLab4Profile(&white);
    if (!profile)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    return profile;
}

double GetNone(ColorSpace target)
{
    return GetColorModel(target) == ColorModel::CMYK ? 0.0 : 1.0;
}

void GetNone(ColorSpace target, double* output, std::size_t count)
{
    const double none = GetNone(target);
    for (std::size_t i = 0; i < count; ++i)
        output[i] = none;
}

void GetTint(ColorSpace target, const double* tints, std::uint32_t count, double* output)
{
    const ColorModel model = GetColorModel(target);
    const unsigned n = model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4;
    for (std::uint32_t i = 0; i < count; ++i)
        for (unsigned k = 0; k < n; ++k)
            *output++ = model == ColorModel::CMYK ? tints[i] : 1 - tints[i];
}

TintSpace GetTintSpace(const ADP::ColorSpace& space)
{
    TintSpace tints;
    tints.separation = space.Family == ADP::ColorSpace::Type::Separation;
    tints.names = tints.separation ? std::vector<std::string>{space.ColorantName} : space.DeviceNParams.Names;
    if (!tints.separation && (tints.names.empty() || tints.names.size() > kMaxColorants))
        PDL_THROW(PDL::ERR_PDF_STRUCTURE, static_cast<unsigned long long>(tints.names.size()));
    tints.alternate = tints.separation ? &space.AlternateSpace : &space.DeviceNParams.AlternateSpace;
    tints.tint = tints.separation ? &space.TintTransform : &space.DeviceNParams.TintTransform;
    return tints;
}

bool GetCMYKColorants(const std::vector<std::string>& names, std::vector<int>& positions)
{
    positions.clear();
    static const char* const kProcess[] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (const std::string& name : names) {
        int position = -1;
        for (int i = 0; i < 4; ++i)
            if (name == kProcess[i])
                position = i;
        if (position < 0) {
            positions.clear();
            return false;
        }
        positions.push_back(position);
    }
    return true;
}

std::vector<double> SampleRanges(const ADP::ColorSpace& space)
{
    if (space.Family == ADP::ColorSpace::Type::Lab) {
        const std::array<double, 4>& r = space.LabParams.Range;
        return {0, 100, r[0], r[1], r[2], r[3]};
    }
    if (space.Family == ADP::ColorSpace::Type::ICCBased && !space.ICCStream.IsEmpty())
        return space.ICCStream->Range;
    return {};
}

void PaletteColors(const ADP::ColorSpace& indexed, const double* indices, std::size_t count,
                   std::vector<double>& base)
{
    ADP::Memory::AutoLockPtr pin(indexed.LookupStream);
    const std::size_t m = Colors::GetCompNum(indexed.Base);
    const std::string& table =
        indexed.LookupStream.IsEmpty() ? indexed.LookupString : indexed.LookupStream->m_Data.Get();
    const std::vector<double> ranges = SampleRanges(*indexed.Base.operator->());
    base.resize(count * m);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = indices[i];
        const std::size_t entry =
            static_cast<std::size_t>(std::isnan(x) ? 0.0 : ClampTo(std::floor(x), 0.0, indexed.HiVal));
        if ((entry + 1) * m > table.size())
            PDL_THROW(PDL::ERR_PDF_STRUCTURE, x);
        for (std::size_t k = 0; k < m; ++k) {
            const double byte = static_cast<unsigned char>(table[entry * m + k]) / 255.0;
            base[i * m + k] =
                ranges.size() >= 2 * (k + 1) ? ranges[2 * k] + byte * (ranges[2 * k + 1] - ranges[2 * k]) : byte;
        }
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
