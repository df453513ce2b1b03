// Soft masks: the group of a soft-mask dictionary is rendered once, at gs, in
// the device space of that moment, over its backdrop (/BC, black by default)
// for a luminosity mask or over transparency for an alpha mask; each pixel's
// luminosity or alpha, mapped through /TR, becomes its mask byte. The bytes
// cover the group's box within the clip and the area drawn; every other
// pixel has the value of the bare backdrop. The group runs with no blend
// mode, alpha or soft mask of its own; a mask whose group is running already
// (a group that applies its own mask) hides everything, with a warning.
#include <algorithm>
#include <cmath>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/graphics/Dictionary_GroupAttributes.h"
#include "pdl/adp/graphics/Dictionary_SoftMask.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/Context.h"
#include "pdl/dal/rendering/RendererLayer.h"
#include "pdl/dal/rendering/RendererPipelines.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// The mask byte of one pixel of `channels` colour bytes and an alpha byte.
inline std::uint8_t MaskValue(const std::uint8_t* p, unsigned channels, bool luminosity)
{
    if (!luminosity)
        return p[channels];
    switch (channels) {
    case 1:
        return p[0];
    case 3:
        return std::uint8_t((77u * p[0] + 150u * p[1] + 29u * p[2]) >> 8);
    default:
        return std::uint8_t((((255u - p[0]) * 77u + (255u - p[1]) * 150u + (255u - p[2]) * 29u) * (255u - p[3])) >>
                            16);
    }
}

} // namespace

void Renderer::ClearSoftMask()
{
    m_State.m_SoftMask = ADP::Memory::SwapablePtr<ADP::Dictionary_SoftMask>();
    m_State.m_SoftMaskData.reset();
    m_State.m_SoftMaskSize[0] = m_State.m_SoftMaskSize[1] = 0;
    m_State.m_SoftMaskOrigin[0] = m_State.m_SoftMaskOrigin[1] = 0;
    m_State.m_SoftMaskOutside = 0;
}

void Renderer::LoadSoftMask(const Options& options, Core& core, const ResourcesPtr& resources)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_SoftMask> mask = m_State.m_SoftMask;
    const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> group = mask->G;
    if (group.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    const void* key = group.GetRef();
    if (std::find(m_ActiveForms.begin(), m_ActiveForms.end(), key) != m_ActiveForms.end()) {
        m_State.m_SoftMaskData.reset(new std::uint8_t[1]);
        m_State.m_SoftMaskSize[0] = m_State.m_SoftMaskSize[1] = 0;
        m_State.m_SoftMaskOutside = 0;
        COS::ReportWarning(CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ERR_PDF_STRUCTURE)), __PRETTY_FUNCTION__,
                                       __LINE__, static_cast<unsigned long long>(group.GetObjID().objNo)));
        return;
    }
    const bool luminosity = mask->S == ADP::Dictionary_SoftMask::Subtype::luminosity;
    ColorSpace colorSpace = m_TargetColorSpace;
    ColorSpacePtr groupSpace;
    if (!group->Group.IsEmpty() && group->Group->S == ADP::Dictionary_GroupAttributes::Subtype::transparency &&
        !group->Group->CS.IsEmpty()) {
        groupSpace = group->Group->CS;
        GetBestCSMatch(groupSpace, colorSpace);
    }
    const ColorModel model = GetColorModel(colorSpace);
    const unsigned channels = model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4;

    // The backdrop pixel: /BC (luminosity only), else black; alpha 255.
    std::uint8_t backdrop[5] = {0, 0, 0, 0, 0};
    if (luminosity) {
        if (model == ColorModel::CMYK)
            backdrop[3] = 255;
        if (!mask->BC.IsEmpty()) {
            const auto& bc = *mask->BC.operator->();
            if (bc.size() < channels)
                PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long long>(bc.size()));
            for (unsigned i = 0; i < channels; ++i) {
                const double v = bc[i].IsEmpty() ? 0.0 : bc[i]->GetAsDouble() * 255.0 + 0.5;
                backdrop[i] = std::uint8_t(std::max(0.0, std::min(std::floor(v), 255.0)));
            }
        }
        backdrop[channels] = 255;
    }

    // /TR as a table of 256 bytes, outputs truncated.
    std::uint8_t table[256];
    for (unsigned i = 0; i < 256; ++i)
        table[i] = std::uint8_t(i);
    if (!mask->TR.IsEmpty()) {
        std::vector<double> values(256);
        for (unsigned i = 0; i < 256; ++i)
            values[i] = i / 255.0;
        core.Functions.Execute(mask->TR, values.data(), values.size(), values.data(), values.size());
        for (unsigned i = 0; i < 256; ++i) {
            const double v = values[i] * 255.0;
            table[i] = std::uint8_t(v >= 255 ? 255 : v > 0 ? v : 0);
        }
    }

    const std::array<double, 6>& m = group->Matrix;
    agg::trans_affine matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    matrix.multiply(m_State.m_CTM);
    Layer layer;
    const bool inside = DrawableRegion(layer.m_Region, options.m_ApplyClipping ? group->BBox.data() : nullptr, &matrix);
    const std::uint8_t outside = table[MaskValue(backdrop, channels, luminosity)];
    if (!inside) {
        m_State.m_SoftMaskData.reset(new std::uint8_t[1]);
        m_State.m_SoftMaskSize[0] = m_State.m_SoftMaskSize[1] = 0;
        m_State.m_SoftMaskOutside = outside;
        return;
    }
    layer.m_ColorSpace = colorSpace;
    layer.m_Channels = channels;
    layer.Allocate(m_LayerBytes);
    const unsigned bpp = layer.Bpp();
    if (luminosity)
        for (std::size_t i = 0; i < layer.m_Pixels.size(); i += bpp)
            std::copy(backdrop, backdrop + bpp, &layer.m_Pixels[i]);

    const boost::shared_ptr<const ADP::Content::Operators> operators = FormOperators(core, group);
    {
        // An alpha mask's group draws from transparent.
        const FlagScope premultiplied(m_Premultiplied, !luminosity);
        const ActiveEntry active(m_ActiveForms, key);
        TargetGuard guard(*this);
        const ColorSpace enclosing = m_TargetColorSpace;
        guard.SwitchRegion(layer.m_Pixels.data(), layer.m_Region, colorSpace, true);
        const Context context(*this);
        if (GetColorModel(enclosing) != model)
            ConvertStateColors(core, enclosing, groupSpace, colorSpace);
        EnterFormSpace(options, matrix, group->BBox);
        ResetGroupState();
        const ResourcesPtr own = group->Resources.IsEmpty() ? resources : ResourcesPtr(group->Resources);
        ProcessOperators(options, core, own, *operators, nullptr, nullptr);
    }

    const std::size_t w = std::size_t(layer.Width()), h = std::size_t(layer.Height());
    boost::shared_array<std::uint8_t> bytes(new std::uint8_t[w * h]);
    for (std::size_t i = 0; i < w * h; ++i)
        bytes[i] = table[MaskValue(&layer.m_Pixels[i * bpp], channels, luminosity)];
    m_State.m_SoftMaskData = bytes;
    m_State.m_SoftMaskSize[0] = std::uint32_t(w);
    m_State.m_SoftMaskSize[1] = std::uint32_t(h);
    m_State.m_SoftMaskOrigin[0] = layer.m_Region[0];
    m_State.m_SoftMaskOrigin[1] = layer.m_Region[1];
    m_State.m_SoftMaskOutside = outside;
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
