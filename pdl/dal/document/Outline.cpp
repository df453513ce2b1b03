/*
 * Reads and edits the tree of outline items held as linked PDF dictionaries, keeping sibling links
 * and the signed /Count values in step. A node object holds a dictionary handle, the core and the
 * path it was reached through, but no cached children, so each call sees the current state of the
 * dictionaries. Listing children goes through Kids, which rests on OutlineChain. An edit gathers
 * and checks first, then calls Touch on an existing dictionary before changing it, and passes a
 * change in the number of visible entries upward through AdjustAncestors.
 */
#include "pdl/dal/document/Outline.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/ActionEntries.h"
#include "pdl/dal/actions/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Outline::DictionaryPtr OutlineDictPtr;

// Masks tested against /F, not bit positions, so both can be set at once: 3 is bold and italic.
const std::uint32_t kItalic = 1;
const std::uint32_t kBold = 2;

bool HasCount(OutlineDictPtr& item) { return !item->Count.IsEmpty(); }

// A missing /Count reads as 0 here; code that must tell the two apart also asks HasCount.
long long CountOf(OutlineDictPtr& item)
{
    return item->Count.IsEmpty() ? 0 : ADP::Memory::SwapablePtr<ADP::Integer>(item->Count)->m_Value;
}

// Marks an item for rewriting; the rewritten item no longer names a
// structure element (/SE), which the model does not hold.
void Touch(OutlineDictPtr& item)
{
    item.MarkModified();
    item->m_OtherEntries.Erase("SE");
}

// Does not mark the item as modified, so Touch has to be called on it as well.
void SetCount(OutlineDictPtr& item, long long value)
{
    item->Count = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(value));
}

// A loop is reported without an exception, so that the callers go on with the items they have
// gathered.
void WarnLoop()
{
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE);
    COS::ReportWarning(warning);
}

// The chain from `first` along /Next, each item once.
std::vector<OutlineDictPtr> OutlineChain(OutlineDictPtr first)
{
    std::vector<OutlineDictPtr> items;
    // Items are told apart by the identity of their dictionaries, not by content: two items with
    // the same title are both kept.
    std::unordered_set<const void*> seen;
    while (!first.IsEmpty()) {
        // With links A, B, C and back to B, the second sight of B ends the walk and the result is
        // A, B, C.
        if (!seen.insert(first.GetRef()).second) {
            WarnLoop();
            break;
        }
        items.push_back(first);
        const OutlineDictPtr next = first->Next;
        first = next;
    }
    return items;
}

// The items shown below a node once it is open: its children, and below
// each open child what that child shows.
long long ShownBelow(OutlineDictPtr node)
{
    // Trusts the /Count stored on each child instead of descending further. Children with counts
    // 2, -4 and none give (1 + 2) + 1 + 1 = 5: a closed child adds only itself.
    long long shown = 0;
    for (OutlineDictPtr kid : OutlineChain(node->First)) {
        const long long count = CountOf(kid);
        shown += 1 + (count > 0 ? count : 0);
    }
    return shown;
}

// The items above an open `item` see `delta` more (or fewer) entries: each
// open ancestor's /Count changes by it, the first closed one's hidden count
// too, and the walk stops there, since nothing above sees a closed item's
// children.
void AdjustAncestors(OutlineDictPtr item, long long delta)
{
    // Starting the set with the item itself ends the walk if the /Parent links lead back to it, so
    // its own /Count is never changed here.
    std::unordered_set<const void*> seen{item.GetRef()};
    OutlineDictPtr node = item->Parent;
    while (!node.IsEmpty() && seen.insert(node.GetRef()).second) {
        // A count of 0 or none also ends the walk, as there is no open or closed state to carry
        // the change through. With delta 2 and ancestors counting 5, -7 and 10, the results are 7,
        // -9 and an unchanged 10.
        const long long count = CountOf(node);
        if (count == 0)
            return;
        Touch(node);
        if (count < 0) {
            // A closed node stores its count negated, so growth by delta makes the number smaller.
            SetCount(node, count - delta);
            return;
        }
        SetCount(node, count + delta);
        const OutlineDictPtr up = node->Parent;
        node = up;
    }
}

