// Shadings: the sh operator, shading patterns as paint, and the frame of a
// shading's drawing (DrawShading), which prepares what every shading type
// needs and hands it to the branch of the type (ShadingFrame.h).
//
// sh paints over the clip region; a shading pattern over the clipped path
// being filled or stroked, with the pattern's matrix on the base matrix in
// place of the current one for the time of the drawing. Either way the
// painted pixels are limited to the area and, when the shading has one, to
// its BBox; partly covered pixels take the product of both coverages.
#include <typeinfo>

#include <agg_conv_transform.h>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Dictionary_Pattern_Type2.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/ColorSpaceHelpers.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/RendererImageSupport.h"
#include "pdl/dal/rendering/ShadingFrame.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Sets the current transformation matrix for a while and puts the previous
// one back, also when the drawing fails.
class MatrixGuard {
public:
    MatrixGuard(agg::trans_affine& matrix, const agg::trans_affine& value) : m_Matrix(matrix), m_Saved(matrix)
    {
        m_Matrix = value;
    }
    ~MatrixGuard() { m_Matrix = m_Saved; }
    MatrixGuard(const MatrixGuard&) = delete;
    MatrixGuard& operator=(const MatrixGuard&) = delete;

private:
    agg::trans_affine& m_Matrix;
    agg::trans_affine m_Saved;
};

// Runs `draw`; an object the shading names that is in use as another class
// (a /Function that is the catalog) makes the shading unreadable, a failure
// the renderer can skip like any other.
template <class Draw>
void DrawReadable(const Draw& draw)
{
    try {
        draw();
    } catch (const std::bad_cast&) {
        PDL_THROW(ERR_PDF_SYNTAX);
    }
}

} // namespace

