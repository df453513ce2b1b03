#pragma once
// Render targets over a test's own buffer, from the separate values tests
// keep (ints included, converted as a call converts them).
#include <cstdint>

#include "pdl/dal/rendering/RenderTarget.h"

inline Talvorennick::PDL::DAL::Rendering::RenderTarget TestTarget(std::uint8_t* buffer, std::uint32_t width,
                                                                 std::uint32_t height,
                                                                 Talvorennick::PDL::DAL::ColorSpace space,
                                                                 bool alpha, std::int32_t stride)
{
    return {buffer, width, height, space, alpha, stride};
}
