// The graphics-state stack (q, Q), the CTM (cm) and the line state (w, J, j,
// M, d, ri, i). q and Q act inside a text object as outside it (the text
// matrices stay as they are), and so does every one of them inside a path
// object, as other readers do: the path is kept in user space, and the
// painting operator draws it with the state in force then. The stack is
// bounded: a q beyond kMaxSavedStates is ignored with a warning and matched
// by the next Q.
#include <algorithm>
#include <utility>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/rendering/Renderer.h"
#include "pdl/dal/rendering/Type3Record.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

using ADP::Content::OperatorType;

std::string Renderer::FamilyKey(const ColorSpacePtr& space)
{
    if (space.IsEmpty())
        return std::string();
    switch (space->Family) {
    case ADP::ColorSpace::Type::DeviceGray:
        return "DeviceGray";
    case ADP::ColorSpace::Type::DeviceRGB:
        return "DeviceRGB";
    case ADP::ColorSpace::Type::DeviceCMYK:
        return "DeviceCMYK";
    case ADP::ColorSpace::Type::Pattern:
        return "Pattern";
    default:
        return std::string();
    }
}

void Renderer::ProcessOperator_q()
{
    if (m_SavedStates.size() >= kMaxSavedStates) {
        ++m_IgnoredSaves;
        if (!m_StackWarned) {
            m_StackWarned = true;
            COS::ReportWarning(CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ERR_NOT_ENOUGH_RESOURCES)),
                                           __PRETTY_FUNCTION__, __LINE__,
                                           static_cast<unsigned long long>(kMaxSavedStates)));
        }
        if (m_Type3Record)
            m_Type3Record->usable = false;
        return;
    }
    m_SavedStates.push_back(m_State);
    if (m_Type3Record) {
        m_Type3Record->saves.push_back(m_Type3Record->chain.size());
        m_Type3Record->glyph->depth = std::max(m_Type3Record->glyph->depth, m_Type3Record->saves.size());
    }
}

void Renderer::ProcessOperator_Q()
{
    if (m_IgnoredSaves > 0) {
        --m_IgnoredSaves;
        return;
    }
    if (m_SavedStates.empty() || m_SavedStates.size() <= m_SavedStatesBase)
        return;
    GraphicsState& saved = m_SavedStates.back();
    if (saved.m_StrokeColorSpace.GetRef() != m_State.m_StrokeColorSpace.GetRef())
        m_StrokeColorKey = FamilyKey(saved.m_StrokeColorSpace);
    if (saved.m_FillColorSpace.GetRef() != m_State.m_FillColorSpace.GetRef())
        m_FillColorKey = FamilyKey(saved.m_FillColorSpace);
    const bool fontChanged = saved.m_Font.GetRef() != m_State.m_Font.GetRef();
    if (saved.m_BlackGeneration.GetRef() != m_State.m_BlackGeneration.GetRef() ||
        saved.m_UndercolorRemoval.GetRef() != m_State.m_UndercolorRemoval.GetRef())
        m_ColorCache.clear();
    m_State = std::move(saved);
    m_SavedStates.pop_back();
    if (m_Type3Record) {
        // A Q that closes no q of the glyph's own cannot be: the context's
        // floor stops it.
        if (m_Type3Record->saves.empty()) {
            m_Type3Record->usable = false;
        } else {
            m_Type3Record->chain.resize(m_Type3Record->saves.back());
            m_Type3Record->saves.pop_back();
        }
    }
    if (fontChanged)
        OnFontChanged();
    CheckTargetModel();
}

void Renderer::ProcessOperator_cm(const ADP::Content::Operator& op)
{
    const auto& m = static_cast<const ADP::Content::Operator_cm&>(op).Matrix;
    agg::trans_affine matrix(m.a, m.b, m.c, m.d, m.e, m.f);
    matrix.multiply(m_State.m_CTM);
    m_State.m_CTM = matrix;
    if (m_Type3Record)
        m_Type3Record->chain.insert(m_Type3Record->chain.end(), {m.a, m.b, m.c, m.d, m.e, m.f});
}

void Renderer::ProcessOperator_LineState(const ADP::Content::Operator& op)
{
    using namespace ADP::Content;
    switch (op.Type) {
    case OperatorType::w:
        m_State.m_LineWidth = static_cast<const Operator_w&>(op).LineWidth;
        break;
    case OperatorType::J:
        m_State.m_LineCap = static_cast<const Operator_J&>(op).LineCap;
        break;
    case OperatorType::j:
        m_State.m_LineJoin = static_cast<const Operator_j&>(op).LineJoin;
        break;
    case OperatorType::M:
        m_State.m_MiterLimit = static_cast<const Operator_M&>(op).MiterLimit;
        break;
    case OperatorType::d:
        m_State.m_DashArray = static_cast<const Operator_d&>(op).DashArray;
        m_State.m_DashPhase = static_cast<const Operator_d&>(op).DashPhase;
        break;
    case OperatorType::ri:
        m_State.m_RenderingIntent = static_cast<const Operator_ri&>(op).Intent;
        break;
    case OperatorType::i:
        m_State.m_Flatness = static_cast<const Operator_i&>(op).Flatness;
        break;
    default:
        break;
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
