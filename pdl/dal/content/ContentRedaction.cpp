// Redaction: the characters of text whose boxes overlap a rectangle leave
// the content; the characters that stay keep their places, and the places
// of removed painted characters are covered by boxes in their colour, drawn
// last. Only text set upright or by quarter turns is reached, since a glyph
// box is carried into user space as a box only then. Other text, and text
// of form XObjects that the content draws, under the rectangle fails the
// call before anything changes. The whole call is one group of edits: a
// failure leaves the content as it was.
#include "pdl/dal/content/ContentEditor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/content/ContentIndex.h"
#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/dal/content/VectorToken.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;
typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormHandle;

// Form XObjects nested deeper than this are not looked into.
const int kMaxFormDepth = 8;

struct PaintBox {
    PDL::RectAltUS Box;
    std::vector<double> Color;
};

// The smallest user-space box that holds the corners of `box` mapped by
// the six numbers.
template <class M, class R>
PDL::RectAltUS ToUser(const M& m, const R& box)
{
    const double xs[2] = {box.x1, box.x2};
    const double ys[2] = {box.y1, box.y2};
    PDL::RectAltUS out;
    bool first = true;
    for (double x : xs) {
        for (double y : ys) {
            const double ux = m.a * x + m.c * y + m.e;
            const double uy = m.b * x + m.d * y + m.f;
            if (first) {
                out.x1 = out.x2 = ux;
                out.y1 = out.y2 = uy;
                first = false;
            } else {
                out.x1 = std::min(out.x1, ux);
                out.x2 = std::max(out.x2, ux);
                out.y1 = std::min(out.y1, uy);
                out.y2 = std::max(out.y2, uy);
            }
        }
    }
    return out;
}

// A box that is not empty and overlaps the rectangle with a positive area;
// a NaN never hits.
bool Hits(const PDL::RectAltUS& b, const PDL::RectAltUS& r)
{
    return b.x1 < b.x2 && b.y1 < b.y2 && b.x1 < r.x2 && b.x2 > r.x1 && b.y1 < r.y2 && b.y2 > r.y1;
}

// A character's box hits when it overlaps the rectangle with a positive
// area, or when, of no width or no height (a glyph without advance), it lies
// within the rectangle along that side; touching edges never count, a NaN
// never hits.
bool CharHits(const PDL::RectAltUS& b, const PDL::RectAltUS& r)
{
    const auto along = [](double low, double high, double from, double to) {
        return low < high ? low < to && high > from : low == high && from < low && low < to;
    };
    return along(b.x1, b.x2, r.x1, r.x2) && along(b.y1, b.y2, r.y1, r.y2);
}

// Records a removed character's box: it widens the box of the run it
// continues, else starts a new entry.
void Record(std::vector<PaintBox>& paints, const PDL::RectAltUS& box, const std::vector<double>* color,
            bool continues)
{
    if (!color)
        return;
    if (continues && !paints.empty()) {
        PDL::RectAltUS& last = paints.back().Box;
        last.x1 = std::min(last.x1, box.x1);
        last.y1 = std::min(last.y1, box.y1);
        last.x2 = std::max(last.x2, box.x2);
        last.y2 = std::max(last.y2, box.y2);
    } else {
        paints.push_back(PaintBox{box, *color});
    }
}

// The forms that a content draws whose content, or that of a form they
// draw, shows text, with the user-space box of each drawing; `seen` keeps
// each form looked into once.
class FormText {
public:
    explicit FormText(const Core::Ptr& core) : m_Core(core) {}

