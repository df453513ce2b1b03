#include "pdl/dal/colors/Colors.h"

#include <array>

#include "pdl/adp/ColorSpace.h"
#include "pdl/adp/Stream_ICC_Profile.h"
#include "pdl/dal/Init.h"
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::ColorSpace::Type Family;

// CalRGB matrices [XA YA ZA XB YB ZB XC YC ZC] of sRGB, Adobe RGB (1998) and
// Apple RGB, indexed by the target space minus 3.
const std::array<double, 9> kCalRGBMatrices[3] = {
    {{0.4124564, 0.2126729, 0.0193339, 0.3575761, 0.7151522, 0.119192, 0.1804375, 0.072175, 0.9503041}},
    {{0.5767309, 0.2973769, 0.0270343, 0.185554, 0.6273491, 0.0706872, 0.1881852, 0.0752741, 0.9911085}},
    {{0.4497288, 0.2446525, 0.0251848, 0.3162486, 0.6720283, 0.1411824, 0.1844926, 0.0833192, 0.9224628}}};
const std::array<double, 3> kWhitePoint = {{0.9505, 1.0, 1.089}};
const std::array<double, 3> kBlackPoint = {{0.0, 0.0, 0.0}};

ADP::Memory::SwapablePtr<ADP::ColorSpace> NewSpace(Family family)
{
    return ADP::Memory::SwapablePtr<ADP::ColorSpace>(new ADP::ColorSpace(family));
}

} // namespace

Colors::Colors(ADP::Document& document, Functions& functions)
    : m_Document(document), m_Functions(functions), m_DefaultGrayCS(GetDefaultGrayCS()),
      m_DefaultRGBCS(GetDefaultRGBCS()), m_DefaultCMYKCS(GetDefaultCMYKCS())
{
}

std::uint8_t Colors::GetCompNum(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& colorSpace)
{
    const ADP::ColorSpace& space = *colorSpace.operator->();
    switch (space.Family) {
    case Family::DeviceGray:
    case Family::CalGray:
    case Family::Indexed:
    case Family::Separation:
        return 1;
    case Family::DeviceRGB:
    case Family::CalRGB:
    case Family::Lab:
        return 3;
    case Family::DeviceCMYK:
        return 4;
    case Family::ICCBased:
        return space.ICCStream->N;
    case Family::DeviceN:
        return static_cast<std::uint8_t>(space.DeviceNParams.Names.size());
    case Family::Pattern:
        PDL_THROW(ERR_WRONG_PARAM);
    }
    PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(space.Family));
}

std::uint8_t Colors::GetCompNum(ColorSpace colorSpace)
{
    switch (colorSpace) {
    case ColorSpace::Gray18:
    case ColorSpace::Gray22:
        return 1;
    case ColorSpace::SRGB:
    case ColorSpace::AdobeRGB:
    case ColorSpace::AppleRGB:
        return 3;
    case ColorSpace::CMYK:
        return 4;
    }
    PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(colorSpace));
}

ADP::Memory::SwapablePtr<ADP::ColorSpace> Colors::CreateColorSpace(ColorSpace colorSpace) const
{
    const bool match = MatchNewCSToDeviceCS();
    switch (colorSpace) {
    case ColorSpace::Gray18:
    case ColorSpace::Gray22: {
        if (match && m_DefaultGrayCS == colorSpace)
            return NewSpace(Family::DeviceGray);
        ADP::Memory::SwapablePtr<ADP::ColorSpace> result = NewSpace(Family::CalGray);
        result->WhitePoint = kWhitePoint;
        result->BlackPoint = kBlackPoint;
        result->CalGrayParams.Gamma = colorSpace == ColorSpace::Gray18 ? 1.8 : 2.2;
        return result;
    }
    case ColorSpace::SRGB:
    case ColorSpace::AdobeRGB:
    case ColorSpace::AppleRGB: {
        if (match && m_DefaultRGBCS == colorSpace)
            return NewSpace(Family::DeviceRGB);
        ADP::Memory::SwapablePtr<ADP::ColorSpace> result = NewSpace(Family::CalRGB);
        result->WhitePoint = kWhitePoint;
        result->BlackPoint = kBlackPoint;
        result->CalRGBParams.Gamma = {{2.2, 2.2, 2.2}};
        result->CalRGBParams.Matrix = kCalRGBMatrices[static_cast<int>(colorSpace) - 3];
        return result;
    }
    case ColorSpace::CMYK:
        if (match && m_DefaultCMYKCS == ColorSpace::CMYK)
            return NewSpace(Family::DeviceCMYK);
        // The ICC-based CMYK space needs the CMYK profile, which colour
        // management proper brings.
        PDL_THROW(ERR_NOT_IMPLEMENTED);
    }
    PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(colorSpace));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