// The destination in its /Dest form on the item, the other forms and /A
// gone.
void StoreDestination(OutlineDictPtr& item, const Destination& destination)
{
    // All three forms are assigned, including those left empty, so a form the item had before
    // cannot survive beside the new one.
    ADP::DestinationPtr explicitD;
    ADP::Memory::SwapablePtr<ADP::Name> name;
    ADP::Memory::SwapablePtr<ADP::ByteString> string;
    WriteActionD(destination, explicitD, name, string);
    item->Dest = explicitD;
    item->DestName = name;
    item->DestString = string;
    item->A = ADP::Memory::SwapablePtr<ADP::Dictionary_Action>();
}

// What an item may lead to: a destination of this document.
void OutlineCheckDestination(const boost::shared_ptr<Destination>& destination, const boost::shared_ptr<Core>& core,
                      bool refuseRemote)
{
    // Null is refused first because the later tests dereference the pointer. A remote destination
    // passes only if the caller allows it and it is not explicit; a local one must belong to the
    // same core.
    if (!destination)
        PDL_THROW(ERR_WRONG_PARAM);
    if (destination->IsRemote()) {
        if (refuseRemote || destination->IsExplicit())
            PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    } else if (destination->GetCore() != core) {
        PDL_THROW(ERR_WRONG_PARAM);
    }
}

} // namespace

Outline::Outline(OutlineDictPtr dictionary, boost::shared_ptr<Core> core)
    : m_Dictionary(std::move(dictionary)), m_Core(std::move(core))
{
    // Tests the members, not the parameters, whose contents have already been moved away.
    if (m_Dictionary.IsEmpty() || !m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
}

Outline::Outline(OutlineDictPtr dictionary, boost::shared_ptr<Core> core, std::vector<OutlineDictPtr> path)
    : Outline(std::move(dictionary), std::move(core))
{
    m_Path = std::move(path);
}

Outline::~Outline() = default;

// The child's path is a copy of this node's path with this node added at the end, the nearest
// ancestor last; GetParent and Kids rely on that.
Outline::Ptr Outline::Child(const OutlineDictPtr& kid) const
{
    std::vector<OutlineDictPtr> path = m_Path;
    path.push_back(m_Dictionary);
    return Ptr(new Outline(kid, m_Core, std::move(path)));
}

// Decided by comparing with the catalog's /Outlines on each call, not by an empty m_Path, which a
// node made directly over an item has too. Without a catalog or /Outlines no node is the root.
bool Outline::IsRoot() const
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = m_Core->Catalog;
    if (catalog.IsEmpty())
        return false;
    const OutlineDictPtr root = catalog->Outlines;
    return !root.IsEmpty() && root.GetRef() == m_Dictionary.GetRef();
}

void Outline::RequireItem() const
{
    if (IsRoot())
        PDL_THROW(ERR_INCONSISTENCY);
}

std::vector<OutlineDictPtr> Outline::Kids() const
{
    OutlineDictPtr self = m_Dictionary;
    // No /First is accepted only with a /Count of 0 or none; another count claims children that
    // cannot be reached.
    if (self->First.IsEmpty()) {
        if (CountOf(self) != 0)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        return {};
    }
    // A node without /Count still lists what /First leads to, so that an
    // insertion keeps the chain. An item on the path from the root (the node
    // itself included) is left out: a caller descending through the
    // children would otherwise never reach the bottom.
    std::vector<OutlineDictPtr> kids = OutlineChain(self->First);
    std::unordered_set<const void*> path{m_Dictionary.GetRef()};
    for (const OutlineDictPtr& ancestor : m_Path)
        path.insert(ancestor.GetRef());
    const auto onPath = [&](const OutlineDictPtr& kid) { return path.count(kid.GetRef()) != 0; };
    // The remaining children keep their chain order, so indexes into the result follow the chain
    // with the left-out items skipped.
    const auto end = std::remove_if(kids.begin(), kids.end(), onPath);
    if (end != kids.end()) {
        WarnLoop();
        kids.erase(end, kids.end());
    }
    return kids;
}