    // Drawings of text-holding forms by the content that overlap `rect`.
    std::size_t Count(const Content::Ptr& content, const PDL::RectAltUS& rect)
    {
        std::size_t count = 0;
        const Content::ResourcesHandle resources = content->GetResources();
        const auto counts = [&](const Operator* op) {
            if (!op || op->Type != OperatorType::Do)
                return;
            const FormHandle form = FormOf(resources, static_cast<const ADP::Content::Operator_Do&>(*op));
            if (form.IsEmpty() || !HasText(form, 0))
                return;
            const auto* drawing = dynamic_cast<const ADP::Content::DrawingOperator*>(op);
            if (!drawing)
                return;
            DecomposedMatrixC2US ctm = drawing->CTM;
            ctm.Compose();
            const ADP::Memory::AutoLockPtr pin(form);
            const std::array<double, 6>& m = form->Matrix;
            const std::array<double, 4>& b = form->BBox;
            const PDL::RectAltUS inForm = ToUser(PDL::MatrixC2C(m[0], m[1], m[2], m[3], m[4], m[5]),
                                                 PDL::RectAltUS(b[0], b[1], b[2], b[3]));
            const PDL::RectAltUS box = ToUser(ctm, inForm);
            // An empty or unreadable box counts: the form may draw anywhere.
            if (!(box.x1 < box.x2 && box.y1 < box.y2) || Hits(box, rect))
                ++count;
        };
        // In a read scope the index's types find the Do operators without a
        // look at every operator.
        const boost::shared_ptr<ContentIndex>& index = content->IndexSlot();
        if (content->IsReadScopeOpen() && index && index->Fits(*content) &&
            index->Nodes.size() == content->OperatorList.size()) {
            for (std::size_t k = 0; k < index->Types.size(); ++k)
                if (index->Types[k] == static_cast<std::int32_t>(OperatorType::Do))
                    counts(*index->Nodes[k]);
        } else {
            for (const Operator* op : content->OperatorList)
                counts(op);
        }
        return count;
    }

private:
    static FormHandle FormOf(const Content::ResourcesHandle& resources, const ADP::Content::Operator_Do& op)
    {
        if (resources.IsEmpty())
            return FormHandle();
        const ADP::Memory::AutoLockPtr pin(resources);
        const auto& forms = resources->XObject().EntriesC;
        const auto found = forms.find(op.XObjectName);
        return found == forms.end() ? FormHandle() : found->second;
    }

    bool HasText(const FormHandle& form, int depth)
    {
        const auto known = m_HasText.find(form.GetRef());
        if (known != m_HasText.end())
            return known->second;
        // Marked first, so that a form drawing itself ends here.
        m_HasText[form.GetRef()] = false;
        if (depth > kMaxFormDepth)
            return false;
        bool text = false;
        try {
            const Content::Ptr content = m_Core->GetContent(form);
            const Content::ResourcesHandle resources = content->GetResources();
            for (Operator* op : content->OperatorList) {
                if (!op)
                    continue;
                if (op->Type == OperatorType::TJ) {
                    text = true;
                    break;
                }
                if (op->Type == OperatorType::Do) {
                    const FormHandle inner = FormOf(resources, static_cast<const ADP::Content::Operator_Do&>(*op));
                    if (!inner.IsEmpty() && HasText(inner, depth + 1)) {
                        text = true;
                        break;
                    }
                }
            }
        } catch (const CEL::Errors&) {
            // A form that cannot be read may hold text.
            text = true;
        }
        m_HasText[form.GetRef()] = text;
        return text;
    }

    Core::Ptr m_Core;
    std::map<const void*, bool> m_HasText;
};


// The characters of one text object to remove: for a TJ the first position
// of each run and its length, for a block each character's line and index
// as the removals before it leave them, with the lines as they were.
struct Plan {
    TextToken::Ptr Text;
    TextBlock::Ptr Block;
    std::vector<std::pair<std::size_t, std::size_t> > Runs;
    std::vector<std::pair<std::size_t, std::size_t> > Chars;
    TextBlock::OldLines Snapshot;
};

// The character boxes of the TJs read so far in one read scope, by list
// element: a line is walked once for all its tokens.
typedef std::unordered_map<const void*, TextToken::CharBoxes> LineBoxes;

const TextToken::CharBoxes& BoxesOf(const TextToken& text, LineBoxes& known)
{
    const void* const anchor = &*text.GetAnchor();
    const auto found = known.find(anchor);
    if (found != known.end())
        return found->second;
    try {
        for (auto& tj : text.GetLineCharBoxes())
            known[&*tj.first].swap(tj.second);
    } catch (const CEL::Errors&) {
        // A line the walk cannot finish: the token alone, as far as it.
        TextToken::CharBoxes& boxes = known[anchor];
        boxes.clear();
        for (const TextObject::OldChar& c : text.GetChars())
            boxes.push_back(c.box);
        return boxes;
    }
    const auto made = known.find(anchor);
    if (made == known.end())
        PDL_THROW(ERR_INCONSISTENCY);
    return made->second;
}

