#include "pdl/dal/rendering/RenderRun.h"

#include <utility>

#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

void RendererDelete::operator()(Renderer* renderer) const
{
    delete renderer;
}

RendererPtr MakeRenderer(const RenderTarget& target, std::vector<double> background, const RectAltUS& rect)
{
    return RendererPtr(new Renderer(target.Buffer, target.Width, target.Height, target.Space, std::move(background),
                                    target.Alpha, target.Stride, rect));
}

void RunOperators(Renderer& renderer, boost::shared_ptr<Core> core, RectAltUS area,
                  const CEL::RightAnglesDegs& rotation, RectAdjustment adjustment,
                  const ADP::Content::Operators& operators, RenderResources resources, const RenderOptions& options,
                  RenderMonitor* monitor, CEL::ProgressMonitor* progress)
{
    renderer.Render(std::move(core), area, rotation, adjustment, operators, std::move(resources), options, monitor,
                    progress);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
