#include "pdl/dal/Outline.h"

#include <unordered_set>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Destination.h"
#include "pdl/adp/Dictionary_Action.h"
#include "pdl/adp/Dictionary_Outline.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Outline::DictionaryPtr DictionaryPtr;

bool HasCount(DictionaryPtr& item) { return !item->Count.IsEmpty(); }

long long CountOf(DictionaryPtr& item)
{
    return item->Count.IsEmpty() ? 0 : ADP::Memory::SwapablePtr<ADP::Integer>(item->Count)->m_Value;
}

void SetCount(DictionaryPtr& item, long long value)
{
    item->Count = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(value));
}

// The items above an open `item` see `delta` more (or fewer) visible
// entries: each open ancestor's /Count changes by it, a closed one's hidden
// count too, and the walk stops there, since nothing above sees a closed
// item's children.
void AdjustAncestors(DictionaryPtr item, long long delta)
{
    std::unordered_set<const void*> seen{item.GetRef()};
    DictionaryPtr node = item->Parent;
    while (!node.IsEmpty() && seen.insert(node.GetRef()).second) {
        const long long count = CountOf(node);
        if (count == 0)
            return;
        node.MarkModified();
        if (count < 0) {
            SetCount(node, count - delta);
            return;
        }
        SetCount(node, count + delta);
        const DictionaryPtr up = node->Parent;
        node = up;
    }
}

} // namespace

Outline::Outline(DictionaryPtr dictionary, boost::shared_ptr<Core> core)
    : m_Dictionary(std::move(dictionary)), m_Core(std::move(core))
{
    if (m_Dictionary.IsEmpty() || !m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
}

std::vector<DictionaryPtr> Outline::Kids() const
{
    DictionaryPtr self = m_Dictionary;
    if (self->First.IsEmpty()) {
        if (CountOf(self) != 0)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        return {};
    }
    // A root without /Count still lists what /First leads to: all its items
    // may be closed.
    std::vector<DictionaryPtr> kids;
    std::unordered_set<const void*> seen;
    DictionaryPtr kid = self->First;
    while (!kid.IsEmpty() && seen.insert(kid.GetRef()).second) {
        kids.push_back(kid);
        const DictionaryPtr next = kid->Next;
        kid = next;
    }
    return kids;
}

std::size_t Outline::GetKidsNum() const { return Kids().size(); }

Outline::Ptr Outline::GetKid(std::size_t index) const
{
    const std::vector<DictionaryPtr> kids = Kids();
    if (index >= kids.size())
        PDL_THROW(ERR_WRONG_PARAM, index);
    return Ptr(new Outline(kids[index], m_Core));
}

void Outline::GetKids(std::vector<Ptr>& kids) const
{
    std::vector<Ptr> result;
    for (const DictionaryPtr& kid : Kids())
        result.push_back(Ptr(new Outline(kid, m_Core)));
    kids.swap(result);
}

Outline::Ptr Outline::InsertKid(std::size_t position, const std::wstring& title,
                                boost::shared_ptr<Destination> destination)
{
    const std::vector<DictionaryPtr> kids = Kids();
    if (position > kids.size())
        PDL_THROW(ERR_WRONG_PARAM, position);
    if (!destination)
        PDL_THROW(ERR_WRONG_PARAM);
    if (destination->IsRemote())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);

    DictionaryPtr item(new ADP::Dictionary_Outline());
    ADP::Memory::SwapablePtr<ADP::TextString> text(new ADP::TextString());
    CEL::WStrToU16(title, text->m_Value);
    item->Title = text;
    item->Parent = m_Dictionary;
    if (destination->IsExplicit())
        item->Dest = destination->MakeADPObjectD();
    else if (!destination->GetName().empty())
        item->DestName = destination->MakeADPObjectN();
    else
        item->DestString = destination->MakeADPObjectS();
    m_Core->DocumentADP.AddNewObject(item);

    DictionaryPtr self = m_Dictionary;
    self.MarkModified();
    if (position > 0) {
        DictionaryPtr previous = kids[position - 1];
        previous.MarkModified();
        previous->Next = item;
        item->Prev = previous;
    } else {
        self->First = item;
    }
    if (position < kids.size()) {
        DictionaryPtr next = kids[position];
        next.MarkModified();
        next->Prev = item;
        item->Next = next;
    } else {
        self->Last = item;
    }
    const long long count = CountOf(self);
    SetCount(self, count < 0 ? count - 1 : count + 1);
    if (count >= 0)
        AdjustAncestors(self, 1);
    return Ptr(new Outline(item, m_Core));
}

void Outline::RemoveKid(std::size_t index)
{
    const std::vector<DictionaryPtr> kids = Kids();
    if (index >= kids.size())
        PDL_THROW(ERR_WRONG_PARAM, index);
    DictionaryPtr self = m_Dictionary;
    DictionaryPtr kid = kids[index];
    const long long count = CountOf(self);
    const long long kidCount = CountOf(kid);
    if (kidCount > 0 && (count < 0 ? -count : count) <= kidCount)
        PDL_THROW(ERR_PDF_STRUCTURE, count);

    const DictionaryPtr previous = index > 0 ? kids[index - 1] : DictionaryPtr();
    const DictionaryPtr next = index + 1 < kids.size() ? kids[index + 1] : DictionaryPtr();
    self.MarkModified();
    if (!previous.IsEmpty()) {
        DictionaryPtr held = previous;
        held.MarkModified();
        held->Next = next;
    } else {
        self->First = next;
    }
    if (!next.IsEmpty()) {
        DictionaryPtr held = next;
        held.MarkModified();
        held->Prev = previous;
    } else {
        self->Last = previous;
    }
    const long long removed = 1 + (kidCount > 0 ? kidCount : 0);
    if (count != 0)
        SetCount(self, count > 0 ? count - removed : count + removed);
    if (count > 0)
        AdjustAncestors(self, -removed);
}

boost::shared_ptr<Destination> Outline::GetDestination() const
{
    DictionaryPtr self = m_Dictionary;
    if (self->Parent.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    if (!self->Dest.IsEmpty())
        return boost::shared_ptr<Destination>(new Destination(false, self->Dest, m_Core));
    if (!self->DestName.IsEmpty())
        return boost::shared_ptr<Destination>(new Destination(false, self->DestName, m_Core));
    if (!self->DestString.IsEmpty())
        return boost::shared_ptr<Destination>(new Destination(false, self->DestString, m_Core));
    if (!self->A.IsEmpty())
        return boost::shared_ptr<Destination>();
    PDL_THROW(ERR_PDF_STRUCTURE);
}

bool Outline::IsOpen() const
{
    DictionaryPtr self = m_Dictionary;
    return CountOf(self) > 0;
}

void Outline::SetOpen(bool open)
{
    DictionaryPtr self = m_Dictionary;
    if (IsOpen() == open)
        return;
    if (!HasCount(self))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const long long count = CountOf(self);
    if (count == 0)
        return;
    self.MarkModified();
    // The ancestors see the children appear or disappear.
    if (count < 0) {
        SetCount(self, -count);
        AdjustAncestors(self, -count);
    } else {
        AdjustAncestors(self, -count);
        SetCount(self, -count);
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
