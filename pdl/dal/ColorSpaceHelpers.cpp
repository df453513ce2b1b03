/*
 * Picks the colour space that stands in for a device family, and compares paint states. The three
 * public getters differ only in the constant row they pass to one shared lookup, which tries the
 * resources, then the catalog, and runs the same test on both candidates. Nothing is cached, so
 * each call searches again.
 */
#include "pdl/dal/ColorSpaceHelpers.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/Core.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::ColorSpace::Type Family;
typedef ADP::Memory::SwapablePtr<ADP::ColorSpace> ColorSpaceHandle;

struct DefaultKind {
    const char* key;
    std::uint8_t components;
    Family device;
    // Pointer to member, so that one lookup can read a different catalog field for each row.
    ColorSpaceHandle ADP::Dictionary_Catalog::*catalogEntry;
};

const DefaultKind kGray = {"DefaultGray", 1, Family::DeviceGray, &ADP::Dictionary_Catalog::DefaultGray};
const DefaultKind kRGB = {"DefaultRGB", 3, Family::DeviceRGB, &ADP::Dictionary_Catalog::DefaultRGB};
const DefaultKind kCMYK = {"DefaultCMYK", 4, Family::DeviceCMYK, &ADP::Dictionary_Catalog::DefaultCMYK};

bool Acceptable(const ColorSpaceHandle& space, const DefaultKind& kind)
{
    if (space.IsEmpty())
        return false;
    const Family family = space->Family;
    // Tested before the count, which alone would not do: an Indexed colour has one component and a
    // Lab colour three, so they would pass as gray and RGB.
    if (family == Family::Lab || family == Family::Indexed || family == Family::Pattern)
        return false;
    return Colors::GetCompNum(space) == kind.components;
}

ColorSpaceHandle GetDefault(const ADP::Memory::SwapablePtr<ADP::Dictionary_Resource>& resources, Core& core,
                            const DefaultKind& kind)
{
    if (!resources.IsEmpty()) {
        const ColorSpaceHandle fromResources = resources->FindColorSpace(kind.key);
        if (Acceptable(fromResources, kind))
            return fromResources;
    }
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    if (!catalog.IsEmpty()) {
        // The built-in ->* does not go through a handle's own operator->, hence the explicit call.
        const ColorSpaceHandle fromCatalog = catalog.operator->()->*kind.catalogEntry;
        if (Acceptable(fromCatalog, kind))
            return fromCatalog;
    }
    // Reached also when both defaults were refused, so the result is never an empty handle.
    return ColorSpaceHandle(new ADP::ColorSpace(kind.device));
}

bool EqualColors(const std::vector<double>& color1, const std::vector<double>& color2)
{
    // The sizes go first because this std::equal takes no end for color2 and would read past a
    // shorter one.
    return color1.size() == color2.size() && std::equal(color1.begin(), color1.end(), color2.begin());
}

} // namespace

ColorSpaceHandle GetDeviceGrayCS(ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources, Core& core)
{
    return GetDefault(resources, core, kGray);
}

ColorSpaceHandle GetDeviceRGBCS(ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources, Core& core)
{
    return GetDefault(resources, core, kRGB);
}

ColorSpaceHandle GetDeviceCMYKCS(ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources, Core& core)
{
    return GetDefault(resources, core, kCMYK);
}

bool IsEqualModeAndColor(bool mode1, const std::vector<double>& color1, bool mode2,
                         const std::vector<double>& color2)
{
    if (!mode1 && !mode2)
        return true;
    return mode1 == mode2 && EqualColors(color1, color2);
}

bool IsEqualModeAndColor(FillMode mode1, const std::vector<double>& color1, FillMode mode2,
                         const std::vector<double>& color2)
{
    // Colours left over in unpainted states are ignored: None with {0} equals None with {1}.
    if (mode1 == FillMode::None && mode2 == FillMode::None)
        return true;
    return mode1 == mode2 && EqualColors(color1, color2);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
