/*
 * Makes, runs and deletes a Renderer for callers that hold it only as an incomplete type, and can
 * also blank a target's pixels directly, with no renderer involved.
 */
#include "pdl/dal/rendering/RenderRun.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

void RendererDelete::operator()(Renderer* renderer) const
{
    // Has to be compiled where Renderer is complete, or its destructor might not run.
    delete renderer;
}

RendererPtr MakeRenderer(const RenderTarget& target, std::vector<double> background, const RectAltUS& rect)
{
    return RendererPtr(new Renderer(target, std::move(background), rect));
}

void FillWhite(const RenderTarget& target)
{
    const ColorModel model = GetColorModel(target.Space);
    // A model other than Gray or RGB counts as four components, so with alpha a pixel fills at
    // most the five bytes below.
    const std::size_t colours = model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4;
    const std::size_t size = colours + (target.Alpha ? 1 : 0);
    std::uint8_t pixel[5] = {0, 0, 0, 0, 0};
    // Only the colour bytes become 255; an alpha byte after them stays 0.
    if (model != ColorModel::CMYK)
        std::memset(pixel, 255, colours);
    // Stride 0 means packed rows: RGB with alpha, 10 pixels wide, steps 40 bytes. A negative
    // stride loses its sign, so rows are filled upwards from Buffer.
    const std::size_t step = target.Stride != 0
        ? static_cast<std::size_t>(std::llabs(static_cast<long long>(target.Stride)))
        : size * target.Width;
    for (std::uint32_t row = 0; row < target.Height; ++row) {
        // Padding past the last pixel of a row is left untouched.
        std::uint8_t* at = target.Buffer + row * step;
        for (std::uint32_t x = 0; x < target.Width; ++x, at += size)
            std::memcpy(at, pixel, size);
    }
}

void RunOperators(Renderer& renderer, boost::shared_ptr<Core> core, RectAltUS area,
                  const CEL::RightAnglesDegs& rotation, RectAdjustment adjustment,
                  const ADP::Content::Operators& operators, RenderResources resources, const RenderOptions& options,
                  RenderMonitor* monitor, CEL::ProgressMonitor* progress)
{
    renderer.Render(std::move(core), area, rotation, adjustment, operators, std::move(resources), options, monitor,
                    progress);
}

bool RunRead(Renderer& renderer, boost::shared_ptr<Core> core, RectAltUS area, const CEL::RightAnglesDegs& rotation,
             RectAdjustment adjustment, const std::function<void(ADP::Content::Consumer&)>& read,
             const std::function<RenderResources()>& resources, const RenderOptions& options)
{
    // `read` and `resources` are passed on by reference, not copied here.
    return renderer.RenderRead(std::move(core), area, rotation, adjustment, read, resources, options);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