// False only when no glyph box of a line of span `span` can overlap the
// rectangle under the placement `m`.
bool SpanMayMeet(const TextToken::LineSpan& span, const PDL::MatrixOC2US& m, const PDL::RectAltUS& rect)
{
    if (!span.Known)
        return true;
    // The span mapped as ToUser maps a box's corners: an upright or
    // half-turned placement keeps the object's y along the page's y, a
    // quarter-turned one carries it along the page's x.
    double low = 0, high = 0, from = 0, to = 0;
    if (m.b == 0 && m.c == 0) {
        low = m.d * span.YLo + m.f;
        high = m.d * span.YHi + m.f;
        from = rect.y1;
        to = rect.y2;
    } else if (m.a == 0 && m.d == 0) {
        low = m.c * span.YLo + m.e;
        high = m.c * span.YHi + m.e;
        from = rect.x1;
        to = rect.x2;
    } else {
        return true;
    }
    if (low > high)
        std::swap(low, high);
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(from) || !std::isfinite(to))
        return true;
    // A margin far above any rounding, so that a glyph on the edge is
    // measured as before.
    const double margin = 1e-6 * (1 + std::fabs(low) + std::fabs(high) + std::fabs(from) + std::fabs(to));
    return high > from - margin && low < to + margin;
}

// The span of the text line last met, for the tokens of that line that
// follow in order: a line is read once for all its TJs.
class LineSpans {
public:
    // The span of the token's line and the token's place among its TJs
    // (`at`; the count of TJs when it is not among them).
    const TextToken::LineSpan& Of(const TextToken& text, std::size_t& at)
    {
        const Token::OpIt& anchor = text.GetAnchor();
        if (!(m_Next < m_Span.TJs.size() && m_Span.TJs[m_Next] == anchor)) {
            m_Span = text.GetLineSpan();
            m_Next = 0;
            while (m_Next < m_Span.TJs.size() && m_Span.TJs[m_Next] != anchor)
                ++m_Next;
        }
        at = m_Next;
        if (m_Next < m_Span.TJs.size())
            ++m_Next;
        return m_Span;
    }
    // The TJ of the line expected next is the one at `next`.
    void PassTo(std::size_t next) { m_Next = next; }

private:
    TextToken::LineSpan m_Span;
    std::size_t m_Next = 0;
};

// A line whose glyphs cannot reach the rectangle is passed over without
// measuring them.
class LineFilter {
public:
    // False only when no glyph box of the token's line can overlap the
    // rectangle under the token's placement `m`.
    bool MayMeet(const TextToken& text, const PDL::MatrixOC2US& m, const PDL::RectAltUS& rect)
    {
        std::size_t at = 0;
        const TextToken::LineSpan& span = m_Spans.Of(text, at);
        return at == span.TJs.size() || SpanMayMeet(span, m, rect);
    }

private:
    LineSpans m_Spans;
};

// A text object that redaction can take apart (upright or turned by quarter
// turns, in a font the page has), with its placement.
struct Reach {
    bool Apart = false;
    PDL::MatrixOC2US Matrix;
};

