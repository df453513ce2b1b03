// The stroke and fill colours of a path token: the colour space and colour
// in effect at its designated operator, read as the content has them or in
// a target space, and changed for the token alone with as few edits as
// possible. Stroke and fill are twins that differ only in their operators
// and parameters (PaintKind).
//
// A colour or colour-space operator is rewritten in place only when nothing
// between it and the token depends on what the rewrite changes; otherwise
// the new operators go right before the token and the old state is put back
// right after it where later content needs it.
#include "pdl/dal/content/Token.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/ColorOperators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/dal/ColorSpaceHelpers.h"
#include "pdl/dal/Init.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;
typedef std::unique_ptr<Operator> OpPtr;

} // namespace

struct PathToken::PaintKind {
    bool Stroke;
    GSParameter Space;
    GSParameter Color;
    OperatorType CS;
    OperatorType SC;
    OperatorType SCN;
    OperatorType Gray;
    OperatorType RGB;
    OperatorType CMYK;

    // The operator that sets a device space and its colour.
    OpPtr DeviceOp(OperatorType type, const std::vector<double>& c) const
    {
        if (type == Gray)
            return Stroke ? OpPtr(new ADP::Content::Operator_G(c[0])) : OpPtr(new ADP::Content::Operator_g(c[0]));
        if (type == RGB)
            return Stroke ? OpPtr(new ADP::Content::Operator_RG(c[0], c[1], c[2]))
                          : OpPtr(new ADP::Content::Operator_rg(c[0], c[1], c[2]));
        return Stroke ? OpPtr(new ADP::Content::Operator_K(c[0], c[1], c[2], c[3]))
                      : OpPtr(new ADP::Content::Operator_k(c[0], c[1], c[2], c[3]));
    }
    OpPtr ComponentsOp(const std::vector<double>& c) const
    {
        return Stroke ? OpPtr(new ADP::Content::Operator_SC(c)) : OpPtr(new ADP::Content::Operator_sc(c));
    }
    OpPtr SpaceOp(const std::string& name) const
    {
        return Stroke ? OpPtr(new ADP::Content::Operator_CS(name)) : OpPtr(new ADP::Content::Operator_cs(name));
    }
    // The operator that sets `target` as a device space with its colour,
    // where new spaces are matched to the device spaces; Null otherwise.
    OperatorType Shorthand(ColorSpace target) const
    {
        if (!MatchNewCSToDeviceCS())
            return OperatorType::Null;
        if (target == GetDefaultGrayCS())
            return Gray;
        if (target == GetDefaultRGBCS())
            return RGB;
        if (target == GetDefaultCMYKCS())
            return CMYK;
        return OperatorType::Null;
    }
};

const PathToken::PaintKind& PathToken::StrokeKind()
{
    static const PathToken::PaintKind kind{true,           Token::GSParameter::StrokeColorSpace,
                                           Token::GSParameter::StrokeColor, OperatorType::CS,
                                           OperatorType::SC,              OperatorType::SCN,
                                           OperatorType::G,               OperatorType::RG,
                                           OperatorType::K};
    return kind;
}

const PathToken::PaintKind& PathToken::FillKind()
{
    static const PathToken::PaintKind kind{false,          Token::GSParameter::FillColorSpace,
                                           Token::GSParameter::FillColor, OperatorType::cs,
                                           OperatorType::sc,              OperatorType::scn,
                                           OperatorType::g,               OperatorType::rg,
                                           OperatorType::k};
    return kind;
}

