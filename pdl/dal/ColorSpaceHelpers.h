#pragma once
// The colour spaces that DeviceGray, DeviceRGB and DeviceCMYK stand for in a
// content (its resources' "DefaultGray", "DefaultRGB" and "DefaultCMYK",
// then the catalog's), and the equality of two paint states. The family
// tests and the nearest target space are in colors/ColorSpace.h.
#include <vector>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/FillMode.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class ColorSpace;
class Dictionary_Resource;
} // namespace ADP

namespace DAL {

class Core;

// The default of the resources (may be empty), else the catalog's, else a new
// Device space owned by the handle. A default is taken only when its family
// is none of Lab, Indexed and Pattern and it has 1, 3 or 4 components
// respectively; any other is passed over without error. Failures to count
// the components (an ICCBased space without its profile) pass through.
ADP::Memory::SwapablePtr<ADP::ColorSpace>
GetDeviceGrayCS(ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources, Core& core);
ADP::Memory::SwapablePtr<ADP::ColorSpace>
GetDeviceRGBCS(ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources, Core& core);
ADP::Memory::SwapablePtr<ADP::ColorSpace>
GetDeviceCMYKCS(ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources, Core& core);

// Two stroke states (painted or not, colour): equal when neither paints, or
// both paint colours of the same length with equal components (NaN equals
// nothing).
bool IsEqualModeAndColor(bool mode1, const std::vector<double>& color1, bool mode2,
                         const std::vector<double>& color2);
// Two fill states likewise: equal when both are None, unequal when the modes
// differ.
bool IsEqualModeAndColor(FillMode mode1, const std::vector<double>& color1, FillMode mode2,
                         const std::vector<double>& color2);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
