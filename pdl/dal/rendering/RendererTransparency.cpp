// Transparency: blend modes and soft masks on every paint, and transparency
// groups.
//
// A solid path under a blend mode or a soft mask is composited pixel by
// pixel from the rasterizer's coverage. Any other paint (text, images,
// shadings, pattern paint) is drawn into a layer of its own, transparent at
// first, and the layer is then composited. A transparency group draws into a
// buffer of its own too: an isolated group from transparent, a
// non-isolated one from a copy of its backdrop (in the backdrop's colour
// model, so that its blend modes meet the backdrop), whose unchanged pixels
// are left out when the group is composited. In a knockout group each group
// is laid on the knockout group's initial backdrop and replaces, in
// proportion to its alpha, what the elements before it left: one of no
// opacity uncovers the backdrop. Layers and group buffers cover only the
// device pixels the drawing can reach (the group's box, the clip and the
// area drawn), never the whole target.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Dictionary_GroupAttributes.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/BlendModes.h"
#include "pdl/dal/rendering/Context.h"
#include "pdl/dal/rendering/RendererImageSupport.h"
#include "pdl/dal/rendering/RendererLayer.h"
#include "pdl/dal/rendering/RendererPipelines.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

unsigned Channels(ColorSpace colorSpace)
{
    const ColorModel model = GetColorModel(colorSpace);
    return model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4;
}

namespace {

bool IsPatternSpace(const Renderer::ColorSpacePtr& space)
{
    return !space.IsEmpty() && space->Family == ADP::ColorSpace::Type::Pattern;
}

// The mask byte of device pixel (x, y).
inline std::uint8_t SoftMaskAt(const Renderer::GraphicsState& state, int x, int y)
{
    const int dx = x - state.m_SoftMaskOrigin[0], dy = y - state.m_SoftMaskOrigin[1];
    if (dx < 0 || dy < 0 || unsigned(dx) >= state.m_SoftMaskSize[0] || unsigned(dy) >= state.m_SoftMaskSize[1])
        return state.m_SoftMaskOutside;
    return state.m_SoftMaskData[std::size_t(dy) * state.m_SoftMaskSize[0] + std::size_t(dx)];
}

// Composites onto one target pixel. A premultiplied target is brought to
// plain colours for the arithmetic and premultiplied again after it.
template <class Adaptor>
inline void BlendOnto(bool premultiplied, unsigned op, std::uint8_t* p, const std::uint8_t* c, unsigned alpha,
                      unsigned cover)
{
    if (!premultiplied || !Adaptor::has_alpha) {
        Adaptor::blend_pix(op, p, c, alpha, cover);
        return;
    }
    const unsigned channels = Adaptor::channels;
    const unsigned a = p[channels];
    if (a != 0 && a != 255)
        for (unsigned i = 0; i < channels; ++i)
            p[i] = AGG::comp_op_unpremultiply(p[i], a);
    Adaptor::blend_pix(op, p, c, alpha, cover);
    const unsigned r = p[channels];
    if (r != 255)
        for (unsigned i = 0; i < channels; ++i)
            p[i] = std::uint8_t((p[i] * r + 127) / 255);
}

// Puts the blend mode, the soft mask and the fill alpha of the state back on
// every exit.
class PaintStateScope {
public:
    // `opaque`: the fill alpha too, which the layer's compositing applies.
    PaintStateScope(Renderer::GraphicsState& state, bool opaque)
        : m_State(state), m_BlendMode(state.m_BlendMode), m_Mask(state.m_SoftMaskData),
          m_FillAlpha(state.m_FillAlpha)
    {
        state.m_BlendMode = 1;
        state.m_SoftMaskData.reset();
        if (opaque)
            state.m_FillAlpha = 1;
    }
    ~PaintStateScope()
    {
        m_State.m_BlendMode = m_BlendMode;
        m_State.m_SoftMaskData = m_Mask;
        m_State.m_FillAlpha = m_FillAlpha;
    }
    PaintStateScope(const PaintStateScope&) = delete;
    PaintStateScope& operator=(const PaintStateScope&) = delete;

private:
    Renderer::GraphicsState& m_State;
    std::int32_t m_BlendMode;
    boost::shared_array<std::uint8_t> m_Mask;
    double m_FillAlpha;
};

// Marks a form as running for the life of the scope.
class ActiveGroup {
public:
    ActiveGroup(std::vector<const void*>& active, const void* form) : m_Active(active) { m_Active.push_back(form); }
    ~ActiveGroup() { m_Active.pop_back(); }

private:
    std::vector<const void*>& m_Active;
};

} // namespace