namespace {

const std::string& SpaceName(const Operator& op)
{
    return op.Type == OperatorType::CS ? static_cast<const ADP::Content::Operator_CS&>(op).ColorSpaceName
                                       : static_cast<const ADP::Content::Operator_cs&>(op).ColorSpaceName;
}

// The space of the resources equal to `target`, with its name; empty when
// they hold none.
PathToken::ColorSpacePtr NamedSpace(const Content::ResourcesHandle& resources, ColorSpace target, std::string& name)
{
    if (resources.IsEmpty())
        return PathToken::ColorSpacePtr();
    const ADP::Memory::AutoLockPtr pin(resources);
    for (const auto& entry : resources->ColorSpace().Entries) {
        if (!entry.second.IsEmpty() && Colors::IsEqualCS(target, entry.second)) {
            name = entry.first;
            return entry.second;
        }
    }
    return PathToken::ColorSpacePtr();
}

// The components an operator sets; false for a colour-space operator.
bool ComponentsOf(const Operator& op, std::vector<double>& out)
{
    switch (op.Type) {
    case OperatorType::SC: {
        const auto& c = static_cast<const ADP::Content::Operator_SC&>(op);
        out.assign(c.Components, c.Components + c.ComponentCount);
        return true;
    }
    case OperatorType::sc: {
        const auto& c = static_cast<const ADP::Content::Operator_sc&>(op);
        out.assign(c.Components, c.Components + c.ComponentCount);
        return true;
    }
    case OperatorType::SCN:
        out = static_cast<const ADP::Content::Operator_SCN&>(op).Components;
        return true;
    case OperatorType::scn:
        out = static_cast<const ADP::Content::Operator_scn&>(op).Components;
        return true;
    case OperatorType::G:
        out = {static_cast<const ADP::Content::Operator_G&>(op).Gray};
        return true;
    case OperatorType::g:
        out = {static_cast<const ADP::Content::Operator_g&>(op).Gray};
        return true;
    case OperatorType::RG: {
        const auto& c = static_cast<const ADP::Content::Operator_RG&>(op);
        out = {c.Red, c.Green, c.Blue};
        return true;
    }
    case OperatorType::rg: {
        const auto& c = static_cast<const ADP::Content::Operator_rg&>(op);
        out = {c.Red, c.Green, c.Blue};
        return true;
    }
    case OperatorType::K: {
        const auto& c = static_cast<const ADP::Content::Operator_K&>(op);
        out = {c.Cyan, c.Magenta, c.Yellow, c.Black};
        return true;
    }
    case OperatorType::k: {
        const auto& c = static_cast<const ADP::Content::Operator_k&>(op);
        out = {c.Cyan, c.Magenta, c.Yellow, c.Black};
        return true;
    }
    default:
        return false;
    }
}

} // namespace

PathToken::ColorSpacePtr PathToken::GetColor(const PaintKind& kind, OpIt& csOp, OpIt& colorOp,
                                             std::vector<double>& components) const
{
    CheckLive();
    components.clear();
    csOp = ParamBefore(m_TokenOpIt, kind.Space);
    colorOp = ParamBefore(m_TokenOpIt, kind.Color);
    const Content::ResourcesHandle resources = Resources();
    ColorSpacePtr cs;
    const OperatorType spaceType = csOp == ListEnd() ? OperatorType::Null : (*csOp)->Type;
    if (spaceType == kind.CS) {
        const std::string& name = SpaceName(**csOp);
        if (COS::IsCSNameDeviceGray(name, false)) {
            cs = GetDeviceGrayCS(resources, *m_Core);
        } else if (COS::IsCSNameDeviceRGB(name, false)) {
            cs = GetDeviceRGBCS(resources, *m_Core);
        } else if (COS::IsCSNameDeviceCMYK(name, false)) {
            cs = GetDeviceCMYKCS(resources, *m_Core);
        } else if (name == "Pattern") {
            PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
        } else {
            if (resources.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE);
            const ADP::Memory::AutoLockPtr pin(resources);
            const auto& entries = resources->ColorSpace().Entries;
            const auto found = entries.find(name);
            if (found == entries.end() || found->second.IsEmpty())
                PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
            cs = found->second;
        }
    } else if (spaceType == kind.RGB) {
        cs = GetDeviceRGBCS(resources, *m_Core);
    } else if (spaceType == kind.CMYK) {
        cs = GetDeviceCMYKCS(resources, *m_Core);
    } else {
        cs = GetDeviceGrayCS(resources, *m_Core);
    }
    if (colorOp == ListEnd() || !ComponentsOf(**colorOp, components))
        Colors::GetDefaultColor(cs, components);
    return cs;
}

PathToken::ColorSpacePtr PathToken::GetStrokeColor(OpIt& csOp, OpIt& colorOp, std::vector<double>& components) const
{
    return GetColor(StrokeKind(), csOp, colorOp, components);
}

PathToken::ColorSpacePtr PathToken::GetFillColor(OpIt& csOp, OpIt& colorOp, std::vector<double>& components) const
{
    return GetColor(FillKind(), csOp, colorOp, components);
}

PathToken::FunctionPtr PathToken::GetFunction(bool blackGeneration, OpIt& found) const
{
    CheckLive();
    found = ListEnd();
    const Content::ResourcesHandle resources = Resources();
    if (resources.IsEmpty())
        return FunctionPtr();
    const ADP::Memory::AutoLockPtr pin(resources);
    OpIt position = m_TokenOpIt;
    while (FindLastOpSameContext(OperatorType::gs, position)) {
        const auto& entries = resources->ExtGState().Entries;
        const auto entry = entries.find(static_cast<const ADP::Content::Operator_gs&>(**position).ExtGStateName);
        if (entry == entries.end() || entry->second.IsEmpty())
            continue;
        const ADP::Memory::AutoLockPtr pinState(entry->second);
        const ADP::Dictionary_GraphicsStateParameter& state = *entry->second.operator->();
        const FunctionPtr& second = blackGeneration ? state.BG2 : state.UCR2;
        const auto& secondName = blackGeneration ? state.BG2Name : state.UCR2Name;
        const FunctionPtr& first = blackGeneration ? state.BG : state.UCR;
        if (!second.IsEmpty()) {
            found = position;
            return second;
        }
        if (!secondName.IsEmpty()) {
            const std::string& name = secondName->m_Value;
            if (name != "Default")
                PDL_THROW(ERR_PDF_SYNTAX, name);
            found = position;
            return FunctionPtr();
        }
        if (!first.IsEmpty()) {
            found = position;
            return first;
        }
    }
    return FunctionPtr();
}