// Text turned other than by quarter turns, and text whose font the page
// lacks (measured with a stand-in, so its glyphs are not known), is never
// taken apart. The text objects of a line mostly share their placement and
// the Tf in effect: what was worked out for the one before is taken again
// when its inputs are the same. Use one for one read scope.
class Reaches {
public:
    Reach Of(const TextObject& object)
    {
        Reach reach;
        // TextObject::GetTransMtxF: the placement cache composed.
        const DecomposedMatrixUTS2US& cache = object.GetTMCTMCacheRef();
        if (!m_Placed || !SameDecomposedBits(cache, m_Cache)) {
            DecomposedMatrixUTS2US composed = cache;
            composed.Compose();
            m_Cache = cache;
            m_Matrix = PDL::MatrixOC2US(composed.a, composed.b, composed.c, composed.d, composed.e, composed.f);
            m_Placed = true;
        }
        reach.Matrix = m_Matrix;
        const Token::OpIt font = object.GetParamChangingOp(object.GetAnchor(), Token::GSParameter::Font);
        if (!m_FontKnown || font != m_Font) {
            m_Missing = object.IsFontMissing();
            m_Font = font;
            m_FontKnown = true;
        }
        const PDL::MatrixOC2US& m = reach.Matrix;
        reach.Apart = !m_Missing && ((m.a == 0 && m.d == 0) || (m.b == 0 && m.c == 0));
        return reach;
    }

private:
    bool m_Placed = false;
    DecomposedMatrixUTS2US m_Cache;
    PDL::MatrixOC2US m_Matrix;
    bool m_FontKnown = false;
    Token::OpIt m_Font;
    bool m_Missing = false;
};

// Passes over the TJs that follow a text token on its line when the token
// can be taken apart and its line cannot reach the rectangle. The TJs right
// after it, with no other operator between, share its text state, CTM and
// line matrix, so the redaction would neither count nor touch them; a TJ
// whose placement was worked out before is measured as it stands.
class FarLines : public ContentEditor::Passing {
public:
    FarLines(const PDL::RectAltUS& rect, const Token::OpIt& end) : m_Rect(rect), m_End(end) {}

    // What was found of each token made, in the order made: its reach, and
    // whether it lies on a line found far from the rectangle.
    std::vector<Reach> Reached;
    std::vector<bool> Far;

    std::size_t After(const ContentEditor::TokenPtr& token) override
    {
        Reached.push_back(Reach());
        Far.push_back(false);
        if (token->GetType() != Token::Type::TextToken)
            return 0;
        const TextToken& text = static_cast<const TextToken&>(*token);
        const Token::OpIt& anchor = text.GetAnchor();
        const auto& shown = static_cast<const ADP::Content::Operator_TJ&>(**anchor);
        // A placement worked out before may have been carried along by an
        // edit, so it need not be the one the TJs after it would get.
        const bool fresh = !shown.TMCTMValid;
        const Reach reach = Reached.back() = m_Reaches.Of(text);
        if (!reach.Apart)
            return 0;
        std::size_t k = 0;
        const TextToken::LineSpan& span = m_Spans.Of(text, k);
        if (k == span.TJs.size() || !span.Known || SpanMayMeet(span, reach.Matrix, m_Rect))
            return 0;
        Far.back() = true;
        if (!fresh)
            return 0;
        std::size_t passed = 0;
        Token::OpIt p = anchor;
        for (++k; k < span.TJs.size(); ++k) {
            ++p;
            if (p == m_End || p != span.TJs[k] || !*p || (*p)->Type != OperatorType::TJ)
                break;
            const auto& next = static_cast<const ADP::Content::Operator_TJ&>(**p);
            if (next.TMCTMValid || !SameDecomposedBits(next.CTM, shown.CTM))
                break;
            ++passed;
        }
        m_Spans.PassTo(k);
        return passed;
    }

private:
    const PDL::RectAltUS m_Rect;
    const Token::OpIt m_End;
    Reaches m_Reaches;
    LineSpans m_Spans;
};

// The colour that covers a text object's removed characters (its fill
// colour when it is filled, else its stroke colour when stroked, else
// none), worked out once for each set of operators that decide it: the TJs
// of a line mostly share them. Use one for one read scope.
class Colours {
public:
    const std::vector<double>* Of(const TextObject& object)
    {
        typedef Token::GSParameter P;
        const Token::OpIt& at = object.GetAnchor();
        const std::array<Token::OpIt, 7> key = {
            object.GetParamChangingOp(at, P::TextRenderingMode), object.GetParamChangingOp(at, P::FillColorSpace),
            object.GetParamChangingOp(at, P::FillColor),         object.GetParamChangingOp(at, P::StrokeColorSpace),
            object.GetParamChangingOp(at, P::StrokeColor),       object.GetParamChangingOp(at, P::UndercolorRemoval),
            object.GetParamChangingOp(at, P::BlackGeneration)};
        if (!m_Known || key != m_Key) {
            m_Known = false;
            m_Painted = false;
            if (object.GetFillMode() != FillMode::None) {
                m_Colour = object.GetFillColor(ColorSpace::SRGB);
                m_Painted = true;
            } else if (object.GetStrokeMode()) {
                m_Colour = object.GetStrokeColor(ColorSpace::SRGB);
                m_Painted = true;
            }
            m_Key = key;
            m_Known = true;
        }
        return m_Painted ? &m_Colour : nullptr;
    }

private:
    bool m_Known = false;
    std::array<Token::OpIt, 7> m_Key;
    bool m_Painted = false;
    std::vector<double> m_Colour;
};