bool Renderer::DrawableRegion(std::int32_t region[4], const double* bbox, const agg::trans_affine* matrix) const
{
    double x0 = std::max(double(m_Region[0]), std::floor(m_DeviceArea[0]));
    double y0 = std::max(double(m_Region[1]), std::floor(m_DeviceArea[1]));
    double x1 = std::min(double(m_Region[2]), std::ceil(m_DeviceArea[2]));
    double y1 = std::min(double(m_Region[3]), std::ceil(m_DeviceArea[3]));
    auto limit = [&](double lx, double ly, double hx, double hy) {
        x0 = std::max(x0, std::floor(lx));
        y0 = std::max(y0, std::floor(ly));
        x1 = std::min(x1, std::ceil(hx));
        y1 = std::min(y1, std::ceil(hy));
    };
    if (m_State.m_HasClip) {
        const double* box = m_State.m_Clip.Box();
        limit(box[0], box[1], box[2], box[3]);
    }
    if (bbox && matrix) {
        double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
        const double corners[4][2] = {{bbox[0], bbox[1]}, {bbox[2], bbox[1]}, {bbox[2], bbox[3]}, {bbox[0], bbox[3]}};
        for (const auto& corner : corners) {
            double x = corner[0], y = corner[1];
            matrix->transform(&x, &y);
            lx = std::min(lx, x), ly = std::min(ly, y);
            hx = std::max(hx, x), hy = std::max(hy, y);
        }
        // A box that is not finite limits nothing.
        if (std::isfinite(lx) && std::isfinite(ly) && std::isfinite(hx) && std::isfinite(hy))
            limit(lx, ly, hx, hy);
    }
    if (!(x0 < x1 && y0 < y1))
        return false;
    region[0] = std::int32_t(x0);
    region[1] = std::int32_t(y0);
    region[2] = std::int32_t(x1);
    region[3] = std::int32_t(y1);
    return true;
}

bool Renderer::RenderSolidBlended(Rasterizer& rasterizer, bool stroke)
{
    if (!m_Pipes)
        return false;
    std::uint8_t bytes[5];
    PackSolidColor(stroke, bytes);
    const GraphicsState& state = m_State;
    const unsigned op = unsigned(state.m_BlendMode);
    const bool softMask = bool(state.m_SoftMaskData);
    const unsigned channels = Channels(m_TargetColorSpace);
    const unsigned bpp = channels + (m_TargetAlpha ? 1 : 0);
    const std::uint8_t* clipMask = m_Pipes->m_MaskInUse ? m_Pipes->ClipMask().data() : nullptr;
    if (!rasterizer.rewind_scanlines())
        return true;
    agg::scanline32_u8 scanline;
    scanline.reset(rasterizer.min_x(), rasterizer.max_x());
    AGG::row_accessor& rows = m_Pipes->m_TargetRows;
    AGG::visit_comp_op_adaptor(channels, m_TargetAlpha, [&](auto adaptor) {
        typedef decltype(adaptor) Adaptor;
        while (rasterizer.sweep_scanline(scanline)) {
            const int y = scanline.y();
            if (y < m_Region[1] || y >= m_Region[3])
                continue;
            std::uint8_t* row = rows.row_ptr(y);
            unsigned spans = scanline.num_spans();
            for (auto span = scanline.begin(); spans > 0; --spans, ++span) {
                for (int i = 0; i < int(span->len); ++i) {
                    const int x = span->x + i;
                    if (x < m_Region[0] || x >= m_Region[2])
                        continue;
                    unsigned cover = span->covers[i];
                    if (clipMask)
                        cover = (cover * clipMask[std::size_t(y) * m_Width + std::size_t(x)] + 255) >> 8;
                    if (softMask)
                        cover = (cover * SoftMaskAt(state, x, y) + 255) >> 8;
                    if (cover)
                        BlendOnto<Adaptor>(m_Premultiplied, op, row + std::size_t(x) * bpp, bytes, bytes[4], cover);
                }
            }
        }
    });
    return true;
}