PathToken::FunctionPtr PathToken::GetUCR(OpIt& found) const { return GetFunction(false, found); }

PathToken::FunctionPtr PathToken::GetBG(OpIt& found) const { return GetFunction(true, found); }

std::vector<double> PathToken::GetColorIn(const PaintKind& kind, ColorSpace target) const
{
    OpIt csOp, colorOp, found;
    std::vector<double> components;
    const ColorSpacePtr cs = GetColor(kind, csOp, colorOp, components);
    const FunctionPtr ucr = GetUCR(found);
    const FunctionPtr bg = GetBG(found);
    std::vector<double> result;
    m_Core->Colors.ConvertColor(cs, components, target, result, ucr, bg);
    return result;
}

std::vector<double> PathToken::GetStrokeColor(const ColorSpace target) const
{
    return GetColorIn(StrokeKind(), target);
}

std::vector<double> PathToken::GetFillColor(const ColorSpace target) const { return GetColorIn(FillKind(), target); }

void PathToken::SetStrokeColor(const ColorSpace target, const std::vector<double>& components)
{
    SetColor(StrokeKind(), target, components);
}

void PathToken::SetFillColor(const ColorSpace target, const std::vector<double>& components)
{
    SetColor(FillKind(), target, components);
}

void PathToken::SetColor(const PaintKind& kind, ColorSpace target, const std::vector<double>& components)
{
    CheckLive();
    if (components.size() != Colors::GetCompNum(target))
        PDL_THROW(ERR_WRONG_PARAM);
    for (double c : components)
        if (!std::isfinite(c))
            PDL_THROW(ERR_WRONG_PARAM);

    // Everything is read and decided before the first edit, in one read
    // scope, so that the searches answer from one index of the list rather
    // than each walking back over it.
    OpIt csOp, colorOp;
    bool colorSetsSpace = false, spaceRewritable = false, colorRewritable = false;
    OpPtr colorRestore, spaceRestore, n, s;
    ColorSpacePtr newSpace;
    bool created = false;
    {
        const Content::ReadScope reading(*m_Content);
        OpIt found;
        std::vector<double> raw;
        ColorSpacePtr cs;
        csOp = colorOp = ListEnd();
        try {
            cs = GetColor(kind, csOp, colorOp, raw);
        } catch (const CEL::Errors&) {
            // The pattern space named as such holds no colour to read: the
            // new colour takes its place as it takes any other space's.
            if (csOp == ListEnd() || (*csOp)->Type != kind.CS || SpaceName(**csOp) != "Pattern")
                throw;
        }
        const FunctionPtr ucr = GetUCR(found);
        const FunctionPtr bg = GetBG(found);
        // The colour in effect, as GetColorIn gives it; one the target space
        // cannot hold (a pattern's) is not the one asked for either.
        if (!cs.IsEmpty()) {
            std::vector<double> current;
            try {
                m_Core->Colors.ConvertColor(cs, raw, target, current, ucr, bg);
            } catch (const CEL::Errors&) {
                current.clear();
            }
            if (current == components)
                return;
        }
        const OpIt end = ListEnd();

        const OperatorType shorthand = kind.Shorthand(target);
        const bool same = !cs.IsEmpty() && Colors::IsEqualCS(target, cs);
        const bool hasSpaceOp = csOp != end;
        const bool hasColorOp = colorOp != end;
        // The operator that set the colour also set the space (G, RG, K, CS).
        colorSetsSpace = hasColorOp && colorOp == csOp;
        const bool spaceSafe = hasSpaceOp && IsGSParmSafeToChange(kind.Space, std::next(csOp), m_TokenOpIt);
        spaceRewritable = spaceSafe && !LiesAtEnclosingLevel(csOp, m_TokenOpIt);
        colorRewritable = hasColorOp && CanRewrite(colorOp, kind.Color);

        if (NeedsRestore(kind.Color))
            colorRestore = hasColorOp ? OpPtr((*colorOp)->Clone()) : kind.DeviceOp(kind.Gray, {0});

        if (same) {
            if (shorthand != OperatorType::Null && (!hasSpaceOp || spaceSafe)) {
                n = kind.DeviceOp(shorthand, components);
            } else if (shorthand != OperatorType::Null) {
                n = kind.ComponentsOp(components);
            } else {
                std::vector<double> converted;
                m_Core->Colors.ConvertColor(target, components, cs, converted, ucr, bg);
                n = kind.ComponentsOp(converted);
            }
        } else {
            if (csOp != colorOp && NeedsRestore(kind.Space))
                spaceRestore = hasSpaceOp ? OpPtr((*csOp)->Clone()) : kind.DeviceOp(kind.Gray, {0});
            if (shorthand != OperatorType::Null) {
                n = kind.DeviceOp(shorthand, components);
            } else {
                std::string name;
                newSpace = NamedSpace(Resources(), target, name);
                created = newSpace.IsEmpty();
                if (created)
                    newSpace = m_Core->Colors.CreateColorSpace(target);
                else
                    n = kind.SpaceOp(name);
                std::vector<double> converted;
                m_Core->Colors.ConvertColor(target, components, newSpace, converted, ucr, bg);
                s = kind.ComponentsOp(converted);
            }
        }
    }
    // A space made for the target joins the resources once the reading is
    // done.
    if (created)
        n = kind.SpaceOp(m_Content->AddResourceIfNotExists(newSpace));
    const OpIt after = std::next(GetTokenLastOpIt());

    // Restoring: the space (when it changes) ahead of the colour, right
    // after the token.
    if (colorRestore) {
        const OpIt restored = m_Content->InsertOperator(after, colorRestore.release());
        if (spaceRestore)
            m_Content->InsertOperator(restored, spaceRestore.release());
    } else if (spaceRestore) {
        m_Content->InsertOperator(after, spaceRestore.release());
    }

    const bool nSetsSpace = n->Type != kind.SC;
    if (spaceRewritable && !(s == nullptr && !nSetsSpace && colorSetsSpace)) {
        if (!s) {
            if (nSetsSpace) {
                m_Content->ReplaceOperator(csOp, n.release());
                if (!colorSetsSpace)
                    m_Content->EraseOperator(colorOp);
            } else {
                m_Content->ReplaceOperator(colorOp, n.release());
            }
        } else if (colorSetsSpace) {
            m_Content->InsertOperator(colorOp, n.release());
            m_Content->ReplaceOperator(colorOp, s.release());
        } else {
            m_Content->ReplaceOperator(csOp, n.release());
            m_Content->ReplaceOperator(colorOp, s.release());
        }
        return;
    }
    // Writing at the colour operator: an SC must not take the place of an
    // operator that also set the space, and an operator that sets a space
    // must not change it for anything drawn between there and the token.
    const bool atColor =
        colorRewritable && (nSetsSpace ? CanRewrite(colorOp, kind.Space) : !colorSetsSpace);
    if (atColor) {
        if (!s) {
            m_Content->ReplaceOperator(colorOp, n.release());
        } else {
            m_Content->InsertOperator(colorOp, n.release());
            m_Content->ReplaceOperator(colorOp, s.release());
        }
        return;
    }
    const OpIt first = GetTokenFirstOpIt();
    m_Content->InsertOperator(first, n.release());
    if (s)
        m_Content->InsertOperator(first, s.release());
}

