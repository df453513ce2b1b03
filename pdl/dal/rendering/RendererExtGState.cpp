// Graphics state parameter dictionaries (gs), applied in this order: the line
// state, the rendering intent, overprint, the font, black generation,
// undercolour removal, the blend mode, the constant alphas, alpha-is-shape
// and the soft mask. An invalid entry fails the operator with the entries
// before it applied. Transfer functions, halftones, flatness, smoothness,
// stroke adjustment and text knockout are not read. A gs inside a path
// object applies as outside it, as other readers do.
#include <algorithm>
#include <iterator>
#include <map>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Copies the entries present in a named graphics state dictionary into the renderer's current
// state. ProcessOperator_gs looks the dictionary up in the resources, then tests each entry in
// turn; an absent one leaves its setting alone. LineStyle and BlendModeCode turn file values into
// the state's codes. A changed font or colour function also triggers the follow-up work that
// depends on it. The soft mask comes last because loading it runs other content, and
// PathObjectScope holds the unfinished path across that run.
typedef ADP::Dictionary_GraphicsStateParameter ExtGState;

// A line cap or join: 0 to 2.
std::int32_t LineStyle(std::int64_t v)
{
    // Tested at 64 bits, before the narrowing below: 4294967296 would otherwise be cut to 0 and
    // pass as a valid style.
    if (v < 0 || v > 2)
        PDL_THROW(ERR_PDF_SYNTAX, static_cast<long long>(v));
    return std::int32_t(v);
}

} // namespace

// Takes the first name in the list that the table knows, so a file can put fallbacks after a newer
// mode: an unknown name followed by Multiply gives 14. An empty list, or one with no known name,
// gives 1, the code of Normal; unlike other bad entries, an unknown name does not throw.
std::int32_t Renderer::BlendModeCode(const std::vector<std::string>& names)
{
    static const std::map<std::string, std::int32_t> codes = {
        {ExtGState::BlendMode::normal, 1},      {ExtGState::BlendMode::compatible, 1},
        {ExtGState::BlendMode::multiply, 14},   {ExtGState::BlendMode::screen, 15},
        {ExtGState::BlendMode::overlay, 16},    {ExtGState::BlendMode::darken, 17},
        {ExtGState::BlendMode::lighten, 18},    {ExtGState::BlendMode::colorDodge, 19},
        {ExtGState::BlendMode::colorBurn, 20},  {ExtGState::BlendMode::hardLight, 21},
        {ExtGState::BlendMode::softLight, 22},  {ExtGState::BlendMode::difference, 23},
        {ExtGState::BlendMode::exclusion, 24},  {ExtGState::BlendMode::hue, 25},
        {ExtGState::BlendMode::saturation, 26}, {ExtGState::BlendMode::color, 27},
        {ExtGState::BlendMode::luminocity, 28}};
    for (const std::string& name : names) {
        const auto found = codes.find(name);
        if (found != codes.end())
            return found->second;
    }
    return 1;
}

// Copies the path under construction, its pending clip and its two reference points on entry and
// writes them back on exit, also when an exception leaves the scope. The constructor only copies:
// the renderer's own members keep their values until the content run inside the scope changes
// them.
class Renderer::PathObjectScope {
public:
    explicit PathObjectScope(Renderer& renderer)
        : m_Renderer(renderer), m_Path(renderer.m_Path), m_PathOpen(renderer.m_PathOpen),
          m_ClipPending(renderer.m_ClipPending), m_ClipEvenOdd(renderer.m_PendingClipEvenOdd),
          m_SubpathStart{renderer.m_SubpathStart[0], renderer.m_SubpathStart[1]},
          m_CurrentPoint{renderer.m_CurrentPoint[0], renderer.m_CurrentPoint[1]}
    {
    }
    ~PathObjectScope()
    {
        Renderer& r = m_Renderer;
        r.m_Path = m_Path;
        r.m_PathOpen = m_PathOpen;
        r.m_ClipPending = m_ClipPending;
        r.m_PendingClipEvenOdd = m_ClipEvenOdd;
        for (int i = 0; i < 2; ++i) {
            r.m_SubpathStart[i] = m_SubpathStart[i];
            r.m_CurrentPoint[i] = m_CurrentPoint[i];
        }
    }
    PathObjectScope(const PathObjectScope&) = delete;
    PathObjectScope& operator=(const PathObjectScope&) = delete;

private:
    Renderer& m_Renderer;
    PathStorage m_Path;
    bool m_PathOpen;
    bool m_ClipPending;
    std::int32_t m_ClipEvenOdd;
    double m_SubpathStart[2];
    double m_CurrentPoint[2];
};