bool Renderer::NeedsPaintLayer(const ADP::Content::Operator& op, const ResourcesPtr& resources) const
{
    using ADP::Content::OperatorType;
    if (!m_Pipes)
        return false;
    // A shading painted by sh takes the constant fill alpha when its layer
    // is laid on.
    if (m_State.m_BlendMode == 1 && !m_State.m_SoftMaskData)
        return op.Type == OperatorType::sh && m_State.m_FillAlpha < 1 && !m_PathOpen && !m_ClipPending &&
               !m_InTextObject;
    switch (op.Type) {
    case OperatorType::TJ:
        return m_InTextObject;
    case OperatorType::sh:
    case OperatorType::BI_ID_EI:
        return !m_PathOpen && !m_ClipPending && !m_InTextObject;
    case OperatorType::Do:
        return !m_PathOpen && !m_ClipPending && !resources.IsEmpty() &&
               !resources->FindXObject(static_cast<const ADP::Content::Operator_Do&>(op).XObjectName).Image.IsEmpty();
    case OperatorType::S:
    case OperatorType::s:
        return IsPatternSpace(m_State.m_StrokeColorSpace);
    case OperatorType::f:
    case OperatorType::f_star:
        return IsPatternSpace(m_State.m_FillColorSpace);
    case OperatorType::B:
    case OperatorType::B_star:
    case OperatorType::b:
    case OperatorType::b_star:
        return IsPatternSpace(m_State.m_StrokeColorSpace) || IsPatternSpace(m_State.m_FillColorSpace);
    default:
        return false;
    }
}

bool Renderer::ImageBox(double box[4]) const
{
    // The unit square on the device, two pixels wider on each side than the
    // pixels an image (or a stencil mask) drawn on it can touch: its outline
    // rasterised, or placed on whole pixels, at least one wide.
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    box[0] = box[1] = 1e300;
    box[2] = box[3] = -1e300;
    for (const auto& corner : corners) {
        double x = corner[0], y = corner[1];
        m_State.m_CTM.transform(&x, &y);
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    }
    if (!(std::isfinite(box[0]) && std::isfinite(box[1]) && std::isfinite(box[2]) && std::isfinite(box[3])))
        return false;
    const double margin = 2;
    box[0] -= margin, box[1] -= margin;
    box[2] += margin, box[3] += margin;
    return true;
}

void Renderer::DispatchInPaintLayer(const Options& options, Core& core, const ResourcesPtr& resources,
                                    const ADP::Content::Operator& op, bool suppressed, Monitor* monitor)
{
    const unsigned blendMode = unsigned(m_State.m_BlendMode);
    const bool shading = op.Type == ADP::Content::OperatorType::sh;
    const std::uint8_t cover = shading ? ToAlphaByte(m_State.m_FillAlpha) : 255;
    // An image paints its unit square alone: the layer need not be larger.
    double imageBox[4];
    const bool image = op.Type == ADP::Content::OperatorType::Do || op.Type == ADP::Content::OperatorType::BI_ID_EI;
    const bool bounded = m_LayerBounds && image && ImageBox(imageBox);
    const bool drawn = DrawInLayer(
        core, blendMode, cover,
        [&] {
            const PaintStateScope paint(m_State, shading);
            Dispatch(options, core, resources, op, suppressed, monitor);
        },
        bounded ? imageBox : nullptr);
    if (!drawn) {
        // Nothing can show; the operator still has its effect on the state.
        const PaintStateScope paint(m_State, shading);
        Dispatch(options, core, resources, op, true, monitor);
    }
}

