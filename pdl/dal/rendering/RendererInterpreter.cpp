// The interpreter loop: option gating, the monitor's paint permission,
// dispatch to the handlers, progress every 100 operators, hidden optional
// content, and the recovery that keeps one failing operator from losing the
// page: outside strict mode it is skipped with a warning that names it and
// its position, and the run goes on; content that runs into garbage ends
// where both peers give up on it (GarbageWatch.h).
#include <algorithm>
#include <string>

#include "CEL/Progress.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/NumberOperators.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/GarbageWatch.h"
#include "pdl/dal/rendering/OptionalContent.h"
#include "pdl/dal/rendering/Renderer.h"
#include "pdl/dal/rendering/Type3Record.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

using ADP::Content::Operator;
using ADP::Content::OperatorType;

namespace {

// Gives the catch block of ProcessOperator the name it puts in its warning. The macro makes one
// case per listed operator class, an Undocumented operator carries its own keyword text, and a
// type covered by neither gives an empty name.
std::string Keyword(const Operator& op)
{
    switch (op.Type) {
#define QVT_KEYWORD_CASE(suffix, keyword, code) \
    case OperatorType::suffix:                   \
        return keyword;
        QVT_CONTENT_OPERATOR_CLASSES(QVT_KEYWORD_CASE)
#undef QVT_KEYWORD_CASE
    case OperatorType::Undocumented:
        return static_cast<const ADP::Content::Operator_Undocumented&>(op).Name;
    default:
        return std::string();
    }
}

// Compares the numeric values of OperatorType, so renumbering that enum changes which operators
// m_RenderPaths turns off. The ranges have a gap: 36 and 40 count as path operators, 37 to 39 do
// not.
bool IsPathOperator(std::int32_t code)
{
    return (code >= 30 && code <= 36) || (code >= 40 && code <= 49) || code == 50 || code == 51;
}

// Errors that end a run whatever the mode: cancellation, exhausted memory,
// and a face, CMap or library the machine lacks (no damage of the file: the
// page cannot be drawn right without it).
bool IsFatal(const CEL::Errors& errors)
{
    // Looks at the whole list and not just at one end of it, so a fatal cause still ends the run
    // when other errors were added around it.
    for (const CEL::Error& error : errors) {
        const std::string code = error.GetCode();
        if (code == CEL::GetErrorCodeString(CEL::aborted) || code == CEL::GetErrorCodeString(CEL::notEnoughMemory) ||
            code == GetErrorCodeString(ERR_NOT_ENOUGH_MEMORY) || code == GetErrorCodeString(ERR_MISSING_RESOURCE))
            return true;
    }
    return false;
}

// Whether `name` is the keyword of an operator the reader types: an
// Undocumented operator of such a name is one whose operands did not fit.
bool IsKnownKeyword(const std::string& name)
{
#define QVT_KNOWN_KEYWORD(suffix, keyword, code) \
    if (name == keyword)                          \
        return true;
    // Expands to one comparison per listed class; the names after it are tested by hand and have
    // no case of their own in Dispatch.
    QVT_CONTENT_OPERATOR_CLASSES(QVT_KNOWN_KEYWORD)
#undef QVT_KNOWN_KEYWORD
    return name == "F" || name == "TD" || name == "Tj" || name == "'" || name == "\"";
}

// The operands a known operator that is shown or that takes numbers only
// needs at least; 0 for any other.
std::size_t OperandsNeeded(const std::string& name)
{
    // The table of number-only operators is asked first and its count wins; the names below are
    // reached only when it has no entry.
    if (const ADP::Content::NumbersClass* numbers = ADP::Content::FindNumbersClass(name.data(), name.size()))
        return numbers->Count;
    if (name == "TD")
        return 2;
    if (name == "Tj" || name == "'" || name == "TJ")
        return 1;
    return name == "\"" ? 3 : 0;
}

} // namespace

