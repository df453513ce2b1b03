#pragma once
// Form fields drawn alone beside the same widget in a peer's page image:
// the field into a bitmap of its rectangle, the rectangle cut out of a page
// drawn at 72 dpi, and the share of pixels that differ.
#include <algorithm>
#include <cstdlib>

#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

// The field alone into an RGB bitmap of its rectangle at 72 dpi.
inline Rendering::Testing::RgbImage DrawField(const FormField& field,
                                              FormField::Appearance look = FormField::Appearance::Normal)
{
    const PDL::RectAltUS rect = field.GetRect();
    Rendering::Testing::RgbImage image(static_cast<int>(rect.x2 - rect.x1), static_cast<int>(rect.y2 - rect.y1));
    field.Render(look,
                 TestTarget(image.pixels.data(), image.width, image.height, ColorSpace::SRGB, false, -image.width * 3),
                 {1, 1, 1}, rect, rect, CEL::RightAnglesDegs());
    return image;
}

// The part of a page image (72 dpi) under the rectangle.
inline Rendering::Testing::RgbImage Crop(const Rendering::Testing::RgbImage& page, const PDL::RectAltUS& rect)
{
    Rendering::Testing::RgbImage part(static_cast<int>(rect.x2 - rect.x1), static_cast<int>(rect.y2 - rect.y1));
    const int top = page.height - static_cast<int>(rect.y2);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            std::copy_n(page.At(static_cast<int>(rect.x1) + x, top + y), 3, part.At(x, y));
    return part;
}

// Share of pixels with a channel more than 2 apart.
inline double Differing(const Rendering::Testing::RgbImage& a, const Rendering::Testing::RgbImage& b)
{
    int bad = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            if (std::abs(a.pixels[i + k] - b.pixels[i + k]) > 2) {
                ++bad;
                break;
            }
    return static_cast<double>(bad) / (a.width * a.height);
}

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
