// Deleting an annotation with what hangs on it: its popup, its replies and
// state replies, theirs in turn, while its group members are released. The
// whole set is found first, from one walk of the page's /Annots, and checked
// (listed on the page, an object of its own); only then does anything
// change. The set is gathered on a work list that enters no annotation
// twice, so /IRT rings and long reply chains end.
#include <unordered_set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionary_Annotation.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Document.h"
#include "pdl/dal/Annotation.h"
#include "pdl/dal/AnnotationRules.h"
#include "pdl/dal/Core.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation Dict;

Dict& Of(const AnnotationHandle& handle)
{
    AnnotationHandle held = handle;
    return *held.operator->();
}

struct Plan {
    // In the order of the procedure: each annotation before its popup,
    // replies and state replies.
    std::vector<AnnotationHandle> doomed;
    std::vector<AnnotationHandle> released;
};

Plan MakePlan(const PageDictHandle& page, const AnnotationHandle& annotation)
{
    const AnnotAnswers answers(page);
    Plan plan;
    std::unordered_set<const void*> planned, released;
    std::vector<AnnotationHandle> work{annotation};
    while (!work.empty()) {
        const AnnotationHandle next = work.back();
        work.pop_back();
        if (!planned.insert(next.GetRef()).second)
            continue;
        if (!next.IsIndirect())
            PDL_THROW(ERR_WRONG_PARAM);
        if (!answers.Lists(next))
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        plan.doomed.push_back(next);
        const Dict& dict = Of(next);
        const AnnotationHandle popup = Dict::IsMarkup(dict.subtype) ? dict.markup.Popup : AnnotationHandle();
        if (dict.subtype == Dict::Subtype::Popup && !dict.Popup_Parent.IsEmpty())
            Of(dict.Popup_Parent); // loaded now, changed later
        for (const AnnotationHandle& member : answers.Find(AnnotAnswers::Subordinates, next))
            if (released.insert(member.GetRef()).second)
                plan.released.push_back(member);
        // Taken from the back: the popup first, then the replies, then the
        // state replies, each list in /Annots order.
        const std::vector<AnnotationHandle>& states = answers.Find(AnnotAnswers::StateReplies, next);
        work.insert(work.end(), states.rbegin(), states.rend());
        const std::vector<AnnotationHandle>& replies = answers.Find(AnnotAnswers::Replies, next);
        work.insert(work.end(), replies.rbegin(), replies.rend());
        if (!popup.IsEmpty())
            work.push_back(popup);
    }
    return plan;
}

// The links of one doomed annotation: to its popup, to what it answers, and
// a popup's to its parent.
void Unlink(AnnotationHandle annotation)
{
    annotation.MarkModified();
    Dict& dict = *annotation.operator->();
    if (Dict::IsMarkup(dict.subtype)) {
        AnnotationHandle popup = dict.markup.Popup;
        if (!popup.IsEmpty()) {
            popup.MarkModified();
            popup->Popup_Parent = AnnotationHandle();
            annotation->markup.Popup = AnnotationHandle();
        }
        if (!annotation->markup.IRT.IsEmpty()) {
            annotation->markup.IRT = AnnotationHandle();
            annotation->markup.rt = Dict::Markup::RT::R;
        }
    }
    if (annotation->subtype == Dict::Subtype::Popup && !annotation->Popup_Parent.IsEmpty()) {
        AnnotationHandle parent = annotation->Popup_Parent;
        if (!parent->markup.Popup.IsEmpty()) {
            parent.MarkModified();
            parent->markup.Popup = AnnotationHandle();
        }
        annotation->Popup_Parent = AnnotationHandle();
    }
}

// How many entries of the page's /Annots name the annotation: a crafted
// file may list one twice, and a deleted object must leave no entry behind.
std::size_t Entries(const PageDictHandle& page, const AnnotationHandle& annotation)
{
    PageDictHandle held = page;
    auto annots = held->Annots;
    if (annots.IsEmpty())
        return 0;
    std::size_t count = 0;
    for (const auto& item : *annots.operator->())
        if (!item.ObjectB.IsEmpty() && item.ObjectB.GetRef() == annotation.GetRef())
            ++count;
    return count;
}

} // namespace

void AnnotDelete(const boost::shared_ptr<Core>& core, const PageDictHandle& page, const AnnotationHandle& annotation)
{
    if (!core || page.IsEmpty() || annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Plan plan = MakePlan(page, annotation);
    for (const AnnotationHandle& doomed : plan.doomed)
        Unlink(doomed);
    for (AnnotationHandle member : plan.released) {
        member.MarkModified();
        member->markup.IRT = AnnotationHandle();
        member->markup.rt = Dict::Markup::RT::R;
    }
    // Answers before what they answer, as a deletion one level at a time
    // would go.
    for (auto it = plan.doomed.rbegin(); it != plan.doomed.rend(); ++it) {
        for (std::size_t n = Entries(page, *it); n > 0; --n)
            PageRemoveAnnot(page, *it);
        core->DocumentADP.DeleteObject(*it);
    }
}

void Annotation::Delete()
{
    Dict();
    if (m_PageDict.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    AnnotDelete(m_Core, m_PageDict, m_AnnotDict);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
