// Shadings: the sh operator and shading patterns as paint. Nothing is drawn
// yet; shading drawing goes here.
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

void Renderer::ProcessOperator_sh(const Options&, Core&, const ResourcesPtr&, const ADP::Content::Operator&, bool)
{
}

void Renderer::DrawPatternType2(const Options&, Core&, const ADP::Memory::SwapablePtr<ADP::Dictionary_Pattern_Type2>&,
                                Rasterizer&)
{
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
