// Text objects, the text state and the text matrices. Showing text (TJ)
// draws nothing yet: glyph drawing through m_FontEngine and the glyph cache
// (RendererPipelines.h) fills ProcessOperator_TJ in; TJ is then also what
// collects glyph outlines into m_TextClipPath in the clipping modes and sets
// m_TextClipUsed, and ET applies that clip only then.
#include "pdl/adp/Dictionary_Font.h"
#include "pdl/adp/Dictionary_Resource.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/RendererPipelines.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

using ADP::Content::OperatorType;

void Renderer::ProcessOperator_BT()
{
    if (m_PathOpen || m_ClipPending || m_InTextObject)
        return;
    m_InTextObject = true;
    m_TextMatrix.reset();
    m_TextLineMatrix.reset();
    m_TextClipPath.remove_all();
    m_TextClipUsed = false;
}

void Renderer::ProcessOperator_ET(const Options& options)
{
    if (!m_InTextObject)
        return;
    m_InTextObject = false;
    if (m_TextClipUsed && m_State.m_TextRenderingMode >= 4 && options.m_ApplyClipping)
        UpdateClippingPath(m_TextClipPath, false);
    m_TextClipPath.remove_all();
    m_TextClipUsed = false;
}

void Renderer::ProcessOperator_TextState(const ADP::Content::Operator& op)
{
    using namespace ADP::Content;
    if (m_PathOpen || m_ClipPending)
        return;
    switch (op.Type) {
    case OperatorType::Tc:
        m_State.m_CharSpacing = static_cast<const Operator_Tc&>(op).CharSpacing;
        break;
    case OperatorType::Tw:
        m_State.m_WordSpacing = static_cast<const Operator_Tw&>(op).WordSpacing;
        break;
    case OperatorType::Tz:
        m_State.m_HorizScaling = static_cast<const Operator_Tz&>(op).HorizontalScaling;
        break;
    case OperatorType::TL:
        m_State.m_Leading = static_cast<const Operator_TL&>(op).Leading;
        break;
    case OperatorType::Tr:
        m_State.m_TextRenderingMode = static_cast<const Operator_Tr&>(op).RenderingMode;
        break;
    case OperatorType::Ts:
        m_State.m_TextRise = static_cast<const Operator_Ts&>(op).Rise;
        break;
    default:
        break;
    }
}

void Renderer::ProcessOperator_TextPosition(const ADP::Content::Operator& op)
{
    using namespace ADP::Content;
    if (!m_InTextObject)
        return;
    double tx = 0, ty = 0;
    switch (op.Type) {
    case OperatorType::Tm: {
        const auto& m = static_cast<const Operator_Tm&>(op).Matrix;
        m_TextLineMatrix = agg::trans_affine(m.a, m.b, m.c, m.d, m.e, m.f);
        m_TextMatrix = m_TextLineMatrix;
        return;
    }
    case OperatorType::Td:
        tx = static_cast<const Operator_Td&>(op).OffsetX;
        ty = static_cast<const Operator_Td&>(op).OffsetY;
        break;
    default:
        ty = -m_State.m_Leading;
        break;
    }
    agg::trans_affine moved = agg::trans_affine_translation(tx, ty);
    moved.multiply(m_TextLineMatrix);
    m_TextLineMatrix = moved;
    m_TextMatrix = m_TextLineMatrix;
}

void Renderer::ProcessOperator_Tf(const ResourcesPtr& resources, const ADP::Content::Operator& op, Core& core,
                                  bool standardFontFallback)
{
    if (m_PathOpen || m_ClipPending)
        return;
    const auto& tf = static_cast<const ADP::Content::Operator_Tf&>(op);
    ADP::Memory::SwapablePtr<ADP::Dictionary_Font> font = m_State.m_Font;
    bool found = false;
    if (!resources.IsEmpty()) {
        const auto& fonts = resources->Font.Entries;
        const auto entry = fonts.find(tf.FontName);
        if (entry != fonts.end() && !entry->second.IsEmpty()) {
            font = entry->second;
            found = true;
        }
    }
    if (!found && font.IsEmpty() && standardFontFallback)
        font = core.CreateStdFontADP(tf.FontName, true);
    m_State.m_FontSize = tf.FontSize;
    if (font.GetRef() != m_State.m_Font.GetRef()) {
        m_State.m_Font = font;
        OnFontChanged();
    }
}

void Renderer::OnFontChanged()
{
    if (m_Pipes)
        m_Pipes->m_FontCache.reset_cache();
}

void Renderer::ProcessOperator_TJ(const Options&, Core&, const ResourcesPtr&, const ADP::Content::Operator&, bool)
{
    // Text drawing goes here.
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