std::size_t Outline::GetKidsNum() const { return Kids().size(); }

Outline::Ptr Outline::GetKid(std::size_t index) const
{
    const std::vector<OutlineDictPtr> kids = Kids();
    if (index >= kids.size())
        PDL_THROW(ERR_WRONG_PARAM, index);
    return Child(kids[index]);
}

void Outline::GetKids(std::vector<Ptr>& kids) const
{
    // Filled separately and swapped in at the end, so an exception leaves the caller's vector as
    // it was.
    std::vector<Ptr> result;
    for (const OutlineDictPtr& kid : Kids())
        result.push_back(Child(kid));
    kids.swap(result);
}

Outline::Ptr Outline::GetParent() const
{
    RequireItem();
    const OutlineDictPtr parent = m_Dictionary->Parent;
    if (parent.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    // Reached through its parent: the parent keeps the rest of the path.
    std::vector<OutlineDictPtr> path;
    // The known path is used only if its last node really is the current /Parent. For a path of
    // root, A the parent A gets the path root; after a mismatch the parent starts with an empty
    // path.
    if (!m_Path.empty() && m_Path.back().GetRef() == parent.GetRef())
        path.assign(m_Path.begin(), m_Path.end() - 1);
    Ptr node(new Outline(parent, m_Core, std::move(path)));
    return node->IsRoot() ? Ptr() : node;
}

std::size_t Outline::GetPos() const
{
    RequireItem();
    OutlineDictPtr parent = m_Dictionary->Parent;
    if (parent.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    // Walks the parent's chain afresh, since the position is not stored and other insertions or
    // removals may have shifted it.
    const std::vector<OutlineDictPtr> siblings = OutlineChain(parent->First);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].GetRef() == m_Dictionary.GetRef())
            return i;
    PDL_THROW(ERR_PDF_STRUCTURE);
}

Outline::Ptr Outline::InsertKid(std::size_t position, const std::wstring& title,
                                boost::shared_ptr<Destination> destination)
{
    // This snapshot supplies the old neighbours of the new item and is not refreshed after the
    // links change.
    const std::vector<OutlineDictPtr> kids = Kids();
    if (position > kids.size())
        PDL_THROW(ERR_WRONG_PARAM, position);
    OutlineCheckDestination(destination, m_Core, true);

    OutlineDictPtr item(new ADP::Dictionary_Outline());
    ADP::Memory::SwapablePtr<ADP::TextString> text(new ADP::TextString());
    text->m_Value = CEL::ToU16(title);
    item->Title = text;
    item->Parent = m_Dictionary;
    // Done before any existing dictionary is touched, so a destination that cannot be written
    // leaves the outline unchanged.
    StoreDestination(item, *destination);

    OutlineDictPtr self = m_Dictionary;
    // Both values are read before the edit. A /Count of 0 on a node that has children is treated
    // like a missing one.
    const bool counted = HasCount(self) && CountOf(self) != 0;
    const long long count = CountOf(self);
    Touch(self);
    if (position > 0) {
        OutlineDictPtr previous = kids[position - 1];
        Touch(previous);
        previous->Next = item;
        item->Prev = previous;
    }
    if (position < kids.size()) {
        OutlineDictPtr next = kids[position];
        Touch(next);
        next->Prev = item;
        item->Next = next;
    }
    m_Core->DocumentADP.AddNewObject(item);
    // In an empty node position 0 is also the end, so the new item becomes both /First and /Last.
    if (position == 0)
        self->First = item;
    if (position == kids.size())
        self->Last = item;

    if (kids.empty()) {
        // The first child opens the node, which then shows one more entry.
        SetCount(self, 1);
        AdjustAncestors(self, 1);
    } else if (!counted) {
        // A node with children but no usable /Count gets the count of its
        // whole chain: shown for the root, hidden (closed) for an item.
        const long long shown = ShownBelow(self);
        SetCount(self, IsRoot() ? shown : -shown);
    } else if (count > 0) {
        // An open node going from 3 to 4 shows one more entry to those above; a closed one goes
        // from -3 to -4 and nobody above notices.
        SetCount(self, count + 1);
        AdjustAncestors(self, 1);
    } else {
        SetCount(self, count - 1);
    }
    return Child(item);
}

