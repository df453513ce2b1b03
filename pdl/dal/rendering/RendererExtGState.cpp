// Graphics state parameter dictionaries (gs): the line state, the rendering
// intent, overprint, the font, the constant alphas, alpha-is-shape and the
// blend mode. Soft masks, transfer functions and black generation or
// undercolour removal are left to the transparency and colour work, which
// extends this handler.
#include <map>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionary_Font.h"
#include "pdl/adp/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/Dictionary_Resource.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

typedef ADP::Dictionary_GraphicsStateParameter ExtGState;

// The compositing code of the first blend mode known; Normal for none.
std::int32_t BlendModeCode(const std::vector<std::string>& names)
{
    static const std::map<std::string, std::int32_t> codes = {
        {ExtGState::BlendMode::normal, 1},      {ExtGState::BlendMode::compatible, 1},
        {ExtGState::BlendMode::multiply, 14},   {ExtGState::BlendMode::screen, 15},
        {ExtGState::BlendMode::overlay, 16},    {ExtGState::BlendMode::darken, 17},
        {ExtGState::BlendMode::lighten, 18},    {ExtGState::BlendMode::colorDodge, 19},
        {ExtGState::BlendMode::colorBurn, 20},  {ExtGState::BlendMode::hardLight, 21},
        {ExtGState::BlendMode::softLight, 22},  {ExtGState::BlendMode::difference, 23},
        {ExtGState::BlendMode::exclusion, 24}};
    for (const std::string& name : names) {
        const auto found = codes.find(name);
        if (found != codes.end())
            return found->second;
    }
    return 1;
}

std::int32_t SmallInt(std::int64_t v)
{
    return v < -0x7FFFFFFF ? -0x7FFFFFFF : v > 0x7FFFFFFF ? 0x7FFFFFFF : std::int32_t(v);
}

} // namespace

void Renderer::ProcessOperator_gs(const Options&, Core&, const ResourcesPtr& resources,
                                  const ADP::Content::Operator& op)
{
    if (m_PathOpen || m_ClipPending)
        return;
    const std::string& name = static_cast<const ADP::Content::Operator_gs&>(op).ExtGStateName;
    if (resources.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    const auto& entries = resources->ExtGState.Entries;
    const auto found = entries.find(name);
    if (found == entries.end() || found->second.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE, name);
    ADP::Memory::SwapablePtr<ExtGState> gs = found->second;
    GraphicsState& state = m_State;
    if (!gs->LW.IsEmpty())
        state.m_LineWidth = gs->LW->GetAsDouble();
    if (!gs->LC.IsEmpty())
        state.m_LineCap = SmallInt(gs->LC->m_Value);
    if (!gs->LJ.IsEmpty())
        state.m_LineJoin = SmallInt(gs->LJ->m_Value);
    if (!gs->ML.IsEmpty())
        state.m_MiterLimit = gs->ML->GetAsDouble();
    if (!gs->D.IsEmpty() && !gs->D->empty()) {
        const auto& item = gs->D->front();
        if (!item.ObjectA.IsEmpty() && !item.ObjectB.IsEmpty()) {
            std::vector<double> dashes;
            for (const auto& number : *item.ObjectA.operator->())
                if (!number.IsEmpty())
                    dashes.push_back(number->GetAsDouble());
            state.m_DashArray = dashes;
            state.m_DashPhase = item.ObjectB->GetAsDouble();
        }
    }
    if (!gs->RI.IsEmpty()) {
        static const char* const intents[] = {"AbsoluteColorimetric", "RelativeColorimetric", "Saturation",
                                              "Perceptual"};
        for (std::int32_t i = 0; i < 4; ++i)
            if (gs->RI->m_Value == intents[i])
                state.m_RenderingIntent = i;
    }
    if (!gs->OP.IsEmpty())
        state.m_StrokeOverprint = state.m_FillOverprint = gs->OP->m_Value;
    if (!gs->op.IsEmpty())
        state.m_FillOverprint = gs->op->m_Value;
    if (!gs->OPM.IsEmpty())
        state.m_OverprintMode = gs->OPM->m_Value == 1 ? 1 : 0;
    if (!gs->Font.IsEmpty() && !gs->Font->empty()) {
        const auto& item = gs->Font->front();
        if (!item.ObjectA.IsEmpty() && !item.ObjectB.IsEmpty()) {
            state.m_FontSize = item.ObjectB->GetAsDouble();
            if (item.ObjectA.GetRef() != state.m_Font.GetRef()) {
                state.m_Font = item.ObjectA;
                OnFontChanged();
            }
        }
    }
    if (!gs->CA.IsEmpty())
        state.m_StrokeAlpha = gs->CA->GetAsDouble();
    if (!gs->ca.IsEmpty())
        state.m_FillAlpha = gs->ca->GetAsDouble();
    if (!gs->AIS.IsEmpty())
        state.m_AlphaIsShape = gs->AIS->m_Value;
    if (!gs->BM.empty())
        state.m_BlendMode = BlendModeCode(gs->BM);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
