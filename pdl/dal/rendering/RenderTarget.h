#pragma once
// The pixels a renderer draws into, as one value that the caller fills once
// and hands down to the renderer's factory. Kept apart from Renderer.h so
// that pages and the C interface name it without the drawing machinery.
#include <cstdint>

#include "pdl/dal/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// A byte buffer that the caller owns, of at least |Stride| x Height bytes, 8
// bits per component in the pixel layout of Space and Alpha (the alpha byte
// after the colour components). A negative stride puts the top row first in
// memory, a positive one the bottom row; 0 stands for packed rows, top row
// first.
struct RenderTarget {
    std::uint8_t* Buffer = nullptr;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    ColorSpace Space = ColorSpace::SRGB;
    bool Alpha = false;
    std::int32_t Stride = 0;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
