// Review and marked states. Neither lives in the annotation: each is kept in
// hidden Text annotations (state replies) that answer it through /IRT and
// name a /StateModel and a /State. The marked state has one reply, updated
// in place; every review change adds a reply to the latest state reply, so
// the review history forms a chain below the annotation. The searches
// follow that shape: the review state is the far end of the chains, dates
// decide only between chains.
#include "pdl/dal/annotations/Annotation.h"

#include <unordered_set>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/document/Document.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/annotations/StickyNote.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation Dict_;
typedef Annotation::AnnotHandle AnnotHandle;
typedef ADP::Memory::SwapablePtr<ADP::TextString> TextStringPtr;

const std::u16string& MarkedModel()
{
    return Dict_::Text::StateModel::marked;
}
const std::u16string& ReviewModel()
{
    return Dict_::Text::StateModel::review;
}

// The /State texts, by the value of each enumeration.
const std::u16string* const MarkedStates[] = {&Dict_::Text::State::marked, &Dict_::Text::State::unmarked};
const std::u16string* const ReviewStates[] = {&Dict_::Text::State::accepted, &Dict_::Text::State::rejected,
                                              &Dict_::Text::State::cancelled, &Dict_::Text::State::completed,
                                              &Dict_::Text::State::none};

const Dict_& StatesDictOf(const AnnotHandle& handle)
{
    AnnotHandle held = handle;
    return *held.operator->();
}

bool HasModel(const AnnotHandle& reply, const std::u16string& model)
{
    return StatesDictOf(reply).Text_StateModel.m_Value == model;
}

// The reply's /M as a date that orders: the date entry, else a text that
// reads as a date. False for none, and for a date that cannot be ordered.
bool UsableDate(const AnnotHandle& reply, Date& out)
{
    try {
        const Dict_& dict = StatesDictOf(reply);
        Date read;
        if (!dict.M.IsEmpty())
            read = Date(dict.M);
        else if (!dict.M_String.IsEmpty())
            read = Date(CEL::ToWStr(TextStringPtr(dict.M_String)->m_Value));
        else
            return false;
        // The checked constructor refuses what the comparisons cannot order.
        out = Date(read.m_Year, read.m_Month, read.m_Day, read.m_Hour, read.m_Minute, read.m_Second,
                   read.m_OffsetHours, read.m_OffsetMinutes);
        return true;
    } catch (const CEL::Errors&) {
    } catch (const std::exception&) {
    }
    return false;
}

// The latest reply of the list: the greatest date; a reply without a usable
// date counts as older than any dated one; of equal dates the later item
// wins. One reply is taken without reading its date.
AnnotHandle Latest(const std::vector<AnnotHandle>& replies)
{
    if (replies.empty())
        return AnnotHandle();
    AnnotHandle best = replies.front();
    if (replies.size() == 1)
        return best;
    Date bestDate;
    bool bestDated = UsableDate(best, bestDate);
    for (std::size_t i = 1; i < replies.size(); ++i) {
        Date date;
        const bool dated = UsableDate(replies[i], date);
        if (bestDated && (!dated || !(bestDate <= date)))
            continue;
        best = replies[i];
        bestDate = date;
        bestDated = dated;
    }
    return best;
}

// The descent below `start`: each state reply answering a node stands for
// the result below it, when there is one, else for itself; of those that
// `model` accepts (every one when it is null) the latest is the node's
// result. The walk keeps its own stack and enters no reply twice, so that
// /IRT rings and long chains in a file end.
AnnotHandle Descend(const AnnotAnswers& answers, const AnnotHandle& start, const std::u16string* model)
{
    struct Frame {
        AnnotHandle node;
        std::size_t next;
        std::vector<AnnotHandle> candidates;
    };
    std::unordered_set<const void*> entered{start.GetRef()};
    std::vector<Frame> stack{Frame{start, 0, {}}};
    for (;;) {
        const std::vector<AnnotHandle>& below = answers.Find(AnnotAnswers::StateReplies, stack.back().node);
        if (stack.back().next < below.size()) {
            const AnnotHandle child = below[stack.back().next++];
            if (entered.insert(child.GetRef()).second)
                stack.push_back(Frame{child, 0, {}});
            continue;
        }
        std::vector<AnnotHandle> kept;
        for (const AnnotHandle& candidate : stack.back().candidates)
            if (!model || HasModel(candidate, *model))
                kept.push_back(candidate);
        const AnnotHandle found = Latest(kept);
        const AnnotHandle node = stack.back().node;
        stack.pop_back();
        if (stack.empty())
            return found;
        stack.back().candidates.push_back(found.IsEmpty() ? node : found);
    }
}