void Outline::RemoveKid(std::size_t index)
{
    const std::vector<OutlineDictPtr> kids = Kids();
    if (index >= kids.size())
        PDL_THROW(ERR_WRONG_PARAM, index);
    OutlineDictPtr self = m_Dictionary;
    OutlineDictPtr kid = kids[index];
    const bool counted = HasCount(self);
    const long long count = CountOf(self);
    const long long kidCount = CountOf(kid);
    // An open child takes up itself and its count, so the node must count more than the child
    // does. With 3 on both, the child alone would need 4 and the removal is refused before any
    // link changes.
    if (counted && kidCount > 0 && (count < 0 ? -count : count) <= kidCount)
        PDL_THROW(ERR_PDF_STRUCTURE, count);

    OutlineDictPtr previous = index > 0 ? kids[index - 1] : OutlineDictPtr();
    OutlineDictPtr next = index + 1 < kids.size() ? kids[index + 1] : OutlineDictPtr();
    Touch(self);
    // A missing neighbour means the child was at that end, so the node's own /First or /Last moves
    // instead. Removing the only child empties both.
    if (!previous.IsEmpty()) {
        Touch(previous);
        previous->Next = next;
    } else {
        self->First = next;
    }
    if (!next.IsEmpty()) {
        Touch(next);
        next->Prev = previous;
    } else {
        self->Last = previous;
    }
    // A node without /Count keeps none: its chain is counted by walking.
    if (!counted)
        return;
    // Removing an open child with count 2 takes away 3 entries: a node with 6 goes to 3, one with
    // -6 to -3. A closed child takes away only 1, because its hidden children were never counted
    // here.
    const long long removed = 1 + (kidCount > 0 ? kidCount : 0);
    SetCount(self, count > 0 ? count - removed : count < 0 ? count + removed : 0);
    // Only an open node's loss is visible above it.
    if (count > 0)
        AdjustAncestors(self, -removed);
}

std::wstring Outline::GetTitle() const
{
    RequireItem();
    const ADP::Memory::SwapablePtr<ADP::TextString> title = m_Dictionary->Title;
    if (title.IsEmpty())
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    return CEL::ToWStr(title->m_Value);
}

void Outline::SetTitle(const std::wstring& title)
{
    RequireItem();
    OutlineDictPtr self = m_Dictionary;
    Touch(self);
    ADP::Memory::SwapablePtr<ADP::TextString> text(new ADP::TextString());
    text->m_Value = CEL::ToU16(title);
    self->Title = text;
}

boost::shared_ptr<Destination> Outline::GetDestination() const
{
    RequireItem();
    OutlineDictPtr self = m_Dictionary;
    // Held until the function returns, so it also covers ReadActionD, which is handed the item's
    // own fields.
    const ADP::Memory::AutoLockPtr pin(self);
    // An existing destination is returned even if the item also has /A; GetAction in turn prefers
    // /A, so such an item answers both calls.
    if (self->Dest.IsEmpty() && self->DestName.IsEmpty() && self->DestString.IsEmpty()) {
        if (!self->A.IsEmpty())
            return boost::shared_ptr<Destination>();
        PDL_THROW(ERR_PDF_STRUCTURE);
    }
    return ReadActionD(self->Dest, self->DestName, self->DestString, false, m_Core);
}

void Outline::SetDestination(boost::shared_ptr<Destination> destination)
{
    RequireItem();
    OutlineCheckDestination(destination, m_Core, false);
    // Built before anything changes: a destination without a form fails here.
    OutlineDictPtr written(new ADP::Dictionary_Outline());
    StoreDestination(written, *destination);
    OutlineDictPtr self = m_Dictionary;
    Touch(self);
    StoreDestination(self, *destination);
}

