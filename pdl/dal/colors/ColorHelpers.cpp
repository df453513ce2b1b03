#include "pdl/dal/colors/ColorHelpers.h"

#include <lcms2.h>

#include "pdl/adp/ColorSpace.h"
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

cmsCIExyY Primary(const std::array<double, 9>& matrix, int column)
{
    const cmsCIEXYZ xyz = {matrix[3 * column], matrix[3 * column + 1], matrix[3 * column + 2]};
    cmsCIExyY primary;
    cmsXYZ2xyY(&primary, &xyz);
    return primary;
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

LcmsProfile CreateProfile_CalRGB(const ADP::ColorSpace& space)
{
    const cmsCIExyY white = WhitePoint(space);
    const std::array<double, 9>& m = space.CalRGBParams.Matrix;
    const cmsCIExyYTRIPLE primaries = {Primary(m, 0), Primary(m, 1), Primary(m, 2)};
    cmsToneCurve* curves[3] = {cmsBuildGamma(nullptr, space.CalRGBParams.Gamma[0]),
                               cmsBuildGamma(nullptr, space.CalRGBParams.Gamma[1]),
                               cmsBuildGamma(nullptr, space.CalRGBParams.Gamma[2])};
    cmsHPROFILE profile =
        curves[0] && curves[1] && curves[2] ? cmsCreateRGBProfile(&white, &primaries, curves) : nullptr;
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

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
