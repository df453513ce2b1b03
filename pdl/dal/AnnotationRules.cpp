/*
 * Edits a page's /Annots, classifies annotations by subtype, /IRT and /RT, and looks up what
 * answers an annotation. An item of /Annots has two sides, ObjectB for an annotation and ObjectA
 * for a widget, and the walks here read the ObjectB side only. Handles are matched by GetRef, so
 * identity counts and equal content does not. CollectAnswers walks the array for one target and
 * one kind, while AnnotAnswers sorts all kinds in a single walk with the same kind tests. Core
 * keeps one AnnotAnswers, which ForgetAnnotAnswersReading drops when an object it was read from is
 * named.
 */
#include "pdl/dal/AnnotationRules.h"

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation Dict;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> AnnotsHandle;

// Goes through a copy because the handle given is const. The reference returned is to the
// dictionary and not to the copy, so the caller's handle has to outlive its use.
Dict& Of(const AnnotationHandle& handle)
{
    AnnotationHandle held = handle;
    return *held.operator->();
}

// The item's dictionary, or null when it does not load: the entry is then
// passed over by the walk and its errors kept for one warning.
const Dict* Load(const AnnotationHandle& item, CEL::Errors& skipped)
{
    try {
        return &Of(item);
    } catch (const CEL::Errors& errors) {
        skipped.insert(skipped.end(), errors.begin(), errors.end());
        return nullptr;
    }
}

// Looks at neither /IRT nor /RT. A Text note that has a /StateModel but answers nothing is
// therefore also kept out of AnnotIsReply and AnnotIsGroupSubordinate.
bool IsStateModelNote(const Dict& dict)
{
    return dict.subtype == Dict::Subtype::Text && !dict.Text_StateModel.m_Value.empty();
}

