// Function-based shadings: every pixel's colour is the shading's function
// of two variables at the pixel centre, mapped into the function's domain
// through the inverse of the shading's /Matrix. Only the /Domain rectangle
// (through the /Matrix) is painted. A span's pixels are evaluated in one
// call and converted in one run, so tint transforms run once per span.
#include <agg_conv_transform.h>
#include <agg_span_allocator.h>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/ShadingFrame.h"
#include "pdl/dal/rendering/ShadingRamp.h"
#include "pdl/dal/rendering/ShadingSpans.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// The colours of the pixels of one span. The interpolator gives the pixel
// centres in shading space (in 1/256 units); `toDomain` takes them into
// the function's domain.
template <class ColorT, class Interpolator>
class SpanGenerator {
public:
    SpanGenerator(const ShadingFunction& function, Interpolator& interpolator, const agg::trans_affine& toDomain,
                  const Functions& functions, const Colors& colors, ColorSpace target,
                  const Renderer::ColorSpacePtr& colorSpace)
        : m_Function(function), m_Interpolator(interpolator), m_ToDomain(toDomain), m_Functions(functions),
          m_Colors(colors), m_Target(target), m_ColorSpace(colorSpace)
    {
    }

    void prepare() {}

    void generate(ColorT* span, int x, int y, unsigned len)
    {
        const std::size_t n = Colors::GetCompNum(m_ColorSpace);
        const std::size_t m = Colors::GetCompNum(m_Target);
        if (n == 0)
            PDL_THROW(ERR_PDF_SYNTAX);
        m_Inputs.resize(2 * std::size_t(len));
        m_Interpolator.begin(x + 0.5, y + 0.5, len);
        for (unsigned i = 0; i < len; ++i) {
            long long ix, iy;
            m_Interpolator.coordinates(&ix, &iy);
            double px = double(ix) / Interpolator::subpixel_scale, py = double(iy) / Interpolator::subpixel_scale;
            m_ToDomain.transform(&px, &py);
            m_Inputs[2 * i] = px;
            m_Inputs[2 * i + 1] = py;
            ++m_Interpolator;
        }
        m_Outputs.assign(n * len, 0.0);
        if (!m_Function.first.IsEmpty() || m_Function.second.IsEmpty()) {
            // Fewer outputs than components would leave colours unset (an
            // empty function fails in the evaluation).
            if (!m_Function.first.IsEmpty() && GetFuncN(m_Function.first) < n)
                PDL_THROW(ERR_PDF_SYNTAX);
            m_Functions.Execute(m_Function.first, m_Inputs.data(), m_Inputs.size(), m_Outputs.data(),
                                m_Outputs.size());
        } else {
            // One function per component.
            if (m_Function.second->size() < n)
                PDL_THROW(ERR_PDF_SYNTAX);
            m_Component.assign(len, 0.0);
            for (std::size_t k = 0; k < n; ++k) {
                const FunctionPtr function = m_Function.second->at(k);
                if (!function.IsEmpty() && GetFuncN(function) < 1)
                    PDL_THROW(ERR_PDF_SYNTAX);
                m_Functions.Execute(function, m_Inputs.data(), m_Inputs.size(), m_Component.data(), len);
                for (unsigned i = 0; i < len; ++i)
                    m_Outputs[i * n + k] = m_Component[i];
            }
        }
        m_Converted.resize(m * len);
        m_Colors.ConvertColor(m_ColorSpace, m_Outputs.data(), static_cast<std::uint32_t>(m_Outputs.size()),
                              m_Target, m_Converted.data(), static_cast<std::uint32_t>(m_Converted.size()),
                              FunctionPtr(), FunctionPtr());
        for (unsigned i = 0; i < len; ++i) {
            std::uint8_t bytes[5] = {0, 0, 0, 0, 255};
            for (std::size_t k = 0; k < m; ++k)
                bytes[k] = ShadingByte(m_Converted[i * m + k]);
            span[i] = AGG::color_channels<ColorT>::make(bytes, 255);
        }
    }

private:
    const ShadingFunction& m_Function;
    Interpolator& m_Interpolator;
    agg::trans_affine m_ToDomain;
    const Functions& m_Functions;
    const Colors& m_Colors;
    ColorSpace m_Target;
    Renderer::ColorSpacePtr m_ColorSpace;
    std::vector<double> m_Inputs;
    std::vector<double> m_Outputs;
    std::vector<double> m_Component;
    std::vector<double> m_Converted;
};

template <class Base>
void PaintFunctionBased(ShadingFrame<Base>& frame)
{
    typedef typename Base::color_type color_type;
    typedef AGG::span_interpolator_wide<8> Interpolator;
    const std::array<double, 6> values = frame.shading->Matrix;
    std::vector<double> domain = frame.shading->Domain;
    if (domain.size() != 4)
        domain = {0, 1, 0, 1};
    const agg::trans_affine matrix(values[0], values[1], values[2], values[3], values[4], values[5]);

    // Device to shading space for the pixel centres; shading space to the
    // domain for the function. A matrix that flattens the plane paints nothing.
    const double determinant = frame.matrix.determinant(), own = matrix.determinant();
    if (!(std::fabs(determinant) > 1e-300 && std::isfinite(determinant) && std::fabs(own) > 1e-300 &&
          std::isfinite(own)))
        return;
    agg::trans_affine deviceToShading = frame.matrix, toDomain = matrix;
    deviceToShading.invert();
    toDomain.invert();

    // The domain rectangle in device pixels.
    agg::trans_affine domainToDevice = matrix;
    domainToDevice *= frame.matrix;
    PathStorage rectangle;
    rectangle.move_to(domain[0], domain[2]);
    rectangle.line_to(domain[1], domain[2]);
    rectangle.line_to(domain[1], domain[3]);
    rectangle.line_to(domain[0], domain[3]);
    rectangle.close_polygon();
    agg::conv_transform<PathStorage> device(rectangle, domainToDevice);
    ClampedVertexSource<agg::conv_transform<PathStorage> > clamped(device);
    VertexSourceRef source(clamped);
    Rasterizer domainArea;
    frame.Prepare(domainArea);
    domainArea.add_path(source, 0);

    Interpolator interpolator(deviceToShading);
    SpanGenerator<color_type, Interpolator> generator(frame.function, interpolator, toDomain, frame.core.Functions,
                                                      frame.core.Colors, frame.target, frame.colorSpace);
    agg::span_allocator<color_type> allocator;
    PaintShadingSpans(frame, allocator, generator, &domainArea);
}

#define QVT_SHADING_FUNCTION_INSTANCES(Format) \
    template void PaintFunctionBased(ShadingFrame<FormatPipeline<Format>::base_type>&);
QVT_SHADING_PIXEL_FORMATS(QVT_SHADING_FUNCTION_INSTANCES)
#undef QVT_SHADING_FUNCTION_INSTANCES

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
