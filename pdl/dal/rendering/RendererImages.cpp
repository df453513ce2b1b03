// Images: image XObjects drawn by Do and inline images. Nothing is drawn yet;
// image drawing goes here, through Renderer::ClipAndRender (ClipAndRender.h)
// with the image span generators.
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

void Renderer::DrawImage(const Options&, Core&, const ResourcesPtr&,
                         const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>&, bool)
{
}

void Renderer::ProcessOperator_BI_ID_EI(const Options&, Core&, const ResourcesPtr&, const ADP::Content::Operator&,
                                        bool)
{
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