// Characters with a meaning in XML, as entities.
std::wstring EscapeXml(const std::wstring& text)
{
    std::wstring escaped;
    for (const wchar_t c : text) {
        switch (c) {
        case L'&': escaped += L"&amp;"; break;
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'"': escaped += L"&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

TextStringPtr NewStateText(const std::wstring& text)
{
    TextStringPtr value(new ADP::TextString());
    value->m_Value = CEL::ToU16(text);
    return value;
}

// /Contents and /RC of a state reply: "<State> set by <author>".
std::wstring Said(const std::u16string& state, const std::wstring& author)
{
    return CEL::ToWStr(state) + L" set by " + author;
}

std::wstring RichText(const std::u16string& state, const std::wstring& author)
{
    return L"<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
           L"xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" xfa:APIVersion=\"Acrobat:15.17.0\" "
           L"xfa:spec=\"2.0.2\" ><p>" +
           EscapeXml(Said(state, author)) + L"</p></body>";
}

// The entries that say the state: the text, the author and the state.
void WriteState(Dict_& reply, const std::u16string& state, const std::wstring& author)
{
    reply.Contents.m_Value = CEL::ToU16(Said(state, author));
    reply.markup.T = NewStateText(author);
    reply.markup.RC = NewStateText(RichText(state, author));
    // A rich-text stream would be written in place of the string.
    reply.markup.RC_Stream = ADP::Memory::SwapablePtr<ADP::TextStream>();
    reply.Text_State.m_Value = state;
}

// A new hidden note on the annotation's page answering `parent`, listed on
// the page, with a popup of its own.
void AddStateReply(const Annotation& annotation, const AnnotHandle& parent, const std::u16string& model,
                   const std::u16string& state, const std::wstring& author)
{
    const boost::shared_ptr<Core>& core = annotation.GetCore();
    const Annotation::PageHandle& page = annotation.GetPageADP();
    const std::vector<double> color = StatesDictOf(annotation.GetAnnotADP()).C;
    AnnotHandle reply(new Dict_());
    reply->P = page;
    core->DocumentADP.AddNewObject(reply);
    {
        // The entries of every new note: /Subtype, /Rect, /NM, /M, /CA and
        // /CreationDate.
        const MarkupAnnotation note(core, reply, page, Annotation::Type::Text, PDL::RectAltUS(100, 82, 118, 100),
                                    1.0, std::wstring());
    }
    Dict_& dict = *reply.operator->();
    dict.f = Annotation::Hidden | Annotation::Print | Annotation::NoZoom | Annotation::NoRotate;
    dict.C = color;
    dict.markup.IRT = parent;
    dict.markup.rt = Dict_::Markup::RT::R;
    dict.markup.Subj.m_Value = u"Sticky Note";
    dict.Text_Name = Dict_::Text::Name::comment;
    dict.Text_StateModel.m_Value = model;
    WriteState(dict, state, author);
    PageAddAnnot(page, reply);
    AnnotAddPopup(core, page, reply);
}

// The states are asked of roots and replies only.
void RequireStateCarrier(const Annotation& annotation)
{
    if (!annotation.IsRoot() && !annotation.IsReply())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

// The /State of the found reply among the model's texts; none, or an empty
// /State: `absent`. Another text: "PDL::ERR_PDF_SYNTAX" with it.
template <class State, std::size_t N>
State ReadState(const AnnotHandle& reply, const std::u16string* const (&states)[N], State absent)
{
    if (reply.IsEmpty())
        return absent;
    const std::u16string& text = StatesDictOf(reply).Text_State.m_Value;
    if (text.empty())
        return absent;
    for (std::size_t i = 0; i < N; ++i)
        if (text == *states[i])
            return static_cast<State>(i);
    PDL_THROW(ERR_PDF_SYNTAX, CEL::ToWStr(text));
}

} // namespace

AnnotHandle Annotation::GetMarkedStateAnnotADP(const AnnotHandle annotation) const
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const std::shared_ptr<const AnnotAnswers> answers = m_Core->GetAnnotAnswers(m_PageDict);
    const std::vector<AnnotHandle>& replies = answers->Find(AnnotAnswers::StateReplies, annotation);
    std::vector<AnnotHandle> marked;
    for (const AnnotHandle& reply : replies)
        if (HasModel(reply, MarkedModel()))
            marked.push_back(reply);
    return Latest(marked);
}

AnnotHandle Annotation::GetReviewStateAnnotADP(const AnnotHandle annotation) const
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return Descend(*m_Core->GetAnnotAnswers(m_PageDict), annotation, &ReviewModel());
}

AnnotHandle Annotation::GetLatestStateAnnotADP(const AnnotHandle annotation) const
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return Descend(*m_Core->GetAnnotAnswers(m_PageDict), annotation, nullptr);
}

