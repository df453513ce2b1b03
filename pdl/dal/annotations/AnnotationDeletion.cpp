// Deleting an annotation with what hangs on it: its popup (unless an
// annotation that stays shows it too), its replies and state replies, theirs
// in turn, while its group members are released. The
// whole set is found first, from one walk of the page's /Annots, and checked
// (listed on the page, an object of its own); only then does anything
// change. The set is gathered on a work list that enters no annotation
// twice, so /IRT rings and long reply chains end. What another page also
// lists only leaves this page, and so does the popup of such an
// annotation: the other page still shows them.
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CEL/Error.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/AnnotationRules.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation Dict;

Dict& DictOfAnnot(const AnnotationHandle& handle)
{
    AnnotationHandle held = handle;
    return *held.operator->();
}

struct DeletionPlan {
    // In the order of the procedure: each annotation before its popup,
    // replies and state replies.
    std::vector<AnnotationHandle> doomed;
    std::unordered_set<const void*> doomedRefs;
    // What leaves the page but stays in the document, as another page lists
    // it (or the annotation whose popup it is).
    std::vector<AnnotationHandle> taken;
    std::unordered_set<const void*> takenRefs;
    std::vector<AnnotationHandle> released;
    // Popups that stay while their /Parent goes, with the annotation that
    // still uses each (empty: none does).
    std::vector<std::pair<AnnotationHandle, AnnotationHandle> > adopted;
};

// The first annotation of the page, outside the plan, that still shows the
// popup.
AnnotationHandle RemainingUser(const AnnotAnswers& answers, const DeletionPlan& plan, const AnnotationHandle& popup)
{
    for (const AnnotationHandle& user : answers.PopupUsers(popup))
        if (!plan.doomedRefs.count(user.GetRef()) && !plan.takenRefs.count(user.GetRef()))
            return user;
    return AnnotationHandle();
}

// Whether an annotation that leaves the page but stays uses the popup.
bool UsedByTaken(const AnnotAnswers& answers, const DeletionPlan& plan, const AnnotationHandle& popup)
{
    for (const AnnotationHandle& user : answers.PopupUsers(popup))
        if (plan.takenRefs.count(user.GetRef()))
            return true;
    return false;
}

// Whether the handle's object loads: a /Parent may name an object deleted
// earlier, or one that is missing from the file.
bool Loads(const AnnotationHandle& handle)
{
    try {
        DictOfAnnot(handle);
        return true;
    } catch (const CEL::Errors&) {
        return false;
    }
}

// The dictionary of an annotation, or null for one whose dictionary the file
// damaged (a popup without /Rect): such an annotation goes with what it
// belongs to, by reference, with a warning; nothing of it is followed.
const Dict* Readable(const AnnotationHandle& handle)
{
    try {
        return &DictOfAnnot(handle);
    } catch (CEL::Errors& errors) {
        if (!COS::IsMissingOrDamaged(errors))
            throw;
        COS::ReportWarning(errors);
        return nullptr;
    }
}