bool Renderer::DrawInLayer(Core& core, unsigned op, std::uint8_t cover, const std::function<void()>& draw,
                           const double* deviceBox)
{
    Layer layer;
    const agg::trans_affine identity;
    if (!DrawableRegion(layer.m_Region, deviceBox, deviceBox ? &identity : nullptr))
        return false;
    layer.m_ColorSpace = m_TargetColorSpace;
    layer.m_Channels = Channels(m_TargetColorSpace);
    layer.Allocate(m_LayerBytes);
    {
        TargetGuard guard(*this);
        // A paint is one object: what its pattern cells draw is not laid on
        // a knockout group's backdrop.
        guard.SwitchRegion(layer.m_Pixels.data(), layer.m_Region, m_TargetColorSpace, true);
        const FlagScope premultiplied(m_Premultiplied, true);
        draw();
    }
    CompositeLayer(core, layer, op, cover);
    return true;
}

void Renderer::CompositeLayer(Core& core, Layer& layer, unsigned op, std::uint8_t cover, const Layer* knockout)
{
    const std::int32_t w = layer.Width(), h = layer.Height();
    if (w <= 0 || h <= 0 || (cover == 0 && !knockout))
        return;
    const unsigned channels = Channels(m_TargetColorSpace);
    const unsigned bpp = channels + (m_TargetAlpha ? 1 : 0);
    const bool backdrop = !layer.m_Backdrop.empty();
    // A layer laid on an RGB target with Normal or source-over goes row by
    // row, each pixel composited as the loop at the end composites it.
    const bool rows3 = channels == 3 && !m_TargetAlpha && !backdrop && !knockout && (op == 1 || op == 3);
    // Those rows bring a premultiplied layer of RGB back to plain colours
    // as they read it.
    const bool plainOnRead = rows3 && layer.m_ConvertFrom.IsEmpty() && layer.m_Channels == 3 && layer.m_Alpha;
    if (layer.m_Premultiplied && !plainOnRead) {
        // Back to plain colours, which the compositing expects.
        const unsigned lbpp = layer.Bpp();
        for (std::size_t i = 0; i < layer.m_Pixels.size(); i += lbpp) {
            std::uint8_t* p = &layer.m_Pixels[i];
            const unsigned a = p[layer.m_Channels];
            if (a == 0 || a == 255)
                continue;
            for (unsigned c = 0; c < layer.m_Channels; ++c)
                p[c] = AGG::comp_op_unpremultiply(p[c], a);
        }
    }
    std::vector<std::uint8_t> converted;
    const std::uint8_t* source = layer.m_Pixels.data();
    unsigned sourceChannels = layer.m_Channels;
    if (!layer.m_ConvertFrom.IsEmpty()) {
        const std::size_t outStride = std::size_t(w) * (channels + 1);
        converted.assign(outStride * std::size_t(h), 0);
        boost::shared_array<std::uint8_t> cache;
        core.Colors.ConvertImage(std::uint32_t(w), std::uint32_t(h), layer.m_ConvertFrom, true, std::vector<double>(),
                                 8, std::int32_t(std::size_t(w) * layer.Bpp()), layer.m_Pixels.data(),
                                 layer.m_Pixels.size(), m_TargetColorSpace, true, 8, std::int32_t(outStride),
                                 converted.data(), converted.size(), m_State.m_UndercolorRemoval,
                                 m_State.m_BlackGeneration, cache);
        // The alpha of every pixel is the group's own.
        for (std::size_t i = 0, n = std::size_t(w) * std::size_t(h); i < n; ++i)
            converted[i * (channels + 1) + channels] = layer.m_Pixels[i * layer.Bpp() + layer.m_Channels];
        source = converted.data();
        sourceChannels = channels;
    }
    const unsigned sbpp = sourceChannels + (layer.m_Alpha ? 1 : 0);
    const GraphicsState& state = m_State;
    const bool softMask = bool(state.m_SoftMaskData);
    AGG::row_accessor& rows = m_Pipes->m_TargetRows;
    if (rows3 && sourceChannels == 3) {
        std::vector<std::uint8_t> covers(std::size_t(w), cover);
        for (std::int32_t j = 0; j < h; ++j) {
            const int y = layer.m_Region[1] + j;
            if (softMask)
                for (std::int32_t i = 0; i < w; ++i)
                    covers[std::size_t(i)] = cover == 0 ? 0
                                                        : std::uint8_t((unsigned(cover) *
                                                                            SoftMaskAt(state, layer.m_Region[0] + i, y) +
                                                                        255) >>
                                                                       8);
            AGG::comp_op_blend_rgb_row(op, rows.row_ptr(y) + std::size_t(layer.m_Region[0]) * bpp,
                                       source + std::size_t(j) * std::size_t(w) * sbpp, sbpp,
                                       plainOnRead && layer.m_Premultiplied, covers.data(),
                                       unsigned(w));
        }
        return;
    }
    AGG::visit_comp_op_adaptor(channels, m_TargetAlpha, [&](auto adaptor) {
        typedef decltype(adaptor) Adaptor;
        for (std::int32_t j = 0; j < h; ++j) {
            const int y = layer.m_Region[1] + j;
            std::uint8_t* row = rows.row_ptr(y);
            for (std::int32_t i = 0; i < w; ++i) {
                const int x = layer.m_Region[0] + i;
                const std::size_t at = (std::size_t(j) * std::size_t(w) + std::size_t(i)) * sbpp;
                const std::uint8_t* s = source + at;
                std::uint8_t* d = row + std::size_t(x) * bpp;
                if (backdrop && std::memcmp(s, &layer.m_Backdrop[at], sbpp) == 0)
                    continue;
                const unsigned alpha = layer.m_Alpha ? s[sourceChannels] : 255;
                if (alpha == 0 && !backdrop)
                    continue;
                unsigned k = cover;
                if (softMask && k != 0)
                    k = (k * SoftMaskAt(state, x, y) + 255) >> 8;
                if (knockout) {
                    // The group laid on the initial backdrop at its opacity
                    // alone; its alpha is the share of the pixel it replaces.
                    std::uint8_t laid[5] = {0, 0, 0, 0, 0};
                    if (const std::uint8_t* initial = knockout->BackdropAt(x, y))
                        std::memcpy(laid, initial, bpp);
                    if (k != 0)
                        BlendOnto<Adaptor>(m_Premultiplied, op, laid, s, 255, k);
                    for (unsigned c = 0; c < bpp; ++c)
                        d[c] = std::uint8_t(int(d[c]) + (int(laid[c]) - int(d[c])) * int(alpha) / 255);
                    continue;
                }
                if (k == 0)
                    continue;
                if (backdrop && (op == 1 || op == 3)) {
                    // The group's result already holds the backdrop beneath.
                    for (unsigned c = 0; c < bpp; ++c)
                        d[c] = std::uint8_t(int(d[c]) + (int(s[c]) - int(d[c])) * int(k) / 255);
                    continue;
                }
                if (backdrop && m_Premultiplied && alpha != 0 && alpha != 255) {
                    // A copy of a premultiplied backdrop: its colours back
                    // to plain ones for the blend.
                    std::uint8_t plain[5];
                    for (unsigned c = 0; c < sourceChannels; ++c)
                        plain[c] = AGG::comp_op_unpremultiply(s[c], alpha);
                    BlendOnto<Adaptor>(true, op, d, plain, alpha, k);
                    continue;
                }
                BlendOnto<Adaptor>(m_Premultiplied, op, d, s, alpha, k);
            }
        }
    });
}

