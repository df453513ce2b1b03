// The colour operators. A colour is converted into the target's colour model
// when it is set, through colour management behind a cache keyed by the
// operands and the name under which the space was chosen (and the space
// itself unless the name is a Device family's, since two contents may give
// one name to different spaces). The cache is emptied above kMaxColorCache
// entries. The solid paint is packed from the converted colour and the
// side's alpha when something is painted.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Dictionary_Pattern_Type2.h"
#include "pdl/adp/graphics/Stream_Pattern_Type1.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/dal/ColorSpaceHelpers.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

using ADP::Content::OperatorType;

namespace {

// True only for the exact full names ProcessOperator_CS and ProcessOperator_DeviceColor store as
// keys. SetColor leaves the space out of the cache key for these, so 0.5 gray set through
// different DeviceGray objects finds one shared entry.
bool IsDeviceKey(const std::string& key)
{
    return key == "DeviceGray" || key == "DeviceRGB" || key == "DeviceCMYK";
}

// Sets nothing but the family, which is enough for the device families and a plain Pattern space.
Renderer::ColorSpacePtr NewSpace(ADP::ColorSpace::Type family)
{
    return Renderer::ColorSpacePtr(new ADP::ColorSpace(family));
}

} // namespace

// Selects the space for one side, gives that side the space's initial colour and drops its
// patterns. Space and key are emptied first, so a name that cannot be resolved throws with neither
// of the old values left behind.
void Renderer::ProcessOperator_CS(Core& core, const ResourcesPtr& resources, const std::string& name, bool stroke)
{
    ColorSpacePtr& space = stroke ? m_State.m_StrokeColorSpace : m_State.m_FillColorSpace;
    std::string& key = stroke ? m_StrokeColorKey : m_FillColorKey;
    space = ColorSpacePtr();
    key.clear();
    if (COS::IsCSNameDeviceGray(name, false)) {
        space = GetDeviceGrayCS(resources, core);
        // The helper is given the resources and may return a space of another family. The key then
        // stays empty, which makes SetColor convert without the cache instead of filing the result
        // under a device name it does not match.
        if (space->Family == ADP::ColorSpace::Type::DeviceGray)
            key = "DeviceGray";
    } else if (COS::IsCSNameDeviceRGB(name, false)) {
        space = GetDeviceRGBCS(resources, core);
        if (space->Family == ADP::ColorSpace::Type::DeviceRGB)
            key = "DeviceRGB";
    } else if (COS::IsCSNameDeviceCMYK(name, false)) {
        space = GetDeviceCMYKCS(resources, core);
        if (space->Family == ADP::ColorSpace::Type::DeviceCMYK)
            key = "DeviceCMYK";
    } else if (name == "Pattern") {
        space = NewSpace(ADP::ColorSpace::Type::Pattern);
        key = "Pattern";
    } else {
        // Any other name has to come from the resources, so missing resources and an unknown name
        // both end in a structure error.
        if (resources.IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        space = resources->FindColorSpace(name);
        if (space.IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        key = name;
    }
    // A Pattern space has no initial colour to convert, and SetColor would throw for it because
    // the pattern name is empty here. For other spaces the default operands take the normal path,
    // cache included, so space and key must be set before this call.
    if (space->Family != ADP::ColorSpace::Type::Pattern) {
        std::vector<double> initial;
        Colors::GetDefaultColor(space, initial);
        SetColor(core, resources, initial, std::string(), stroke);
    }
    // Selecting a space ends the use of any earlier pattern on this side; the other side keeps its
    // own.
    if (stroke) {
        m_State.m_StrokeTilingPattern = ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>();
        m_State.m_StrokeShadingPattern = ADP::Memory::SwapablePtr<ADP::Dictionary_Pattern_Type2>();
    } else {
        m_State.m_FillTilingPattern = ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>();
        m_State.m_FillShadingPattern = ADP::Memory::SwapablePtr<ADP::Dictionary_Pattern_Type2>();
    }
}

// Reads the operands of a colour operator, switches the space if the operator implies one, then
// leaves the conversion to SetColor. An operator of any other type returns without touching the
// state.
void Renderer::ProcessOperator_DeviceColor(Core& core, const ResourcesPtr& resources, const ADP::Content::Operator& op)
{
    using namespace ADP::Content;
    // The upper-case operators set the stroke colour and their lower-case counterparts the fill
    // colour.
    const bool stroke = op.Type == OperatorType::SC || op.Type == OperatorType::SCN || op.Type == OperatorType::G ||
                        op.Type == OperatorType::RG || op.Type == OperatorType::K;
    std::vector<double> components;
    std::string patternName;
    ColorSpacePtr device;
    const char* family = nullptr;
    ADP::ColorSpace::Type type = ADP::ColorSpace::Type::DeviceGray;
    switch (op.Type) {
    case OperatorType::SC: {
        const auto& sc = static_cast<const Operator_SC&>(op);
        // At most four operands are taken here, whatever the count says; SCN and scn pass on their
        // whole list.
        components.assign(sc.Components, sc.Components + std::min<int>(sc.ComponentCount, 4));
        break;
    }
    case OperatorType::sc: {
        const auto& sc = static_cast<const Operator_sc&>(op);
        components.assign(sc.Components, sc.Components + std::min<int>(sc.ComponentCount, 4));
        break;
    }
    case OperatorType::SCN: {
        const auto& scn = static_cast<const Operator_SCN&>(op);
        components = scn.Components;
        patternName = scn.PatternName;
        break;
    }
    case OperatorType::scn: {
        const auto& scn = static_cast<const Operator_scn&>(op);
        components = scn.Components;
        patternName = scn.PatternName;
        break;
    }
    case OperatorType::G:
        components = {static_cast<const Operator_G&>(op).Gray};
        break;
    case OperatorType::g:
        components = {static_cast<const Operator_g&>(op).Gray};
        break;
    case OperatorType::RG: {
        const auto& rg = static_cast<const Operator_RG&>(op);
        components = {rg.Red, rg.Green, rg.Blue};
        break;
    }
    case OperatorType::rg: {
        const auto& rg = static_cast<const Operator_rg&>(op);
        components = {rg.Red, rg.Green, rg.Blue};
        break;
    }
    case OperatorType::K: {
        const auto& k = static_cast<const Operator_K&>(op);
        components = {k.Cyan, k.Magenta, k.Yellow, k.Black};
        break;
    }
    case OperatorType::k: {
        const auto& k = static_cast<const Operator_k&>(op);
        components = {k.Cyan, k.Magenta, k.Yellow, k.Black};
        break;
    }
    default:
        return;
    }
    // Only the gray, RGB and CMYK operators choose a space. SC, sc, SCN and scn leave family null
    // and use the space already selected for the side.
    switch (op.Type) {
    case OperatorType::G:
    case OperatorType::g:
        device = GetDeviceGrayCS(resources, core);
        family = "DeviceGray";
        type = ADP::ColorSpace::Type::DeviceGray;
        break;
    case OperatorType::RG:
    case OperatorType::rg:
        device = GetDeviceRGBCS(resources, core);
        family = "DeviceRGB";
        type = ADP::ColorSpace::Type::DeviceRGB;
        break;
    case OperatorType::K:
    case OperatorType::k:
        device = GetDeviceCMYKCS(resources, core);
        family = "DeviceCMYK";
        type = ADP::ColorSpace::Type::DeviceCMYK;
        break;
    default:
        break;
    }
    // Space and key change together and before SetColor, which reads both. The key is emptied when
    // the helper returned another family, so rg with such a space is converted on each call and
    // not cached.
    if (family) {
        (stroke ? m_State.m_StrokeColorSpace : m_State.m_FillColorSpace) = device;
        (stroke ? m_StrokeColorKey : m_FillColorKey) = device->Family == type ? family : "";
    }
    SetColor(core, resources, components, patternName, stroke);
}

// Sets the stroke colour in the space already selected; the space and its key are not chosen here.
void Renderer::ProcessOperator_SC_Common(Core& core, const ResourcesPtr& resources,
                                         const std::vector<double>& components, const std::string& patternName)
{
    SetColor(core, resources, components, patternName, true);
}

void Renderer::ProcessOperator_sc_Common(Core& core, const ResourcesPtr& resources,
                                         const std::vector<double>& components, const std::string& patternName)
{
    SetColor(core, resources, components, patternName, false);
}

// Sets one side's colour from operands in its current space. A Pattern space selects a pattern and
// returns early; any other space yields a converted colour, from the cache if possible.
void Renderer::SetColor(Core& core, const ResourcesPtr& resources, const std::vector<double>& components,
                        const std::string& patternName, bool stroke)
{
    ColorSpacePtr& space = stroke ? m_State.m_StrokeColorSpace : m_State.m_FillColorSpace;
    if (!space.IsEmpty() && space->Family == ADP::ColorSpace::Type::Pattern) {
        if (patternName.empty())
            PDL_THROW(ERR_WRONG_PARAM);
        if (resources.IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        auto& tiling = stroke ? m_State.m_StrokeTilingPattern : m_State.m_FillTilingPattern;
        auto& shading = stroke ? m_State.m_StrokeShadingPattern : m_State.m_FillShadingPattern;
        const ADP::Dictionary_Resource::PatternEntry found = resources->FindPattern(patternName);
        // Tiling wins if the entry holds both kinds. Setting one kind clears the other, so a side
        // never has both, and an entry with neither throws before either is changed.
        if (!found.Tiling.IsEmpty()) {
            tiling = found.Tiling;
            shading = ADP::Memory::SwapablePtr<ADP::Dictionary_Pattern_Type2>();
        } else {
            if (found.Shading.IsEmpty())
                PDL_THROW(ERR_PDF_SYNTAX);
            shading = found.Shading;
            tiling = ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>();
        }
        // An uncoloured pattern takes its colour from the operands: the
        // side's colour, kept by the graphics state like any other.
        if (!components.empty() && !tiling.IsEmpty() && !space->Underlying.IsEmpty()) {
            // This conversion starts from the underlying space and bypasses the cache. With a
            // shading pattern, no operands or no underlying space, the side's colour stays as it
            // was.
            std::vector<double> converted;
            core.Colors.ConvertColor(space->Underlying, components, m_TargetColorSpace, converted,
                                     m_State.m_UndercolorRemoval, m_State.m_BlackGeneration);
            ++m_ColorConversions;
            (stroke ? m_State.m_StrokeColor : m_State.m_FillColor) = converted;
        }
        return;
    }
    if (components.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // If the operand count does not fit the space, the count picks a device family: three operands
    // in a one-component space switch the side to DeviceRGB, while two throw with the count as
    // detail. As space is a reference, the replacement stays in the graphics state. The empty test
    // must come first, since GetCompNum needs a space.
    if (space.IsEmpty() || components.size() != Colors::GetCompNum(space)) {
        switch (components.size()) {
        case 1:
            space = NewSpace(ADP::ColorSpace::Type::DeviceGray);
            break;
        case 3:
            space = NewSpace(ADP::ColorSpace::Type::DeviceRGB);
            break;
        case 4:
            space = NewSpace(ADP::ColorSpace::Type::DeviceCMYK);
            break;
        default:
            PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long long>(components.size()));
        }
    }
    std::vector<double>& color = stroke ? m_State.m_StrokeColor : m_State.m_FillColor;
    const std::string& name = stroke ? m_StrokeColorKey : m_FillColorKey;
    ColorKey key;
    // An empty key means the name cannot identify the space, so both lookup and storing are
    // skipped.
    if (!name.empty()) {
        key.m_Components = components;
        key.m_Name = name;
        // A resource name alone is ambiguous, so the space becomes part of the key.
        if (!IsDeviceKey(name))
            key.m_Space = space;
        const auto found = m_ColorCache.find(key);
        if (found != m_ColorCache.end()) {
            color = found->second;
            CheckTargetModel();
            return;
        }
    }
    // Converting into a local vector leaves the side's old colour intact if the conversion throws.
    std::vector<double> converted;
    core.Colors.ConvertColor(space, components, m_TargetColorSpace, converted, m_State.m_UndercolorRemoval,
                             m_State.m_BlackGeneration);
    // Counts real conversions only; a cache hit returns before this point.
    ++m_ColorConversions;
    // This has to be a copy, because the vector itself is moved into the cache below.
    color = converted;
    if (!name.empty()) {
        // The size is tested before inserting, so the cache can reach kMaxColorCache + 1 entries;
        // the next new colour then empties it and is stored as the sole entry.
        if (m_ColorCache.size() > kMaxColorCache)
            m_ColorCache.clear();
        m_ColorCache.emplace(std::move(key), std::move(converted));
    }
    // Runs after the colour is stored, just as on the cache-hit path, so both ways of setting a
    // colour get the same check.
    CheckTargetModel();
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