// `listedElsewhere` tells what another page lists.
DeletionPlan MakePlan(const PageDictHandle& page, const AnnotationHandle& annotation,
                      const std::function<bool(const AnnotationHandle&)>& listedElsewhere)
{
    const AnnotAnswers answers(page);
    DeletionPlan plan;
    std::unordered_set<const void*> released, seenPopups;
    // Popups met through a /Popup; one goes only when no annotation that
    // stays uses it too, which is known once the rest of the set is found.
    std::vector<AnnotationHandle> popups;
    std::vector<AnnotationHandle> work{annotation};
    while (!work.empty() || !popups.empty()) {
        if (work.empty()) {
            std::vector<AnnotationHandle> kept;
            for (const AnnotationHandle& popup : popups)
                (RemainingUser(answers, plan, popup).IsEmpty() ? work : kept).push_back(popup);
            if (work.empty())
                break;
            popups.swap(kept);
            continue;
        }
        const AnnotationHandle next = work.back();
        work.pop_back();
        if (plan.doomedRefs.count(next.GetRef()) || plan.takenRefs.count(next.GetRef()))
            continue;
        if (!next.IsIndirect())
            PDL_THROW(ERR_WRONG_PARAM);
        if (!answers.Lists(next))
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        const bool stays = listedElsewhere(next) || UsedByTaken(answers, plan, next);
        (stays ? plan.takenRefs : plan.doomedRefs).insert(next.GetRef());
        (stays ? plan.taken : plan.doomed).push_back(next);
        const Dict* readable = Readable(next);
        if (!readable)
            continue;
        const Dict& dict = *readable;
        const AnnotationHandle popup = Dict::IsMarkup(dict.subtype) ? dict.markup.Popup : AnnotationHandle();
        // The members of an annotation that stays keep it.
        if (!stays)
            for (const AnnotationHandle& member : answers.Find(AnnotAnswers::Subordinates, next))
                if (released.insert(member.GetRef()).second)
                    plan.released.push_back(member);
        // Taken from the back: the replies, then the state replies, each
        // list in /Annots order; the popup once the rest is known.
        const std::vector<AnnotationHandle>& states = answers.Find(AnnotAnswers::StateReplies, next);
        work.insert(work.end(), states.rbegin(), states.rend());
        const std::vector<AnnotationHandle>& replies = answers.Find(AnnotAnswers::Replies, next);
        work.insert(work.end(), replies.rbegin(), replies.rend());
        if (!popup.IsEmpty() && seenPopups.insert(popup.GetRef()).second)
            popups.push_back(popup);
    }
    // An answer that stays for another page while what it answers goes
    // becomes a root there.
    for (const AnnotationHandle& taken : plan.taken) {
        if (!Loads(taken))
            continue;
        const Dict& dict = DictOfAnnot(taken);
        if (Dict::IsMarkup(dict.subtype) && plan.doomedRefs.count(dict.markup.IRT.GetRef()) &&
            released.insert(taken.GetRef()).second)
            plan.released.push_back(taken);
    }
    // Popups of the page that stay while their /Parent goes pass to an
    // annotation that still uses them, or lose the /Parent; one that leaves
    // for another page loses it.
    for (const AnnotationHandle& popup : answers.OwnedPopups()) {
        if (plan.doomedRefs.count(popup.GetRef()))
            continue;
        const AnnotationHandle parent = DictOfAnnot(popup).Popup_Parent;
        if (plan.doomedRefs.count(parent.GetRef()))
            plan.adopted.emplace_back(popup, plan.takenRefs.count(popup.GetRef())
                                                 ? AnnotationHandle()
                                                 : RemainingUser(answers, plan, popup));
    }
    // The parents of doomed popups are loaded now, changed later; one that
    // does not load is left alone.
    for (const AnnotationHandle& doomed : plan.doomed) {
        if (!Loads(doomed))
            continue;
        const Dict& dict = DictOfAnnot(doomed);
        if (dict.subtype == Dict::Subtype::Popup && !dict.Popup_Parent.IsEmpty() &&
            !plan.doomedRefs.count(dict.Popup_Parent.GetRef()))
            Loads(dict.Popup_Parent);
    }
    return plan;
}

// The links of one doomed annotation: to its popup, to what it answers, and
// a popup's to its parent. Links to what stays are undone only where they
// point back at the doomed annotation.
void Unlink(const DeletionPlan& plan, AnnotationHandle annotation)
{
    // One whose dictionary does not load has no links to undo.
    if (!Loads(annotation))
        return;
    annotation.MarkModified();
    Dict& dict = *annotation.operator->();
    if (Dict::IsMarkup(dict.subtype)) {
        AnnotationHandle popup = dict.markup.Popup;
        if (!popup.IsEmpty()) {
            if (plan.doomedRefs.count(popup.GetRef()) && Loads(popup)) {
                popup.MarkModified();
                popup->Popup_Parent = AnnotationHandle();
            }
            annotation->markup.Popup = AnnotationHandle();
        }
        if (!annotation->markup.IRT.IsEmpty()) {
            annotation->markup.IRT = AnnotationHandle();
            annotation->markup.rt = Dict::Markup::RT::R;
        }
    }
    if (annotation->subtype == Dict::Subtype::Popup && !annotation->Popup_Parent.IsEmpty()) {
        AnnotationHandle parent = annotation->Popup_Parent;
        if (!plan.doomedRefs.count(parent.GetRef()) && Loads(parent) &&
            parent->markup.Popup.GetRef() == annotation.GetRef()) {
            parent.MarkModified();
            parent->markup.Popup = AnnotationHandle();
        }
        annotation->Popup_Parent = AnnotationHandle();
    }
}

// How many entries of the page's /Annots name the annotation: a crafted
// file may list one twice, and a deleted object must leave no entry behind.
std::size_t DeletedEntries(const PageDictHandle& page, const AnnotationHandle& annotation)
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
    const DeletionPlan plan = MakePlan(page, annotation, [&](const AnnotationHandle& handle) {
        return !core->OtherPagesListing(handle.GetObjID(), page).empty();
    });
    for (const AnnotationHandle& doomed : plan.doomed)
        Unlink(plan, doomed);
    for (auto adopted : plan.adopted) {
        adopted.first.MarkModified();
        adopted.first->Popup_Parent = adopted.second;
    }
    for (AnnotationHandle member : plan.released) {
        member.MarkModified();
        member->markup.IRT = AnnotationHandle();
        member->markup.rt = Dict::Markup::RT::R;
    }
    for (const AnnotationHandle& taken : plan.taken)
        for (std::size_t n = DeletedEntries(page, taken); n > 0; --n)
            PageRemoveAnnot(page, taken);
    // Answers before what they answer, as a deletion one level at a time
    // would go.
    for (auto it = plan.doomed.rbegin(); it != plan.doomed.rend(); ++it) {
        for (std::size_t n = DeletedEntries(page, *it); n > 0; --n)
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