void Renderer::ProcessOperator_sh(const Options& options, Core& core, const ResourcesPtr& resources,
                                  const ADP::Content::Operator& op, bool suppressed)
{
    if (m_PathOpen || m_ClipPending || m_InTextObject || suppressed)
        return;
    if (resources.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    const std::string& name = static_cast<const ADP::Content::Operator_sh&>(op).ShadingName;
    const ADP::Memory::SwapablePtr<ADP::Shading> found = resources->FindShading(name);
    // The area is the clip: its box, through its mask.
    Rasterizer& area = m_Pipes->m_ClipRasterizer;
    area.reset();
    area.filling_rule(agg::fill_non_zero);
    const ClipRegion& clip = m_State.m_Clip;
    if (!clip.IsEmpty()) {
        const double* box = clip.Box();
        area.move_to_d(box[0], box[1]);
        area.line_to_d(box[2], box[1]);
        area.line_to_d(box[2], box[3]);
        area.line_to_d(box[0], box[3]);
        area.close_polygon();
        area.SetMask(clip.Mask());
    }
    if (found.IsEmpty())
        PDL_THROW(ERR_PDF_SYNTAX);
    CheckTargetModel();
    const ADP::ShadingPtr shading = found;
    m_Pipes->ClipMask();
    DrawReadable([&] {
        m_Pipes->Visit(static_cast<int>(TargetFormat()), [&](auto& pipeline) {
            typedef typename std::decay<decltype(pipeline)>::type P;
            DrawShading<typename P::pixfmt_type, typename P::base_type, typename P::color_type,
                        typename GouraudSpan<typename P::color_type>::type>(options, core, resources, false, shading,
                                                                             area, pipeline.m_Base);
        });
    });
}

void Renderer::DrawPatternType2(const Options& options, Core& core,
                                const ADP::Memory::SwapablePtr<ADP::Dictionary_Pattern_Type2>& pattern,
                                Rasterizer& rasterizer, bool stroke)
{
    CheckTargetModel();
    const std::array<double, 6> values = pattern->Matrix;
    agg::trans_affine matrix(values[0], values[1], values[2], values[3], values[4], values[5]);
    matrix *= m_BaseMatrix;
    const ADP::ShadingPtr shading = pattern->Shading;
    // A pattern without a shading paints nothing.
    if (shading.IsEmpty())
        return;
    const auto paint = [&] {
        MatrixGuard guard(m_State.m_CTM, matrix);
        m_Pipes->ClipMask();
        DrawReadable([&] {
            m_Pipes->Visit(static_cast<int>(TargetFormat()), [&](auto& pipeline) {
                typedef typename std::decay<decltype(pipeline)>::type P;
                DrawShading<typename P::pixfmt_type, typename P::base_type, typename P::color_type,
                            typename GouraudSpan<typename P::color_type>::type>(
                    options, core, ResourcesPtr(), true, shading, rasterizer, pipeline.m_Base);
            });
        });
    };
    // Under a constant alpha the shading is drawn opaque into a layer laid
    // on with that alpha, which multiplies with the ramp's transparent ends.
    const std::uint8_t alpha = ToAlphaByte(stroke ? m_State.m_StrokeAlpha : m_State.m_FillAlpha);
    if (alpha == 255)
        paint();
    else if (alpha > 0)
        DrawInLayer(core, unsigned(m_State.m_BlendMode), alpha, paint);
}

template <class PixFmt, class BaseRenderer, class ColorType, class SpanGouraud>
void Renderer::DrawShading(const Options& options, Core& core, ResourcesPtr resources,
                           const bool pattern, ADP::Memory::SwapablePtr<ADP::Shading> shading,
                           Rasterizer& area, BaseRenderer target)
{
    ColorSpacePtr colorSpace = shading->ColorSpace;
    if (!pattern && !colorSpace.IsEmpty()) {
        switch (colorSpace->Family) {
        case ADP::ColorSpace::Type::DeviceGray:
            colorSpace = GetDeviceGrayCS(resources, core);
            break;
        case ADP::ColorSpace::Type::DeviceRGB:
            colorSpace = GetDeviceRGBCS(resources, core);
            break;
        case ADP::ColorSpace::Type::DeviceCMYK:
            colorSpace = GetDeviceCMYKCS(resources, core);
            break;
        default:
            break;
        }
    }
    ShadingFrame<BaseRenderer> frame{options,
                                     core,
                                     shading,
                                     colorSpace,
                                     ShadingFunction(shading->Function, shading->FunctionArray),
                                     m_State.m_CTM,
                                     m_TargetColorSpace,
                                     area,
                                     nullptr,
                                     target,
                                     m_DeviceArea,
                                     m_DeviceScale,
                                     &Images()};
    if (!frame.function.first.IsEmpty())
        frame.function.second = ADP::Shading::A_Function::Ptr();
    // A shading pattern's Background, in the target's components; one of
    // the wrong length for the space, or that the space cannot convert, is
    // not painted (the shading still is).
    std::uint8_t background[5];
    if (pattern && !shading->Background.empty() && !colorSpace.IsEmpty() &&
        colorSpace->Family != ADP::ColorSpace::Type::Pattern) {
        try {
            std::vector<double> converted;
            if (shading->Background.size() == Colors::GetCompNum(colorSpace)) {
                core.Colors.ConvertColor(colorSpace, shading->Background, m_TargetColorSpace, converted,
                                         m_State.m_UndercolorRemoval, m_State.m_BlackGeneration);
                PackColor(converted, 1.0, background);
                frame.background = background;
            }
        } catch (const CEL::Errors& errors) {
            COS::ReportWarning(errors);
        }
    }

    // The BBox as a path x0y0 → x0y1 → x1y1 → x1y0 through the matrix.
    Rasterizer bbox;
    const ADP::Memory::SwapablePtr<ADP::Rectangle> box = shading->BBox;
    if (!box.IsEmpty()) {
        const double x0 = box->m_LowerLeftX.GetAsDouble(), y0 = box->m_LowerLeftY.GetAsDouble();
        const double x1 = box->m_UpperRightX.GetAsDouble(), y1 = box->m_UpperRightY.GetAsDouble();
        PathStorage path;
        path.move_to(x0, y0);
        path.line_to(x0, y1);
        path.line_to(x1, y1);
        path.line_to(x1, y0);
        path.close_polygon();
        agg::conv_transform<PathStorage> device(path, frame.matrix);
        ClampedVertexSource<agg::conv_transform<PathStorage> > clamped(device);
        VertexSourceRef source(clamped);
        frame.Prepare(bbox);
        bbox.add_path(source, 0);
        frame.bbox = &bbox;
    }

    typedef enum ADP::Shading::ShadingType Kind;
    // Axial and radial shadings paint the background through their ramps'
    // ends that do not extend, in the one paint; the others over it.
    if (shading->ShadingType != Kind::Axial && shading->ShadingType != Kind::Radial)
        PaintBackground(frame);
    switch (shading->ShadingType) {
    case Kind::FunctionBased:
        PaintFunctionBased(frame);
        break;
    case Kind::Axial:
        PaintAxial(frame);
        break;
    case Kind::Radial:
        PaintRadial(frame);
        break;
    case Kind::FreeFormGouraud:
        PaintFreeForm(frame);
        break;
    case Kind::LatticeFormGouraud:
        PaintLattice(frame);
        break;
    case Kind::CoonsPatch:
    case Kind::TensorProductPatch:
        PaintPatches(frame);
        break;
    default:
        break;
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
