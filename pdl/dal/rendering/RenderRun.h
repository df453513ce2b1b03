#pragma once
// Drawing through the renderer without its header: a renderer made over a
// caller's buffer, and a run of operators into it. The renderer's header
// brings the rasterizer library with it; the code that draws appearances,
// pages and single objects reaches the renderer through these calls alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/rendering/RenderOptions.h"
#include "pdl/dal/rendering/RenderTarget.h"

namespace Talvorennick {
namespace CEL {
class ProgressMonitor;
} // namespace CEL
namespace PDL {
namespace ADP {
class Dictionary_Resource;
namespace Content {
class Consumer;
class Operators;
} // namespace Content
} // namespace ADP
namespace DAL {

class Core;

namespace Rendering {

class Renderer;

struct RendererDelete {
    void operator()(Renderer* renderer) const;
};
typedef std::unique_ptr<Renderer, RendererDelete> RendererPtr;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> RenderResources;

// A renderer over the target, cleared to `background`, with `rect` shown
// on the whole of it; the checks and failures of the renderer's constructor.
RendererPtr MakeRenderer(const RenderTarget& target, std::vector<double> background, const RectAltUS& rect);

// Every pixel of the target set to what a page without drawing shows: gray
// and RGB components 255, CMYK no ink, alpha 0.
void FillWhite(const RenderTarget& target);

// Renderer::Render: runs `operators` into the renderer's target.
void RunOperators(Renderer& renderer, boost::shared_ptr<Core> core, RectAltUS area,
                  const CEL::RightAnglesDegs& rotation, RectAdjustment adjustment,
                  const ADP::Content::Operators& operators, RenderResources resources, const RenderOptions& options,
                  RenderMonitor* monitor, CEL::ProgressMonitor* progress);

// Renderer::RenderRead: draws the operators `read` hands its consumer as
// they are read, keeping none; false where the content is to be drawn
// through RunOperators on a new renderer instead.
bool RunRead(Renderer& renderer, boost::shared_ptr<Core> core, RectAltUS area, const CEL::RightAnglesDegs& rotation,
             RectAdjustment adjustment, const std::function<void(ADP::Content::Consumer&)>& read,
             const std::function<RenderResources()>& resources, const RenderOptions& options);

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