StickyNote::Ptr Annotation::GetStateMarkedReply() const
{
    Dict();
    RequireStateCarrier(*this);
    const AnnotHandle found = GetMarkedStateAnnotADP(m_AnnotDict);
    return found.IsEmpty() ? StickyNote::Ptr() : StickyNote::Ptr(new StickyNote(found, m_PageDict, m_Core));
}

StickyNote::Ptr Annotation::GetStateReviewReply() const
{
    Dict();
    RequireStateCarrier(*this);
    const AnnotHandle found = GetReviewStateAnnotADP(m_AnnotDict);
    return found.IsEmpty() ? StickyNote::Ptr() : StickyNote::Ptr(new StickyNote(found, m_PageDict, m_Core));
}

Annotation::StateMarked Annotation::GetStateMarked() const
{
    Dict();
    RequireStateCarrier(*this);
    return ReadState(GetMarkedStateAnnotADP(m_AnnotDict), MarkedStates, StateMarked::Unmarked);
}

Annotation::StateReview Annotation::GetStateReview() const
{
    Dict();
    RequireStateCarrier(*this);
    return ReadState(GetReviewStateAnnotADP(m_AnnotDict), ReviewStates, StateReview::None);
}

void Annotation::SetStateMarked(StateMarked state, const std::wstring& author)
{
    Dict();
    RequireStateCarrier(*this);
    if (author.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (GetStateMarked() == state)
        return;
    const std::size_t index = static_cast<std::size_t>(state);
    AnnotHandle reply = GetMarkedStateAnnotADP(m_AnnotDict);
    if (!reply.IsEmpty()) {
        // The one Marked reply answers this annotation: it is rewritten.
        if (index >= 2)
            PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(state));
        reply.MarkModified();
        Dict_& dict = *reply.operator->();
        dict.M = Date::GetCurrent();
        dict.M_String = TextStringPtr();
        WriteState(dict, *MarkedStates[index], author);
        return;
    }
    if (state == StateMarked::Unmarked)
        PDL_THROW(ERR_INCONSISTENCY);
    if (state != StateMarked::Marked)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(state));
    AddStateReply(*this, m_AnnotDict, MarkedModel(), *MarkedStates[index], author);
}

void Annotation::SetStateReview(StateReview state, const std::wstring& author)
{
    Dict();
    RequireStateCarrier(*this);
    if (GetStateReview() == state)
        return;
    const std::size_t index = static_cast<std::size_t>(state);
    if (index >= sizeof(ReviewStates) / sizeof(ReviewStates[0]))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(state));
    const AnnotHandle latest = GetLatestStateAnnotADP(m_AnnotDict);
    AddStateReply(*this, latest.IsEmpty() ? m_AnnotDict : latest, ReviewModel(), *ReviewStates[index], author);
}

std::vector<StickyNote::Ptr> Annotation::GetStateReplies() const
{
    Dict();
    if (!IsRoot() && !IsReply() && !IsStateReply())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const std::shared_ptr<const AnnotAnswers> answers = m_Core->GetAnnotAnswers(m_PageDict);
    const std::vector<AnnotHandle>& found = answers->Find(AnnotAnswers::StateReplies, m_AnnotDict);
    std::vector<StickyNote::Ptr> replies;
    replies.reserve(found.size());
    for (const AnnotHandle& reply : found)
        replies.push_back(StickyNote::Ptr(new StickyNote(reply, m_PageDict, m_Core)));
    return replies;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