// Called once before each operator runs; false tells ProcessOperators to stop. The counts live as
// long as the GarbageWatch object, so the signs may be spread over the whole run and come in
// either order.
bool GarbageWatch::Goes(const Operator& op, long long counter)
{
    if (op.Type == OperatorType::BX) {
        ++m_Compatibility;
    } else if (op.Type == OperatorType::EX) {
        // An EX without its BX leaves the depth at 0; going lower would upset the test for 0
        // below, and unknown keywords would no longer count.
        if (m_Compatibility > 0)
            --m_Compatibility;
    } else if (op.Type == OperatorType::Undocumented && m_Compatibility == 0) {
        const ADP::Content::Operator_Undocumented& unknown = static_cast<const ADP::Content::Operator_Undocumented&>(op);
        // An unknown keyword counts as 1 plus its operands, so one with 3 operands adds 4; the sum
        // is held at kUnknownLimit and cannot overflow. A known keyword never adds to that sum: TD
        // with 1 operand sets m_Lacking because it needs 2, while TD with 2 or more changes
        // nothing. Between BX and EX neither sign is gathered.
        if (!IsKnownKeyword(unknown.Name))
            m_Unknown = static_cast<unsigned>(
                std::min<std::size_t>(kUnknownLimit, m_Unknown + 1 + unknown.Operands.size()));
        else if (unknown.Operands.size() < OperandsNeeded(unknown.Name))
            m_Lacking = true;
    }
    // Both signs are needed. Unknown keywords alone, however many, or a known operator short of
    // operands alone, let the run go on.
    if (!m_Lacking || m_Unknown < kUnknownLimit)
        return true;
    // Reported and not thrown, so what is already drawn stays and the caller simply leaves its
    // loop.
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_PDF_STREAM_CORRUPTED, static_cast<unsigned long long>(counter));
    COS::ReportWarning(warning);
    return false;
}

// Works on the numeric values of OperatorType, like IsPathOperator. With m_RenderText off an
// operator accepted here is not dispatched at all, so whatever state it would set stays unchanged
// too.
bool Renderer::IsTextOperator(const Operator& op)
{
    const std::int32_t code = static_cast<std::int32_t>(op.Type);
    return code == 60 || code == 61 || (code >= 70 && code <= 76) || code == 80 || code == 82 || code == 83 ||
           code == 93 || code == 100 || code == 101;
}

void Renderer::ProcessOperators(const Options& options, Core& core, ResourcesPtr resources,
                                const ADP::Content::Operators& operators, Monitor* monitor,
                                CEL::ProgressMonitor* progress)
{
    // A target 1 pixel wide or high is never drawn into.
    if (!m_Pipes)
        return;
    const long long count = static_cast<long long>(operators.size());
    CEL::ProgressReporter reporter(progress, 0, count);
    long long counter = 0;
    // The depth of hidden content belongs to this one call: it starts at 0, and a section left
    // open at the end of the operators does not reach into another call.
    unsigned hidden = 0;
    GarbageWatch garbage;
    for (const Operator* op : operators) {
        // Thrown outside the try block of ProcessOperator, so a null entry ends the run even when
        // strict mode is off.
        if (!op)
            PDL_THROW(ERR_INCONSISTENCY);
        // The counter is raised only in the call below, so 1 is added here to give both warnings
        // the same position, counted from 1.
        if (!garbage.Goes(*op, counter + 1))
            break;
        ProcessOperator(options, core, resources, *op, monitor, ++counter, hidden);
        if (counter % 100 == 0)
            reporter.SetProgress(counter);
    }
    // Also reached after a stop on garbage, so progress still ends at the full count. With 250
    // operators the steps are 100, 200 and 250.
    reporter.SetProgress(count);
}