void Renderer::ProcessOperator_gs(const Options& options, Core& core, const ResourcesPtr& resources,
                                  const ADP::Content::Operator& op)
{
    // The cast is unchecked, so the caller must pass only gs operators here.
    const std::string& name = static_cast<const ADP::Content::Operator_gs&>(op).ExtGStateName;
    if (resources.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    ADP::Memory::SwapablePtr<ExtGState> gs = resources->FindExtGState(name);
    if (gs.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE, name);
    GraphicsState& state = m_State;
    if (!gs->LW.IsEmpty())
        state.m_LineWidth = gs->LW->GetAsDouble();
    if (!gs->LC.IsEmpty())
        state.m_LineCap = LineStyle(gs->LC->m_Value);
    if (!gs->LJ.IsEmpty())
        state.m_LineJoin = LineStyle(gs->LJ->m_Value);
    if (!gs->ML.IsEmpty())
        state.m_MiterLimit = gs->ML->GetAsDouble();
    if (!gs->D.IsEmpty()) {
        // Only the first pair of the list is used. Both halves, the array and the phase, must be
        // present before either is read.
        if (gs->D->empty() || gs->D->front().ObjectA.IsEmpty() || gs->D->front().ObjectB.IsEmpty())
            PDL_THROW(ERR_PDF_SYNTAX);
        const auto& item = gs->D->front();
        // Built aside and then assigned, so the new pattern replaces the old one instead of
        // extending it. Null elements are skipped: [3 null 2] gives 3, 2.
        std::vector<double> dashes;
        for (const auto& number : *item.ObjectA.operator->())
            if (!number.IsEmpty())
                dashes.push_back(number->GetAsDouble());
        state.m_DashArray = dashes;
        state.m_DashPhase = item.ObjectB->GetAsDouble();
    }
    if (!gs->RI.IsEmpty()) {
        // The position in this table is the code stored in the state (Perceptual is 3), so the
        // order must not change.
        static const char* const intents[] = {"AbsoluteColorimetric", "RelativeColorimetric", "Saturation",
                                              "Perceptual"};
        const auto intent = std::find(std::begin(intents), std::end(intents), gs->RI->m_Value);
        if (intent == std::end(intents))
            PDL_THROW(ERR_PDF_SYNTAX, gs->RI->m_Value);
        state.m_RenderingIntent = std::int32_t(intent - std::begin(intents));
    }
    // OP sets both flags and op then overrides the fill's, so this order matters: OP true with op
    // false leaves stroking on and filling off.
    if (!gs->OP.IsEmpty())
        state.m_StrokeOverprint = state.m_FillOverprint = gs->OP->m_Value;
    if (!gs->op.IsEmpty())
        state.m_FillOverprint = gs->op->m_Value;
    if (!gs->OPM.IsEmpty()) {
        // Checked before the cast to 8 bits, which would turn 256 into 0.
        if (gs->OPM->m_Value != 0 && gs->OPM->m_Value != 1)
            PDL_THROW(ERR_PDF_SYNTAX, static_cast<long long>(gs->OPM->m_Value));
        state.m_OverprintMode = std::uint8_t(gs->OPM->m_Value);
    }
    if (!gs->Font.IsEmpty()) {
        if (gs->Font->empty() || gs->Font->front().ObjectA.IsEmpty() || gs->Font->front().ObjectB.IsEmpty())
            PDL_THROW(ERR_PDF_SYNTAX);
        const auto& item = gs->Font->front();
        // The size is taken even when the font is the same; only a different font object calls
        // OnFontChanged.
        state.m_FontSize = item.ObjectB->GetAsDouble();
        if (item.ObjectA.GetRef() != state.m_Font.GetRef()) {
            state.m_Font = item.ObjectA;
            OnFontChanged();
        }
    }
    // Black generation, then undercolour removal: a function (the second
    // form first), or the name Default for the device's own.
    auto colorFunction = [&](const ADP::Memory::SwapablePtr<ADP::Function>& second,
                             const ADP::Memory::SwapablePtr<ADP::Name>& secondName,
                             const ADP::Memory::SwapablePtr<ADP::Function>& first,
                             ADP::Memory::SwapablePtr<ADP::Function>& function, bool& isDefault) {
        // A Default name wins even when the first form supplies a function, since the branch below
        // needs the name to be absent. With neither a function nor a name, nothing changes.
        const ADP::Memory::SwapablePtr<ADP::Function>& given = !second.IsEmpty() ? second : first;
        if (!given.IsEmpty() && secondName.IsEmpty()) {
            // Compared before the assignment, while the old function is still there. Setting the
            // same function object again keeps the cached colours.
            if (given.GetRef() != function.GetRef())
                m_ColorCache.clear();
            function = given;
            isDefault = false;
        } else if (!secondName.IsEmpty()) {
            if (secondName->m_Value != "Default")
                PDL_THROW(ERR_PDF_SYNTAX, secondName->m_Value);
            // With no function set before, there is none to drop and the cache stays.
            if (!function.IsEmpty())
                m_ColorCache.clear();
            function = ADP::Memory::SwapablePtr<ADP::Function>();
            isDefault = true;
        }
    };
    colorFunction(gs->BG2, gs->BG2Name, gs->BG, state.m_BlackGeneration, state.m_BlackGenerationDefault);
    colorFunction(gs->UCR2, gs->UCR2Name, gs->UCR, state.m_UndercolorRemoval, state.m_UndercolorRemovalDefault);
    // An empty list keeps the mode in force, whereas a list of unknown names resets it to 1.
    if (!gs->BM.empty())
        state.m_BlendMode = BlendModeCode(gs->BM);
    // Unlike OP, CA does not carry over to filling: each alpha changes only through its own entry.
    if (!gs->CA.IsEmpty())
        state.m_StrokeAlpha = gs->CA->GetAsDouble();
    if (!gs->ca.IsEmpty())
        state.m_FillAlpha = gs->ca->GetAsDouble();
    if (!gs->AIS.IsEmpty())
        state.m_AlphaIsShape = gs->AIS->m_Value;
    // Without an SMask entry the soft mask in force stays.
    if (!gs->SMaskName.IsEmpty()) {
        if (gs->SMaskName->m_Value != "None")
            PDL_THROW(ERR_PDF_SYNTAX, gs->SMaskName->m_Value);
        ClearSoftMask();
    } else if (!gs->SMask.IsEmpty()) {
        // Stored first, because LoadSoftMask is not passed the mask as an argument.
        state.m_SoftMask = gs->SMask;
        // The mask's group runs as content of its own: a path object under
        // way is kept aside meanwhile.
        if (m_PathOpen || m_ClipPending) {
            // The copy of the path is made only in this branch, so a gs outside a path object does
            // not pay for it.
            const PathObjectScope keep(*this);
            LoadSoftMask(options, core, resources);
        } else {
            LoadSoftMask(options, core, resources);
        }
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