void Renderer::ConvertStateColors(Core& core, ColorSpace from, const ColorSpacePtr& to, ColorSpace toTarget)
{
    const unsigned n = Channels(toTarget);
    for (std::vector<double>* color : {&m_State.m_StrokeColor, &m_State.m_FillColor}) {
        std::vector<double> out;
        if (color->size() == Channels(from) && !to.IsEmpty())
            core.Colors.ConvertColor(from, *color, to, out, m_State.m_UndercolorRemoval, m_State.m_BlackGeneration);
        out.resize(n, 0.0);
        for (double& v : out)
            v = std::max(0.0, std::min(v, 1.0));
        *color = out;
    }
}

bool Renderer::DrawTransparencyGroup(const Options& options, Core& core, const ResourcesPtr& resources,
                                     const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form,
                                     const std::string& name, Monitor* monitor)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_GroupAttributes> group = form->Group;
    if (group->S != ADP::Dictionary_GroupAttributes::Subtype::transparency)
        return false;
    const std::array<double, 6>& m = form->Matrix;
    agg::trans_affine matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    matrix.multiply(m_State.m_CTM);
    const double fillAlpha = m_State.m_FillAlpha;
    const std::uint8_t cover = fillAlpha >= 1 ? 255 : fillAlpha > 0 ? std::uint8_t(fillAlpha * 255.0) : 0;
    // A group in a knockout group shows even without opacity: where it
    // paints, the knockout group's backdrop comes back.
    const Layer* const knockoutGroup = m_Knockout;
    Layer layer;
    if ((cover == 0 && !knockoutGroup) ||
        !DrawableRegion(layer.m_Region, options.m_ApplyClipping ? form->BBox.data() : nullptr, &matrix))
        return true;
    ColorSpace colorSpace = m_TargetColorSpace;
    if (!group->CS.IsEmpty())
        GetBestCSMatch(group->CS, colorSpace);
    // In a knockout group a group starts transparent: its alpha is what it
    // knocks out.
    const bool isolated = knockoutGroup || (!group->I.IsEmpty() && group->I->m_Value);
    // A non-isolated group blends with its backdrop, in the backdrop's
    // colour model.
    if (!isolated && GetColorModel(colorSpace) != GetColorModel(m_TargetColorSpace))
        colorSpace = m_TargetColorSpace;
    const bool otherModel = GetColorModel(colorSpace) != GetColorModel(m_TargetColorSpace);
    const bool knockout = !group->K.IsEmpty() && group->K->m_Value;
    const unsigned op = unsigned(m_State.m_BlendMode);
    // A non-isolated group laid on with Normal, full opacity and no soft
    // mask gives what its content drawn straight onto the backdrop gives,
    // unless it knocks out (its groups need the backdrop as it was).
    const bool direct = !isolated && !knockout && op == 1 && cover == 255 && !m_State.m_SoftMaskData;
    layer.m_ColorSpace = colorSpace;
    layer.m_Channels = Channels(colorSpace);
    if (otherModel)
        layer.m_ConvertFrom = group->CS;
    if (isolated) {
        layer.Allocate(m_LayerBytes);
    } else if (!direct) {
        // A copy of the backdrop, in the target's own format.
        layer.m_Alpha = m_TargetAlpha;
        layer.m_Premultiplied = false;
        const std::size_t rowBytes = std::size_t(layer.Width()) * layer.Bpp();
        layer.Charge(m_LayerBytes, 2 * rowBytes * std::size_t(layer.Height()));
        layer.m_Pixels.resize(rowBytes * std::size_t(layer.Height()));
        for (std::int32_t j = 0; j < layer.Height(); ++j)
            std::memcpy(&layer.m_Pixels[std::size_t(j) * rowBytes],
                        m_Pipes->m_TargetRows.row_ptr(layer.m_Region[1] + j) +
                            std::size_t(layer.m_Region[0]) * layer.Bpp(),
                        rowBytes);
        layer.m_Backdrop = layer.m_Pixels;
    }
    const boost::shared_ptr<const ADP::Content::Operators> operators = FormOperators(core, form);
    {
        const ActiveGroup active(m_ActiveForms, form.GetRef());
        const FlagScope premultiplied(m_Premultiplied, isolated || m_Premultiplied);
        TargetGuard guard(*this);
        const ColorSpace enclosing = m_TargetColorSpace;
        if (!direct)
            guard.SwitchRegion(layer.m_Pixels.data(), layer.m_Region, colorSpace, layer.m_Alpha);
        m_Knockout = knockout ? &layer : nullptr;
        const Context context(*this);
        if (otherModel)
            ConvertStateColors(core, enclosing, group->CS, colorSpace);
        EnterFormSpace(options, matrix, form->BBox);
        ResetGroupState();
        const ResourcesPtr own = form->Resources.IsEmpty() ? resources : ResourcesPtr(form->Resources);
        const FormMonitorScope scope(monitor, name);
        ProcessOperators(options, core, own, *operators, monitor, nullptr);
    }
    if (!direct)
        CompositeLayer(core, layer, op, cover, knockoutGroup);
    return true;
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
