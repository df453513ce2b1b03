#pragma once
// The sample layout of the JPEG 2000 side of the kit (see JP2.h): PDF rows of
// packed samples, moved through the Output and Input callbacks, which address
// bytes as (row, column, byte of the cell) over a grid of cells.
#include <cstddef>
#include <cstdint>

#include "pdl/codeckit/JP2.h"
#include "pdl/codeckit/KitMemory.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

// Most components an image may have in the kit.
const std::uint64_t kMaxComponents = 256;
// Most bytes of decoded or to-be-coded component samples (32 bits each) the
// kit holds for one image.
const std::uint64_t kMaxImageSampleBytes = std::uint64_t(1) << 29;

// Geometry of the layout; false when a size does not fit 64 bits or the
// image has no samples.
struct SampleLayout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t components = 0;
    unsigned bits = 0;
    std::uint64_t cellBytes = 0; // (components × bits + 7) / 8
    std::uint64_t rowBytes = 0;  // ceil(width × components × bits / 8)

    bool Set(std::uint64_t width, std::uint64_t height, std::uint64_t components, unsigned bits);
};

// Moves the packed bytes of PDF row `row` to or from the caller through a
// callback of the Output or Input kind. `scratch` is room for `width` bytes.
// Returns 0 or the callback's failure (anything not 0; a positive result
// becomes JP2_ERROR_INVALID_PARAMETER).
JP2_Error MoveRow(const SampleLayout& layout, std::uint64_t row, std::uint8_t* bytes, bool toCaller,
                  JP2_Callback_Output callback, std::int64_t userData, std::uint8_t* scratch);

// `count` samples of `bits` (1 to 16) each, most significant bits first; the
// bits after the last sample of the last byte are 0.
void PackSamples(const std::uint32_t* values, std::uint64_t count, unsigned bits, std::uint8_t* out);
void UnpackSamples(const std::uint8_t* bytes, std::uint64_t count, unsigned bits, std::uint32_t* values);

// The allocator OpenJPEG's calls take their memory from: the caller's
// callbacks.
typedef CallbackAllocator<JP2_Callback_Malloc, JP2_Callback_Free, std::int64_t> JP2Allocator;

// OpenJPEG's messages go nowhere: a failed call's result says what failed.
inline void IgnoreMessage(const char*, void*) {}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