// Finds what of the text object lies under the rectangle and records the
// boxes to paint; false when nothing does. Only reads.
bool PlanToken(const Token::Ptr& token, const Reach& reach, const PDL::RectAltUS& rect,
               std::vector<PaintBox>& paints, Plan& plan, LineBoxes& lines, LineFilter& filter, Colours& colours)
{
    if (!reach.Apart)
        return false;
    const Token::Type type = token->GetType();
    if (type == Token::Type::TextToken)
        plan.Text = boost::dynamic_pointer_cast<TextToken>(token);
    else
        plan.Block = boost::dynamic_pointer_cast<TextBlock>(token);
    if (!plan.Text && !plan.Block)
        PDL_THROW(ERR_INCONSISTENCY);
    if (plan.Text && !filter.MayMeet(*plan.Text, reach.Matrix, rect)) {
        plan.Text.reset();
        return false;
    }
    const TextObject& object = *boost::static_pointer_cast<TextObject>(token);
    const PDL::MatrixOC2US& m = reach.Matrix;

    // The colour is looked up at the first hit only: most text is not under
    // the box.
    bool known = false;
    const std::vector<double>* paintColor = nullptr;
    const auto paint = [&]() {
        if (!known) {
            known = true;
            paintColor = colours.Of(object);
        }
        return paintColor;
    };

    if (plan.Text) {
        const TextToken::CharBoxes& chars = BoxesOf(*plan.Text, lines);
        for (std::size_t i = 0; i < chars.size();) {
            const PDL::RectAltUS box = ToUser(m, chars[i]);
            if (!CharHits(box, rect)) {
                ++i;
                continue;
            }
            std::size_t end = i;
            for (bool continues = false; end < chars.size(); ++end, continues = true) {
                const PDL::RectAltUS hit = ToUser(m, chars[end]);
                if (!CharHits(hit, rect))
                    break;
                Record(paints, hit, paint(), continues);
            }
            plan.Runs.push_back(std::make_pair(i, end - i));
            i = end;
        }
        return !plan.Runs.empty();
    }
    plan.Snapshot = plan.Block->GetLines();
    for (std::size_t line = 0; line < plan.Snapshot.size(); ++line) {
        TextObject::OldChars& chars = plan.Snapshot[line].chars;
        bool continues = false;
        for (std::size_t i = 0; i < chars.size();) {
            const PDL::RectAltUS box = ToUser(m, chars[i].box);
            if (!CharHits(box, rect)) {
                ++i;
                continues = false;
                continue;
            }
            plan.Chars.push_back(std::make_pair(line, i));
            chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(i));
            Record(paints, box, paint(), continues);
            continues = true;
        }
    }
    return !plan.Chars.empty();
}

// The text state the removal from each TJ of the plans reads, read in one
// scope before the first of their edits: removing characters edits TJs
// alone, which leaves every TJ's state as it was, and the planning's index
// of the list serves as it stands. None for a block.
std::vector<std::unique_ptr<TextWalk> > RemovalStates(Content& content, const std::vector<Plan>& plans)
{
    std::vector<std::unique_ptr<TextWalk> > states(plans.size());
    const Content::ReadScope reading(content);
    for (std::size_t k = 0; k < plans.size(); ++k)
        if (plans[k].Text)
            states[k].reset(new TextWalk(plans[k].Text->GetRemovalState()));
    return states;
}

