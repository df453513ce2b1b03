#pragma once
// Start-up and shut-down of the document layer. The first start starts the
// typed-object layer (and through it the low-level layer) and the image-file
// library; the layer counts its starts.
#include <string>
#include <vector>

#include "CEL/DataDirs.h"
#include "CEL/Error.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/colors/DefaultSpaces.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
class WarningHandler;
}
namespace DAL {

// A later start only counts: its arguments are not used. The handlers may be
// null and are not owned. Returns the failure; never throws.
CEL::Errors Initialize(const CEL::ResourceDirs& dataDirs, const std::wstring& tempDir,
                       CEL::MissingResourceHandler* missingResourceHandler, COS::WarningHandler* warningHandler,
                       ColorSpace defaultGrayCS, ColorSpace defaultRGBCS, ColorSpace defaultCMYKCS,
                       bool matchNewCSToDeviceCS) noexcept;
// False also when the layer's lock cannot be taken.
bool IsInitialized() noexcept;
// The start-up colour settings are read through DefaultSpaces.h.
// The last stop is refused with "PDL::ERR_OBJECT_BUSY" while documents are
// open; the layer then stays started and usable. Returns the failure; never throws.
CEL::Errors UnInitialize() noexcept;

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