void Renderer::ProcessOperator(const Options& options, Core& core, const ResourcesPtr& resources, const Operator& op,
                               Monitor* monitor, long long counter, unsigned& hidden)
{
    const std::int32_t code = static_cast<std::int32_t>(op.Type);
    // Counts the marked-content sections open since the hidden one began. A hidden BDC sets 1, a
    // BMC inside it makes 2, and two EMC bring it back to 0, so drawing resumes with the next
    // operator. Inner sections are counted without asking whether they are visible, since nothing
    // inside a hidden one may show.
    if (hidden) {
        if (op.Type == OperatorType::BMC || op.Type == OperatorType::BDC)
            ++hidden;
        else if (op.Type == OperatorType::EMC)
            --hidden;
        // Hidden content paints nothing, but what it sets of the graphics
        // state (colours, the CTM, the text state and position) holds for
        // the content after it, as other readers draw it: its operators run
        // with painting suppressed. Images, shadings and forms set nothing
        // that lasts and are passed over.
        if (op.Type == OperatorType::BMC || op.Type == OperatorType::BDC || op.Type == OperatorType::EMC ||
            op.Type == OperatorType::Do || op.Type == OperatorType::BI_ID_EI || op.Type == OperatorType::sh)
            return;
    }
    // The option tests are inside the try as well, because looking up an XObject can fail and
    // should then cost only this operator.
    try {
        bool skip = false;
        bool formCall = false;
        if (!options.m_RenderText && IsTextOperator(op))
            skip = true;
        else if (op.Type == OperatorType::BI_ID_EI)
            skip = !options.m_RenderImages;
        else if (op.Type == OperatorType::Do) {
            // Outside strict mode the catch below turns this into a warning and the Do is passed
            // over.
            if (resources.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE);
            const std::string& name = static_cast<const ADP::Content::Operator_Do&>(op).XObjectName;
            const ADP::Dictionary_Resource::XObjectEntry xobject = resources->FindXObject(name);
            if (!options.m_RenderImages && !xobject.Image.IsEmpty())
                skip = true;
            else if (!xobject.Form.IsEmpty()) {
                // Noted even when forms are switched off, but it matters only for a form that is
                // drawn: the monitor is then not asked about the Do itself and is handed on to its
                // handler.
                formCall = true;
                skip = !options.m_RenderForms;
            }
        } else if (!options.m_RenderPaths && IsPathOperator(code))
            skip = true;
        if (!skip && hidden) {
            // No monitor is passed or asked here, as its answer could not make hidden content
            // paint.
            Dispatch(options, core, resources, op, true, nullptr);
        } else if (!skip) {
            // A refusal by the monitor does not skip the operator. It is still dispatched with
            // painting suppressed, so that the state it sets holds for later operators.
            const bool suppressed = monitor && !formCall ? !monitor->BeforeOperatorProcessing(op) : false;
            // Only a hidden section is tracked. A visible BDC leaves the depth at 0, and its EMC
            // later falls to the default case of Dispatch.
            if (op.Type == OperatorType::BDC && IsHiddenMarkedContent(core, resources, op))
                hidden = 1;
            else
                Dispatch(options, core, resources, op, suppressed, monitor);
        }
    } catch (CEL::Errors& errors) {
        if (options.m_Strict || IsFatal(errors))
            throw;
        // A painting operator that failed leaves no half-built path
        // object behind.
        if (op.IsPathPaintingOperator())
            EndPathObject();
        // A record being made now lacks what the failed operator should have added, so it is
        // marked as not usable.
        if (m_Type3Record)
            m_Type3Record->usable = false;
        // Added to the errors already caught, so the warning keeps the original cause beside the
        // keyword and position.
        PDL_ADD_BACK(errors, ERR_PDF_OBJECT_DAMAGED, Keyword(op), static_cast<unsigned long long>(counter));
        COS::ReportWarning(errors);
    }
}

bool Renderer::IsHiddenMarkedContent(Core& core, const ResourcesPtr& resources, const Operator& op)
{
    // The cast relies on the caller having checked that the type is BDC.
    const ADP::Content::Operator_BDC& bdc = static_cast<const ADP::Content::Operator_BDC&>(op);
    // A BDC that names no properties resource counts as visible, whatever its tag.
    if (bdc.Tag != "OC" || bdc.PropertiesName.empty() || resources.IsEmpty())
        return false;
    // Kept between calls and rebuilt only when it does not serve this core, so visibility is never
    // judged with the settings of another document.
    if (!m_OptionalContent || !m_OptionalContent->Serves(core))
        m_OptionalContent.reset(new OptionalContent(core));
    const ADP::Dictionary_Resource::PropertiesEntry found = resources->FindProperties(bdc.PropertiesName);
    // A group is tried before a membership; a name that leads to neither leaves the content
    // visible.
    if (!found.Group.IsEmpty())
        return !m_OptionalContent->IsVisible(found.Group);
    if (!found.Membership.IsEmpty())
        return !m_OptionalContent->IsVisible(found.Membership);
    return false;
}

