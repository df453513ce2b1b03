#pragma once
// What the compression side of the kit hands to the document side.
#include <cstddef>
#include <cstdint>

#include "pdl/codeckit/JB2.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

// Opens a document that holds `size` finished bytes for export (a copy).
JB2_Error JB2CreateExportDocument(JB2_Handle_Document* document, JB2_Callback_Malloc mallocCallback, void* mallocData,
                                  JB2_Callback_Free freeCallback, void* freeData, const std::uint8_t* bytes,
                                  size_t size);

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