// The page's /Annots; empty handles fail as the reply walks say.
AnnotsHandle AnnotsOf(const PageDictHandle& page, const AnnotationHandle& target)
{
    // The page has to be tested before /Annots is read through it. A page without /Annots and an
    // empty target end in the same error.
    if (page.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    PageDictHandle held = page;
    const AnnotsHandle annots = held->Annots;
    if (annots.IsEmpty() || target.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return annots;
}

// The annotation items of /Annots whose /IRT is `target` and that `accept`
// takes, in order.
template <class Accept>
void CollectAnswers(const PageDictHandle& page, const AnnotationHandle& target, std::vector<AnnotationHandle>& out,
                    Accept accept)
{
    // Cleared before anything can throw, so a failed call leaves an empty list and no stale one.
    // For the same reason `target` must not be an element of `out`.
    out.clear();
    AnnotsHandle annots = AnnotsOf(page, target);
    const ADP::Memory::AutoLockPtr pinPage(page);
    const ADP::Memory::AutoLockPtr pinAnnots(annots);
    CEL::Errors skipped;
    for (std::size_t i = 0; i < annots->size(); ++i) {
        const AnnotationHandle item = (*annots.operator->())[i].ObjectB;
        // Load comes before `accept` because it catches load errors and `accept` runs outside that
        // try block. An item with an empty ObjectB, such as one that holds a widget, is passed
        // over without a warning.
        if (item.IsEmpty() || !Load(item, skipped) || !accept(item))
            continue;
        const AnnotationHandle irt = Of(item).markup.IRT;
        // Compares control records, so a different annotation with the same content as the target
        // does not match.
        if (!irt.IsEmpty() && irt.GetRef() == target.GetRef())
            out.push_back(item);
    }
    COS::ReportWarning(skipped);
}

// Appends one item, `side` set to the handle.
template <class Handle, class Side>
void AddItem(const PageDictHandle& page, const Handle& handle, Side side)
{
    if (page.IsEmpty() || handle.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Only the handle is copied; the edits below reach the page dictionary that the caller's
    // handle refers to.
    PageDictHandle target = page;
    // The new array is direct, so the page is what changes and is marked before the array is put
    // in.
    if (target->Annots.IsEmpty()) {
        target.MarkModified();
        target->Annots = AnnotsHandle(new ADP::Dictionary_Page::AnnotsArray());
    }
    AnnotsHandle annots = target->Annots;
    // An array of its own carries the change; one held in the page, the page.
    if (annots.IsIndirect())
        annots.MarkModified();
    else
        target.MarkModified();
    ADP::Dictionary_Page::AnnotsArray::Item item;
    // Only the chosen side is set. The other side stays as the item was constructed, and
    // RemoveItem and the walks tell annotations from widgets by which side is filled.
    item.*side = handle;
    // Appends through the page's own /Annots, read again after the marking, and not through the
    // local handle.
    target->Annots->push_back(item);
}

// Takes out the first item whose `side` shares the handle's control record.
template <class Handle, class Side>
void RemoveItem(const PageDictHandle& page, const Handle& handle, Side side)
{
    // The order of the tests decides the error: with no /Annots and an empty handle, the caller
    // gets ERR_OBJECT_NOT_FOUND and not ERR_WRONG_PARAM.
    if (page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    PageDictHandle held = page;
    AnnotsHandle annots = held->Annots;
    if (annots.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (handle.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Pins whichever object holds the items: the array when it is indirect, otherwise the page
    // that contains it. The pin has to span the loop, which works on a plain reference and
    // iterators into the array.
    const ADP::Memory::AutoLockPtr pin(annots.IsIndirect() ? ADP::Memory::SwapablePtrBase(annots)
                                                           : ADP::Memory::SwapablePtrBase(held));
    ADP::Dictionary_Page::AnnotsArray& items = *annots.operator->();
    for (auto it = items.begin(); it != items.end(); ++it) {
        const Handle& candidate = (*it).*side;
        if (candidate.IsEmpty() || candidate.GetRef() != handle.GetRef())
            continue;
        // Kept as a number because the array is fetched again after the marking. An iterator into
        // `items` could not be used on another array object, while the index still names the same
        // position.
        const std::size_t index = static_cast<std::size_t>(it - items.begin());
        if (annots.IsIndirect())
            annots.MarkModified();
        else
            held.MarkModified();
        AnnotsHandle current = held->Annots;
        // Only one entry goes per call: with items A, B, A, removing A leaves B, A. Returning at
        // once also means that no iterator is used after the erase.
        current->erase(current->begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

} // namespace

void PageAddAnnot(const PageDictHandle& page, const AnnotationHandle& annotation)
{
    AddItem(page, annotation, &ADP::Dictionary_Page::AnnotsArray::Item::ObjectB);
}

void PageAddAnnot(const PageDictHandle& page, const WidgetHandle& widget)
{
    AddItem(page, widget, &ADP::Dictionary_Page::AnnotsArray::Item::ObjectA);
}

void PageRemoveAnnot(const PageDictHandle& page, const AnnotationHandle& annotation)
{
    RemoveItem(page, annotation, &ADP::Dictionary_Page::AnnotsArray::Item::ObjectB);
}

void PageRemoveAnnot(const PageDictHandle& page, const WidgetHandle& widget)
{
    RemoveItem(page, widget, &ADP::Dictionary_Page::AnnotsArray::Item::ObjectA);
}

void AnnotAddPopup(const boost::shared_ptr<Core>& core, const PageDictHandle& page, const AnnotationHandle& annotation)
{
    if (!core || page.IsEmpty() || annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // All refusals come before the popup is created, so a rejected call leaves the page and the
    // annotation as they were.
    Dict& markup = Of(annotation);
    if (!Dict::IsMarkup(markup.subtype))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint32_t>(markup.subtype));
    if (!markup.markup.Popup.IsEmpty())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);

    AnnotationHandle popup(new Dict());
    popup->subtype = Dict::Subtype::Popup;
    const Page geometry(core, page);
    const PDL::RectAltUS box = geometry.GetMediaBox();
    const std::uint16_t rotation = geometry.GetRotation().GetValue();
    const double cx = (box.x1 + box.x2) * 0.5;
    const double cy = (box.y1 + box.y2) * 0.5;
    // The extent across the page as it is shown: the box's width when upright or upside down, its
    // height when turned by 90 or 270. For a box of 0 0 612 792, the centre is 306, 396.
    // Unrotated, `left` is 306 + 306 = 612 and the popup is 612 346 712 446; turned by 90, `left`
    // is 306 + 396 = 702.
    const double d = (rotation == 0 || rotation == 180) ? box.x2 - box.x1 : box.y2 - box.y1;
    const double left = cx + d * 0.5;
    popup->Rect = PDL::RectAltUS(left, cy - 50, left + 100, cy + 50);
    popup->f = 28;
    popup->Popup_Parent = annotation;
    popup->Popup_Open = false;
    // The popup is filled in and handed to the document first, so the links made below, /Popup and
    // the /Annots item, are to a popup the document already has.
    core->DocumentADP.AddNewObject(popup);

    AnnotationHandle owner = annotation;
    // The annotation is marked on its own, because PageAddAnnot marks only the array or the page.
    owner.MarkModified();
    owner->markup.Popup = popup;
    PageAddAnnot(page, popup);
}

bool AnnotIsNameUnique(const PageDictHandle& page, const std::wstring& name)
{
    if (page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    PageDictHandle held = page;
    AnnotsHandle annots = held->Annots;
    // An empty name never counts as taken, even when several annotations have no /NM.
    if (annots.IsEmpty() || name.empty())
        return true;
    const std::u16string wanted = CEL::ToU16(name);
    const ADP::Memory::AutoLockPtr pinPage(held);
    const ADP::Memory::AutoLockPtr pinAnnots(annots);
    CEL::Errors skipped;
    bool unique = true;
    // Stops at the first match, so later items are not loaded and their errors are not reported.
    // An annotation that already carries the name counts as well: asking for its own current name
    // gives false.
    for (std::size_t i = 0; i < annots->size() && unique; ++i) {
        const AnnotationHandle item = (*annots.operator->())[i].ObjectB;
        if (item.IsEmpty())
            continue;
        const Dict* dict = Load(item, skipped);
        // An item that does not load counts as not having the name, so true means that no readable
        // annotation carries it.
        unique = !dict || dict->NM.m_Value != wanted;
    }
    COS::ReportWarning(skipped);
    return unique;
}

bool AnnotIsMarkup(const AnnotationHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return Dict::IsMarkup(Of(annotation).subtype);
}

bool AnnotIsTextMarkup(const AnnotationHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const Dict::Subtype subtype = Of(annotation).subtype;
    // A range test on the enumeration: it holds only while the text markup subtypes stand
    // together, with Highlight first and StrikeOut last.
    return subtype >= Dict::Subtype::Highlight && subtype <= Dict::Subtype::StrikeOut;
}

bool AnnotIsMarkupPopup(const AnnotationHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Dict& dict = Of(annotation);
    return dict.subtype == Dict::Subtype::Popup && !dict.Popup_Parent.IsEmpty();
}

bool AnnotIsStateReply(const AnnotationHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Dict& dict = Of(annotation);
    return IsStateModelNote(dict) && !dict.markup.IRT.IsEmpty() && dict.markup.rt == Dict::Markup::RT::R;
}

bool AnnotIsReply(const AnnotationHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Dict& dict = Of(annotation);
    // State-model notes are turned away here, which keeps this test and AnnotIsStateReply from
    // both accepting one annotation.
    if (!Dict::IsMarkup(dict.subtype) || IsStateModelNote(dict))
        return false;
    return !dict.markup.IRT.IsEmpty() && dict.markup.rt == Dict::Markup::RT::R;
}

bool AnnotIsGroupSubordinate(const AnnotationHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Dict& dict = Of(annotation);
    if (!Dict::IsMarkup(dict.subtype) || IsStateModelNote(dict))
        return false;
    return !dict.markup.IRT.IsEmpty() && dict.markup.rt == Dict::Markup::RT::Group;
}

bool AnnotIsRoot(const AnnotationHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Dict& dict = Of(annotation);
    // Only /RT R rules a markup annotation out. One with /IRT and /RT Group passes this test, so a
    // group subordinate can count as a root.
    if (Dict::IsMarkup(dict.subtype) && !dict.markup.IRT.IsEmpty() && dict.markup.rt == Dict::Markup::RT::R)
        return false;
    return !(dict.subtype == Dict::Subtype::Popup && !dict.Popup_Parent.IsEmpty());
}

void AnnotGetReplies(const PageDictHandle& page, const AnnotationHandle& target, std::vector<AnnotationHandle>& replies)
{
    CollectAnswers(page, target, replies, [](const AnnotationHandle& item) { return AnnotIsReply(item); });
}

void AnnotGetStateReplies(const PageDictHandle& page, const AnnotationHandle& target,
                          std::vector<AnnotationHandle>& replies)
{
    CollectAnswers(page, target, replies, [](const AnnotationHandle& item) { return AnnotIsStateReply(item); });
}

void AnnotGetGroupSubordinates(const PageDictHandle& page, const AnnotationHandle& target,
                               std::vector<AnnotationHandle>& subordinates)
{
    CollectAnswers(page, target, subordinates,
                   [](const AnnotationHandle& item) { return AnnotIsGroupSubordinate(item); });
}

AnnotAnswers::AnnotAnswers(const PageDictHandle& page)
{
    if (page.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    PageDictHandle held = page;
    AnnotsHandle annots = held->Annots;
    if (annots.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const ADP::Memory::AutoLockPtr pinPage(held);
    const ADP::Memory::AutoLockPtr pinAnnots(annots);
    // A direct /Annots changes through the page.
    if (held.IsIndirect())
        m_Sources.insert(held.GetObjID());
    else
        m_Keepable = false;
    // A direct array adds no source of its own, since the page's ID already stands for it.
    if (annots.IsIndirect())
        m_Sources.insert(annots.GetObjID());
    CEL::Errors skipped;
    for (std::size_t i = 0; i < annots->size(); ++i) {
        const AnnotationHandle item = (*annots.operator->())[i].ObjectB;
        if (item.IsEmpty())
            continue;
        if (item.IsIndirect())
            m_Sources.insert(item.GetObjID());
        else
            m_Keepable = false;
        // Recorded before the load, so Lists also answers true for an annotation whose dictionary
        // cannot be read.
        m_Listed.insert(item.GetRef());
        const Dict* dict = Load(item, skipped);
        if (!dict)
            continue;
        if (dict->subtype == Dict::Subtype::Popup && !dict->Popup_Parent.IsEmpty())
            m_OwnedPopups.push_back(item);
        // Files the annotation under the popup it names, whether or not that popup is in /Annots
        // or points back through /Parent.
        if (Dict::IsMarkup(dict->subtype) && !dict->markup.Popup.IsEmpty())
            m_PopupUsers[dict->markup.Popup.GetRef()].push_back(item);
        const AnnotationHandle irt = dict->markup.IRT;
        if (irt.IsEmpty())
            continue;
        // At most one of the three tests can hold: replies and state replies differ by the state
        // model, subordinates by /RT. Their order therefore does not matter. An item with /IRT
        // that fits none, such as a state-model note with /RT Group, is left out.
        Kind kind;
        if (AnnotIsReply(item))
            kind = Replies;
        else if (AnnotIsStateReply(item))
            kind = StateReplies;
        else if (AnnotIsGroupSubordinate(item))
            kind = Subordinates;
        else
            continue;
        // The first answer to a target creates its entry and later ones share it. If B and C reply
        // to A and D is in A's group, the entry for A has B, C under Replies and D under
        // Subordinates.
        Lists_& lists = m_Answers[irt.GetRef()];
        lists.target = irt;
        lists.kinds[kind].push_back(item);
    }
    COS::ReportWarning(skipped);
}

// The reference points into this object, or to a shared empty list when nothing was found, so it
// must not be used after the AnnotAnswers is gone.
const std::vector<AnnotationHandle>& AnnotAnswers::Find(Kind kind, const AnnotationHandle& target) const
{
    static const std::vector<AnnotationHandle> none;
    if (target.IsEmpty())
        return none;
    const auto found = m_Answers.find(target.GetRef());
    return found == m_Answers.end() ? none : found->second.kinds[kind];
}

bool AnnotAnswers::Lists(const AnnotationHandle& annotation) const
{
    return !annotation.IsEmpty() && m_Listed.count(annotation.GetRef()) != 0;
}

const std::vector<AnnotationHandle>& AnnotAnswers::PopupUsers(const AnnotationHandle& popup) const
{
    static const std::vector<AnnotationHandle> none;
    if (popup.IsEmpty())
        return none;
    const auto found = m_PopupUsers.find(popup.GetRef());
    return found == m_PopupUsers.end() ? none : found->second;
}

// Drops only Core's own pointer. A caller still holding the result of GetAnnotAnswers keeps a
// valid object, which shows the page as it was read.
void Core::ForgetAnnotAnswersReading(const COS::ObjID& id)
{
    if (m_AnnotAnswers && m_AnnotAnswers->ReadsFrom(id))
        m_AnnotAnswers.reset();
}

std::shared_ptr<const AnnotAnswers> Core::GetAnnotAnswers(const PageHandle& page)
{
    // Read before the walk and stored with its result. If the count moves during the walk, the
    // stored value is already behind and the next call builds anew.
    const std::uint64_t cleaned = DocumentADP.GetCleanedCount();
    // An empty page skips the kept answers and reaches the constructor, which throws.
    if (m_AnnotAnswers && !page.IsEmpty() && page.GetRef() == m_AnnotAnswersPage.GetRef() &&
        m_AnnotAnswersCleaned == cleaned)
        return m_AnnotAnswers;
    const std::shared_ptr<const AnnotAnswers> answers = std::make_shared<AnnotAnswers>(page);
    // Answers that read a direct object go to the caller but are not kept, as a change to such an
    // object could not be matched by ID. What was kept before stays in place.
    if (answers->IsKeepable()) {
        m_AnnotAnswers = answers;
        m_AnnotAnswersPage = page;
        m_AnnotAnswersCleaned = cleaned;
    }
    return answers;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