// Removes what the plan found; outside a read scope, since it edits. A TJ's
// removal takes its state from RemovalStates.
void Apply(const Plan& plan, const TextWalk* state)
{
    if (plan.Text) {
        if (!state)
            PDL_THROW(ERR_INCONSISTENCY);
        // Each run of hit characters leaves its advance behind, so that the
        // characters after it, in this TJ and in the later TJs of the line,
        // keep their places.
        std::size_t gone = 0;
        for (const auto& run : plan.Runs) {
            plan.Text->RemoveCharsInPlace(run.first - gone, run.second, *state);
            gone += run.second;
        }
        return;
    }
    TextBlock& block = *plan.Block;
    for (const auto& at : plan.Chars)
        block.RemoveChars(at.first, at.second, 1);
    // Every line's gap is closed; each character moves at most once.
    const TextBlock::OldLines& snapshot = plan.Snapshot;
    std::set<std::pair<std::size_t, std::size_t> > moved;
    for (;;) {
        TextBlock::OldLines now;
        {
            const Content::ReadScope reading(*block.GetContent());
            now = block.GetLines();
        }
        if (now.size() != snapshot.size())
            PDL_THROW(ERR_INCONSISTENCY, snapshot.size(), now.size());
        bool found = false;
        for (std::size_t line = 0; line < now.size() && !found; ++line) {
            const TextObject::OldChars& was = snapshot[line].chars;
            const TextObject::OldChars& is = now[line].chars;
            if (is.size() != was.size())
                PDL_THROW(ERR_INCONSISTENCY, was.size(), is.size());
            for (std::size_t i = 0; i < is.size(); ++i) {
                if (is[i].box.x1 == was[i].box.x1 || !moved.insert(std::make_pair(line, i)).second)
                    continue;
                block.OffsetChar(line, i, was[i].box.x1 - is[i].box.x1, false);
                found = true;
                break;
            }
        }
        if (!found)
            break;
    }
}

} // namespace