void PathToken::ResetPropertiesToDefaults()
{
    CheckLive();
    Token::ResetPropertiesToDefaults();
    const std::vector<double> black = {0, 0, 0};
    const LineDashPattern solid;
    // Each setter leaves a value already at its default alone. Which are
    // is found in one read scope, so that the searches answer from one
    // index of the list instead of walking back over it once each; when a
    // search fails, every setter finds out for itself as before.
    bool stroke = true, fill = true, width = true, cap = true, join = true, miter = true, dash = true;
    try {
        const Content::ReadScope reading(*m_Content);
        OpIt found;
        stroke = GetStrokeColor(GetDefaultRGBCS()) != black;
        fill = GetFillColor(GetDefaultRGBCS()) != black;
        width = GetLineWidth(found) != 1.0;
        cap = static_cast<int>(GetLineCap(found)) != static_cast<int>(LineCapStyle::Butt);
        join = static_cast<int>(GetLineJoin(found)) != static_cast<int>(LineJoinStyle::Miter);
        miter = GetMiterLimit(found) != 10.0;
        const std::pair<std::vector<double>, double> pattern = GetLineDashPattern(found);
        dash = !(pattern.first == solid.DashArray && pattern.second == solid.DashPhase);
    } catch (...) {
        stroke = fill = width = cap = join = miter = dash = true;
    }
    if (stroke)
        SetStrokeColor(GetDefaultRGBCS(), black);
    if (fill)
        SetFillColor(GetDefaultRGBCS(), black);
    if (width)
        SetLineWidth(1.0);
    if (cap)
        SetLineCap(LineCapStyle::Butt);
    if (join)
        SetLineJoin(LineJoinStyle::Miter);
    if (miter)
        SetMiterLimit(10.0);
    if (dash)
        SetLineDashPattern(solid);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
