#pragma once
// A page rendered on the peers' grid, the way `mutool draw -r R` and
// `pdftoppm -r R` lay it out: the crop box (within the media box) at R/72
// pixels per point, W = ceil(w·R/72) by H = ceil(h·R/72), its top-left corner
// on the first pixel; RGB on white, top row first (a negative stride).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/InheritedAttributes.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/rendering/RenderMetric.h"
#include "pdl/dal/rendering/Renderer.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {

inline RectAltUS PageBox(const ADP::Memory::SwapablePtr<ADP::Dictionary_Page>& page)
{
    ADP::Memory::SwapablePtr<ADP::Rectangle> media = GetInheritedElement_MediaBox(page);
    RectAltUS box(media->m_LowerLeftX.GetAsDouble(), media->m_LowerLeftY.GetAsDouble(),
                  media->m_UpperRightX.GetAsDouble(), media->m_UpperRightY.GetAsDouble());
    ADP::Memory::SwapablePtr<ADP::Rectangle> crop = GetInheritedElement_CropBox(page);
    if (!crop.IsEmpty()) {
        const RectAltUS c(crop->m_LowerLeftX.GetAsDouble(), crop->m_LowerLeftY.GetAsDouble(),
                          crop->m_UpperRightX.GetAsDouble(), crop->m_UpperRightY.GetAsDouble());
        const RectAltUS cut(std::max(box.x1, c.x1), std::max(box.y1, c.y1), std::min(box.x2, c.x2),
                            std::min(box.y2, c.y2));
        if (cut.x1 < cut.x2 && cut.y1 < cut.y2)
            box = cut;
    }
    return box;
}

// Page `index` (from 0) of the core at `dpi`, asking `monitor` when given,
// drawn as a page (Renderer::Options::m_PageGroup).
inline RgbImage RenderPage(const Core::Ptr& core, std::size_t index, double dpi,
                           const Renderer::Options& options = Renderer::Options(), bool alpha = false,
                           Renderer::Monitor* monitor = nullptr)
{
    const Core::PageHandle page = core->PageList().at(index);
    const RectAltUS box = PageBox(page);
    std::uint16_t rotate = 0;
    ADP::Memory::SwapablePtr<ADP::Integer> rotation = GetInheritedElement_Rotate(page);
    if (!rotation.IsEmpty())
        rotate = static_cast<std::uint16_t>(((rotation->m_Value % 360) + 360) % 360 / 90 * 90);
    const bool turned = rotate == 90 || rotate == 270;
    const double scale = dpi / 72.0;
    const double w = turned ? box.y2 - box.y1 : box.x2 - box.x1;
    const double h = turned ? box.x2 - box.x1 : box.y2 - box.y1;
    const int W = int(std::ceil(w * scale - 1e-9)), H = int(std::ceil(h * scale - 1e-9));
    // The rectangle that maps onto the target exactly at the scale, anchored
    // at the corner that shows top-left.
    RectAltUS rect;
    const double rw = (turned ? H : W) / scale, rh = (turned ? W : H) / scale;
    switch (rotate) {
    case 90:
        rect = RectAltUS(box.x1, box.y1, box.x1 + rw, box.y1 + rh);
        break;
    case 180:
        rect = RectAltUS(box.x2 - rw, box.y1, box.x2, box.y1 + rh);
        break;
    case 270:
        rect = RectAltUS(box.x2 - rw, box.y2 - rh, box.x2, box.y2);
        break;
    default:
        rect = RectAltUS(box.x1, box.y2 - rh, box.x1 + rw, box.y2);
        break;
    }
    // Without alpha the target's rows are the image's own.
    RgbImage image(W, H);
    const unsigned bpp = alpha ? 4 : 3;
    std::vector<std::uint8_t> withAlpha(alpha ? std::size_t(W) * H * bpp : 0);
    std::uint8_t* buffer = alpha ? withAlpha.data() : image.pixels.data();
    {
        Renderer renderer(
            TestTarget(buffer, std::uint32_t(W), std::uint32_t(H), ColorSpace::SRGB, alpha, -std::int32_t(W * bpp)), {},
            rect);
        const Content::Ptr content = core->GetContent(page);
        Renderer::Options pageOptions = options;
        pageOptions.m_PageGroup = true;
        renderer.Render(core, rect, CEL::RightAnglesDegs(rotate, true), Renderer::RectAdjustment::None,
                        content->OperatorList, content->GetResources(), pageOptions, monitor, nullptr);
    }
    for (std::size_t i = 0, n = withAlpha.size() / 4; i < n; ++i)
        std::copy(&withAlpha[i * 4], &withAlpha[i * 4] + 3, &image.pixels[i * 3]);
    return image;
}

// The page with its annotations and fields (Page::Render) on the same grid;
// MuPDF draws a page with a user unit that much larger.
inline RgbImage RenderPageWithAnnotations(const Page& page, double dpi,
                                          const Renderer::Options& options = Renderer::Options())
{
    const RectAltUS box = PageBox(page.GetPageADP());
    const std::uint16_t rotate = page.GetRotation().GetValue();
    const bool turned = rotate == 90 || rotate == 270;
    const double scale = dpi / 72.0 * page.GetUserUnit();
    const int W = int(std::ceil((turned ? box.y2 - box.y1 : box.x2 - box.x1) * scale - 1e-9));
    const int H = int(std::ceil((turned ? box.x2 - box.x1 : box.y2 - box.y1) * scale - 1e-9));
    // Anchored at the corner that shows top-left, as the peers lay it out.
    const double rw = (turned ? H : W) / scale, rh = (turned ? W : H) / scale;
    const double left = rotate == 180 || rotate == 270 ? box.x2 - rw : box.x1;
    const double bottom = rotate == 0 || rotate == 270 ? box.y2 - rh : box.y1;
    const RectAltUS rect(left, bottom, left + rw, bottom + rh);
    RgbImage image(W, H);
    const RenderTarget target{image.pixels.data(), std::uint32_t(W), std::uint32_t(H), ColorSpace::SRGB, false,
                              -std::int32_t(W * 3)};
    page.Render(target, {}, rect, rect, page.GetRotation(), Renderer::RectAdjustment::None, options, true, nullptr,
                nullptr);
    return image;
}

} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
