// Tiling patterns as paint. Nothing is drawn yet; the pattern paint goes
// here: KeepPatternArea renders the painted area's coverage into the clip
// mask (Pipelines::ClipMask, setting Pipelines::m_MaskInUse so that drawing
// goes through the mask) and the range of cells into m_TileRange; DrawPatternType1 runs the
// cell content once per cell through a Context, with m_InPatternCell set.
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

void Renderer::KeepPatternArea(VertexSource&)
{
}

void Renderer::DrawPatternType1(const Options&, Core&, const ResourcesPtr&,
                                const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>&, const ColorSpacePtr&)
{
}

void Renderer::StrokeAndFillPathWithPattern(const Options&, Core&, const ResourcesPtr&, bool)
{
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
