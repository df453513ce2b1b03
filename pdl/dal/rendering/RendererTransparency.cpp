// Transparency: blend modes of solid paint and transparency groups. Nothing
// is blended yet: solid paint falls back to source-over and group forms are
// drawn as plain forms.
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

bool Renderer::RenderSolidBlended(Rasterizer&, bool)
{
    return false;
}

bool Renderer::DrawTransparencyGroup(const Options&, Core&, const ResourcesPtr&,
                                     const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>&, const std::string&,
                                     Monitor*)
{
    return false;
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