void Renderer::Dispatch(const Options& options, Core& core, const ResourcesPtr& resources, const Operator& op,
                        bool suppressed, Monitor* monitor)
{
    using namespace ADP::Content;
    // Must come before the switch: an operator that needs a layer is handed over whole, and its
    // handler must not run a second time here.
    if (NeedsPaintLayer(op, resources)) {
        DispatchInPaintLayer(options, core, resources, op, suppressed, monitor);
        return;
    }
    switch (op.Type) {
    case OperatorType::q:
        ProcessOperator_q();
        break;
    case OperatorType::Q:
        ProcessOperator_Q();
        break;
    case OperatorType::cm:
        ProcessOperator_cm(op);
        break;
    case OperatorType::w:
    case OperatorType::J:
    case OperatorType::j:
    case OperatorType::M:
    case OperatorType::d:
    case OperatorType::ri:
    case OperatorType::i:
        ProcessOperator_LineState(op);
        break;
    case OperatorType::gs:
        ProcessOperator_gs(options, core, resources, op);
        break;
    case OperatorType::m:
        ProcessOperator_m(op);
        break;
    case OperatorType::l:
        ProcessOperator_l(op);
        break;
    case OperatorType::c:
    case OperatorType::v:
    case OperatorType::y:
        ProcessOperator_c(op);
        break;
    case OperatorType::h:
        ProcessOperator_h();
        break;
    case OperatorType::re:
        ProcessOperator_re(op);
        break;
    // The four flags passed to ProcessOperator_Paint are, in order, close the path, stroke, fill,
    // and use the non-zero rule. So S is stroke alone, s closes first, and b_star closes, fills by
    // even-odd and strokes.
    case OperatorType::S:
        ProcessOperator_Paint(options, core, resources, false, true, false, true, suppressed);
        break;
    case OperatorType::s:
        ProcessOperator_Paint(options, core, resources, true, true, false, true, suppressed);
        break;
    case OperatorType::f:
        ProcessOperator_Paint(options, core, resources, true, false, true, true, suppressed);
        break;
    case OperatorType::f_star:
        ProcessOperator_Paint(options, core, resources, true, false, true, false, suppressed);
        break;
    case OperatorType::B:
        ProcessOperator_Paint(options, core, resources, false, true, true, true, suppressed);
        break;
    case OperatorType::B_star:
        ProcessOperator_Paint(options, core, resources, false, true, true, false, suppressed);
        break;
    case OperatorType::b:
        ProcessOperator_Paint(options, core, resources, true, true, true, true, suppressed);
        break;
    case OperatorType::b_star:
        ProcessOperator_Paint(options, core, resources, true, true, true, false, suppressed);
        break;
    case OperatorType::n:
        ProcessOperator_n(options, suppressed);
        break;
    // The flag here means even-odd, the opposite sense of the last rule flag given to
    // ProcessOperator_Paint.
    case OperatorType::W:
        ProcessOperator_W(false);
        break;
    case OperatorType::W_star:
        ProcessOperator_W(true);
        break;
    case OperatorType::BT:
        ProcessOperator_BT();
        break;
    case OperatorType::ET:
        ProcessOperator_ET(options);
        break;
    case OperatorType::Tc:
    case OperatorType::Tw:
    case OperatorType::Tz:
    case OperatorType::TL:
    case OperatorType::Tr:
    case OperatorType::Ts:
        ProcessOperator_TextState(op);
        break;
    case OperatorType::Tf:
        ProcessOperator_Tf(resources, op, core, options.m_StandardFontFallback);
        break;
    case OperatorType::Td:
    case OperatorType::Tm:
    case OperatorType::T_star:
        ProcessOperator_TextPosition(op);
        break;
    case OperatorType::TJ:
        ProcessOperator_TJ(options, core, resources, op, suppressed);
        break;
    case OperatorType::CS:
        // While either flag is set the operator is dropped without a warning and the current
        // colour stays. The same test guards cs and the colour setters below, so a colour operator
        // added to this switch needs it too.
        if (!m_ClipPending && !m_ColorOpsIgnored)
            ProcessOperator_CS(core, resources, static_cast<const Operator_CS&>(op).ColorSpaceName, true);
        break;
    case OperatorType::cs:
        if (!m_ClipPending && !m_ColorOpsIgnored)
            ProcessOperator_CS(core, resources, static_cast<const Operator_cs&>(op).ColorSpaceName, false);
        break;
    case OperatorType::SC:
    case OperatorType::sc:
    case OperatorType::SCN:
    case OperatorType::scn:
    case OperatorType::G:
    case OperatorType::g:
    case OperatorType::RG:
    case OperatorType::rg:
    case OperatorType::K:
    case OperatorType::k:
        if (!m_ClipPending && !m_ColorOpsIgnored)
            ProcessOperator_DeviceColor(core, resources, op);
        break;
    case OperatorType::sh:
        ProcessOperator_sh(options, core, resources, op, suppressed);
        break;
    case OperatorType::BI_ID_EI:
        ProcessOperator_BI_ID_EI(options, core, resources, op, suppressed);
        break;
    case OperatorType::Do:
        // The only handler in this switch that receives the monitor.
        ProcessOperator_Do(options, core, resources, op, suppressed, monitor);
        break;
    case OperatorType::BX:
        // Stops at 65535 instead of wrapping to a small depth. This depth belongs to the renderer
        // and is separate from the one GarbageWatch keeps for a single run.
        if (m_CompatDepth < 0xFFFF)
            ++m_CompatDepth;
        break;
    case OperatorType::EX:
        // A stray EX leaves the depth at 0.
        if (m_CompatDepth > 0)
            --m_CompatDepth;
        break;
    default:
        // The null operator, unknown keywords, d0, d1 and the marked-content
        // operators draw nothing.
        break;
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
