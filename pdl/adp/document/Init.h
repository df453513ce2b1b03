#pragma once
// Start-up and shut-down of the typed-object layer, and the count of typed
// documents that exist. The first start starts the low-level layer; the last
// stop is refused while documents are registered, so that every live document
// keeps the layers below it started.
#include <cstddef>
#include <string>
#include <vector>

#include "CEL/DataDirs.h"
#include "CEL/Error.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
class WarningHandler;
}
namespace ADP {

// Size of the low-level layer's scratch buffer.
const std::size_t kScratchBufferSize = 52428800;

// A later start only counts: its arguments are not used. The arguments are
// passed on unchanged to the low-level start. Returns the failure; never throws.
CEL::Errors Initialize(const CEL::ResourceDirs& dataDirs, const std::wstring& tempDir,
                       CEL::MissingResourceHandler* missingResourceHandler,
                       COS::WarningHandler* warningHandler) noexcept;
// The last stop is refused with "PDL::ERR_OBJECT_BUSY" while documents are
// registered. Returns the failure; never throws.
CEL::Errors UnInitialize() noexcept;
// False also when the layer's lock cannot be taken.
bool IsInitialized() noexcept;

// Called by each typed document as the last step of its construction and the
// first of its destruction. "PDL::ERR_NOT_INITIALIZED" while stopped;
// unregistering with none registered is "PDL::ERR_OBJECT_NOT_FOUND".
void RegisterDocument();
void UnregisterDocument();

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