boost::shared_ptr<Action> Outline::GetAction() const
{
    RequireItem();
    OutlineDictPtr self = m_Dictionary;
    const Action::DictionaryPtr action = self->A;
    if (!action.IsEmpty())
        return Action::Create(action, m_Core);
    if (self->Dest.IsEmpty() && self->DestName.IsEmpty() && self->DestString.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    return boost::shared_ptr<Action>();
}

void Outline::SetAction(boost::shared_ptr<const Action> action)
{
    RequireItem();
    if (!action)
        PDL_THROW(ERR_WRONG_PARAM);
    // Made before the item is touched, so a failure here keeps the old target. Afterwards the
    // three destination forms are emptied, leaving /A as the only target.
    const Action::DictionaryPtr made = MakeActionFor(*action, m_Core);
    OutlineDictPtr self = m_Dictionary;
    Touch(self);
    self->Dest = ADP::DestinationPtr();
    self->DestName = ADP::Memory::SwapablePtr<ADP::Name>();
    self->DestString = ADP::Memory::SwapablePtr<ADP::ByteString>();
    self->A = made;
}

void Outline::GetColor(std::vector<double>& color) const
{
    RequireItem();
    // The caller's vector is reset first, so it holds black, not its old content, if the stored
    // size is then refused.
    color.assign(3, 0.0);
    const std::vector<double>& stored = m_Dictionary->C;
    if (stored.empty())
        return;
    if (stored.size() != 3)
        PDL_THROW(ERR_PDF_SYNTAX, stored.size());
    color = stored;
}

void Outline::SetColor(const std::vector<double>& color)
{
    RequireItem();
    if (color.size() != 0 && color.size() != 3)
        PDL_THROW(ERR_WRONG_PARAM, color.size());
    for (double c : color)
        if (!std::isfinite(c))
            PDL_THROW(ERR_WRONG_PARAM);
    std::vector<double> current;
    GetColor(current);
    // Black has two spellings, an empty vector and 0 0 0, and both count as equal to a missing /C.
    const bool black = color.empty() || (color[0] == 0 && color[1] == 0 && color[2] == 0);
    const bool currentBlack = current[0] == 0 && current[1] == 0 && current[2] == 0;
    // An unchanged color returns before Touch, so the item is not rewritten and keeps its /SE.
    // Asking for black where 0 0 0 is stored also leaves that array in place.
    if ((black && currentBlack) || (!color.empty() && color == current))
        return;
    OutlineDictPtr self = m_Dictionary;
    Touch(self);
    self->C = black ? std::vector<double>() : color;
}

bool Outline::IsItalic() const
{
    RequireItem();
    return (m_Dictionary->F & kItalic) != 0;
}

void Outline::SetItalic(bool on) { SetFlag(kItalic, on); }

bool Outline::IsBold() const
{
    RequireItem();
    return (m_Dictionary->F & kBold) != 0;
}

void Outline::SetBold(bool on) { SetFlag(kBold, on); }

void Outline::SetFlag(std::uint32_t bit, bool on)
{
    RequireItem();
    OutlineDictPtr self = m_Dictionary;
    // Setting a flag to the state it already has must not mark the item as modified.
    if (((self->F & bit) != 0) == on)
        return;
    Touch(self);
    // The other bits of /F are kept: clearing mask 1 in 3 leaves 2.
    self->F = on ? (self->F | bit) : (self->F & ~bit);
}

bool Outline::IsOpen() const
{
    OutlineDictPtr self = m_Dictionary;
    return CountOf(self) > 0;
}

void Outline::SetOpen(bool open)
{
    OutlineDictPtr self = m_Dictionary;
    // Closing a node without /Count ends here quietly, as it already reads as closed; only opening
    // one reaches the exception below.
    if (IsOpen() == open)
        return;
    if (!HasCount(self))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const long long count = CountOf(self);
    // With a count of 0 there is no sign to flip, so the request to open has no effect.
    if (count == 0)
        return;
    Touch(self);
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