void ContentEditor::Redact(const PDL::RectAltUS& rect)
{
    // A NaN passes and removes nothing.
    if (rect.x1 >= rect.x2 || rect.y1 >= rect.y2)
        PDL_THROW_SAID(L"the rectangle to redact, from ({1}, {2}) to ({3}, {4}), has no width or no height",
                       ERR_WRONG_PARAM, rect.x1, rect.y1, rect.x2, rect.y2);
    m_Content->UnfoldPaths();

    // Every read below is made in a read scope, so that the state at each
    // token is looked up in an index of the list rather than by a walk back
    // over the page; the scope is closed before each edit, since an index
    // made amid an edit would be kept stale.
    std::vector<TokenPtr> tokens;
    // What the check finds of each token serves the planning until a block
    // loses characters: a TJ's characters leave in place, but closing the
    // gaps of a block may place the text after it anew.
    std::vector<Reach> reach;
    bool placedAnew = false;
    // Tokens whose line cannot reach the rectangle, which the planning
    // passes over; valid while nothing is placed anew.
    std::vector<bool> far;
    {
        const Content::ReadScope reading(*m_Content);
        // Only text is redacted, so text tokens are cut alone, and the TJs
        // of a line far from the rectangle are passed over once its first
        // is found apart from it.
        if (m_Core->Options.TextAsBlocks) {
            tokens = GetTokens();
        } else {
            FarLines lines(rect, m_Content->OperatorList.end());
            tokens = CutText(lines);
            reach.swap(lines.Reached);
            far.swap(lines.Far);
        }
        // Text that cannot be removed but overlaps the rectangle fails the
        // call before anything changes: a redaction must not pass for done
        // while text stays under the box.
        std::size_t unreached = 0;
        // The cut that passed over far lines found each token's reach.
        const bool reached = reach.size() == tokens.size();
        reach.resize(tokens.size());
        Reaches reaches;
        for (std::size_t n = 0; n < tokens.size(); ++n) {
            const Token::Type type = tokens[n]->GetType();
            if (type == Token::Type::VectorToken || type == Token::Type::ImageToken)
                continue;
            if (!boost::dynamic_pointer_cast<TextObject>(tokens[n]))
                PDL_THROW(ERR_INCONSISTENCY);
            const TextObject& object = *boost::static_pointer_cast<TextObject>(tokens[n]);
            if (!reached)
                reach[n] = reaches.Of(object);
            if (reach[n].Apart)
                continue;
            bool reaches = true;
            try {
                const PDL::RectAltUS box = object.GetBoundingRectF();
                reaches = Hits(box, rect) || !(box.x1 < box.x2 && box.y1 < box.y2);
            } catch (const CEL::Errors&) {
            }
            if (reaches)
                ++unreached;
        }
        unreached += FormText(m_Core).Count(m_Content, rect);
        if (unreached > 0)
            PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION, unreached);
    }

    Content::EditGroup group(*m_Content);
    std::vector<PaintBox> paints;
    bool removed = false;
    for (std::size_t n = 0; n < tokens.size();) {
        // What to remove is worked out in one scope for a run of tokens and
        // removed once the scope is closed. A TJ's characters leave in
        // place, so the tokens after it read the same before its edit as
        // after; closing the gaps of a block may place the text after it
        // anew, so the run ends after a block that loses characters.
        std::vector<Plan> plans;
        {
            const Content::ReadScope reading(*m_Content);
            LineBoxes lines;
            LineFilter filter;
            Reaches reaches;
            Colours colours;
            while (n < tokens.size()) {
                const std::size_t at = n++;
                const Token::Type type = tokens[at]->GetType();
                if (placedAnew && type != Token::Type::VectorToken && type != Token::Type::ImageToken)
                    reach[at] = reaches.Of(*boost::static_pointer_cast<TextObject>(tokens[at]));
                if (!placedAnew && at < far.size() && far[at])
                    continue;
                Plan plan;
                if (PlanToken(tokens[at], reach[at], rect, paints, plan, lines, filter, colours)) {
                    plans.push_back(std::move(plan));
                    if (plans.back().Block)
                        break;
                }
            }
        }
        const std::vector<std::unique_ptr<TextWalk> > states = RemovalStates(*m_Content, plans);
        for (std::size_t k = 0; k < plans.size(); ++k) {
            Apply(plans[k], states[k].get());
            removed = true;
            if (plans[k].Block)
                placedAnew = true;
        }
    }

    // Runs of equal colour share one path, filled after everything else.
    PathOC path;
    for (std::size_t i = 0; i < paints.size(); ++i) {
        const PDL::RectAltUS& b = paints[i].Box;
        typedef CEL::Point<ObjectContextSpace> P;
        path.push_back(PathElementOC(PathElementType::MoveTo, P(b.x1, b.y1)));
        path.push_back(PathElementOC(PathElementType::LineTo, P(b.x2, b.y1)));
        path.push_back(PathElementOC(PathElementType::LineTo, P(b.x2, b.y2)));
        path.push_back(PathElementOC(PathElementType::LineTo, P(b.x1, b.y2)));
        path.push_back(PathElementOC(PathElementType::LineTo, P(b.x1, b.y1)));
        path.push_back(PathElementOC());
        if (i + 1 < paints.size() && paints[i + 1].Color == paints[i].Color)
            continue;
        const VectorTokenPtr cover =
            AddVectorToken(TokenPtr(), path, FillMode::NonZero, false, PDL::MatrixOC2US());
        // A colour the new path already has (mostly black) is left alone.
        cover->SetFillColor(ColorSpace::SRGB, paints[i].Color);
        path.clear();
    }

    // The rewrite leaves out what the content no longer uses, so the text
    // removed does not stay in the file.
    if (removed)
        m_Core->DocumentADP.Rebuild(true);
    group.Commit();

    // The list is written back now, while the walks above have it in the
    // cache, rather than when the page leaves the content cache: by then
    // every node is a miss. For the same reason the list is freed as soon as
    // another page's content is made (another box on this page finds it
    // loaded). Only without history, since a write-back drops the undo
    // steps. A failure leaves the content modified, and the next save of the
    // document reports it.
    if (m_Content->GetUndoSteps() == 0 && m_Content->GetRedoSteps() == 0) {
        try {
            m_Content->Save();
            m_Content->LetGoFirst();
        } catch (const CEL::Errors&) {
        }
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
