/*
 * Sorts target spaces into gray, RGB and CMYK models, puts PDF colour spaces into device and
 * special groups, and picks a target space to show a PDF one with. The functions that take a
 * handle refuse an empty one before they read its family. The Device families map to whatever
 * default target spaces are set at the time of the call, so their match can differ between runs.
 */
#include "pdl/dal/colors/ColorSpace.h"

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/dal/colors/DefaultSpaces.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

ColorModel GetColorModel(ColorSpace cs)
{
    switch (cs) {
    case ColorSpace::Gray18:
    case ColorSpace::Gray22:
        return ColorModel::Gray;
    case ColorSpace::SRGB:
    case ColorSpace::AdobeRGB:
    case ColorSpace::AppleRGB:
        return ColorModel::RGB;
    case ColorSpace::CMYK:
        return ColorModel::CMYK;
    }
    // Reached when a number outside 1 to 6 was cast to the enum.
    PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(cs));
}

namespace {

ADP::ColorSpace::Type FamilyOf(const ADP::ColorSpacePtr& cs)
{
    if (cs.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    return cs->Family;
}

} // namespace

bool IsDeviceColorSpace(const ADP::ColorSpacePtr& cs)
{
    const ADP::ColorSpace::Type family = FamilyOf(cs);
    return family == ADP::ColorSpace::Type::DeviceGray || family == ADP::ColorSpace::Type::DeviceRGB ||
           family == ADP::ColorSpace::Type::DeviceCMYK;
}

bool IsSpecialColorSpace(const ADP::ColorSpacePtr& cs)
{
    const ADP::ColorSpace::Type family = FamilyOf(cs);
    return family == ADP::ColorSpace::Type::Indexed || family == ADP::ColorSpace::Type::Pattern ||
           family == ADP::ColorSpace::Type::Separation || family == ADP::ColorSpace::Type::DeviceN;
}

bool GetBestCSMatch(const ADP::ColorSpacePtr& cs, ColorSpace& match)
{
    if (cs.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    typedef ADP::ColorSpace::Type Type;
    const ADP::ColorSpace* space = cs.operator->();
    switch (space->Family) {
    case Type::DeviceGray:
        match = GetDefaultGrayCS();
        return true;
    case Type::DeviceRGB:
        match = GetDefaultRGBCS();
        return true;
    case Type::DeviceCMYK:
        match = GetDefaultCMYKCS();
        return true;
    case Type::CalGray:
        // Gray18 is fixed here, whatever the gamma of the space or the default gray space.
        match = ColorSpace::Gray18;
        return false;
    case Type::Indexed: {
        // A base that leads back to an Indexed space is refused by the
        // family checks of the base: a chain of Indexed spaces is not PDF.
        if (space->Base.IsEmpty())
            PDL_THROW(PDL::ERR_WRONG_PARAM);
        const ADP::ColorSpace* base = space->Base.operator->();
        // This test limits the recursion below to one level: the base is not Indexed, so the inner
        // call ends in another case. A palette over DeviceRGB thus gives the default RGB space and
        // true, one over Lab gives SRGB and false.
        if (base->Family == Type::Indexed)
            PDL_THROW(PDL::ERR_PDF_STRUCTURE);
        return GetBestCSMatch(space->Base, match);
    }
    case Type::CalRGB:
    case Type::Lab:
    case Type::ICCBased:
    case Type::Separation:
    case Type::DeviceN:
        match = ColorSpace::SRGB;
        return false;
    case Type::Pattern:
        PDL_THROW(PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    }
    PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(space->Family));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
