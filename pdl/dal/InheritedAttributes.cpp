/*
 * Each attribute lookup first tries the page's own entry and then climbs the page tree. The page
 * overloads go through FromPage, which hands the page's Parent to the node overload of the same
 * lookup. The node overloads go through FromNodes, which asks PageTreeNodeOf at each step whether
 * the handle still names a usable node. Only the media box lookup replaces an empty result, and it
 * does so in its node overload, so both entry points share that default.
 */
#include "pdl/dal/InheritedAttributes.h"

#include <unordered_set>

#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/SwapableRef.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/coding/TypeChecks.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/ObjectReach.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The member of the nearest node from `node` upward that has it; empty when
// none has, or when the chain loops.
template <class T>
ADP::Memory::SwapablePtr<T> FromNodes(PageNodePtr node, ADP::Memory::SwapablePtr<T> ADP::Dictionary_PageTreeNode::*member)
{
    // Nodes are told apart by the reference behind their handle. With A under B and B under A, the
    // walk reads A and B, then fails to insert A again and ends with an empty result.
    std::unordered_set<const void*> visited;
    while (!node.IsEmpty() && visited.insert(node.GetRef()).second) {
        ADP::Dictionary_PageTreeNode* current = PageTreeNodeOf(node);
        if (!current)
            break;
        if (!(current->*member).IsEmpty())
            return current->*member;
        // The parent handle is copied out before `node` is overwritten. `current` belongs to the
        // object `node` holds, so assigning straight from its member could read from an object
        // being released.
        const PageNodePtr parent = current->Parent;
        node = parent;
    }
    return ADP::Memory::SwapablePtr<T>();
}

// The page's own member, else `fromNode` started at the page's parent.
template <class T>
ADP::Memory::SwapablePtr<T> FromPage(const PageADPPtr& page, ADP::Memory::SwapablePtr<T> ADP::Dictionary_Page::*member,
                                     ADP::Memory::SwapablePtr<T> (*fromNode)(const PageNodePtr&))
{
    // This handle lives until the function returns, so `own`, and the Parent passed on by
    // reference, stay valid during the climb.
    PageADPPtr held = page;
    ADP::Dictionary_Page* own = held.operator->();
    if (!(own->*member).IsEmpty())
        return own->*member;
    // An empty Parent is no special case: the loop in FromNodes then never runs, and the result is
    // that of a tree without the entry.
    return fromNode(own->Parent);
}

} // namespace

ADP::Memory::SwapablePtr<ADP::Rectangle> DefaultMediaBox()
{
    // At 72 units to the inch, 612 / 72 = 8.5 and 792 / 72 = 11 inches.
    return ADP::Memory::SwapablePtr<ADP::Rectangle>(new ADP::Rectangle(0.0, 0.0, 612.0, 792.0));
}

ADP::Dictionary_PageTreeNode* PageTreeNodeOf(PageNodePtr& node, bool* damaged)
{
    // Cleared before anything can throw, so the caller's flag has a defined value on every way
    // out.
    if (damaged)
        *damaged = false;
    try {
        return node.operator->();
    } catch (const CEL::Errors& errors) {
        // Only when building fails is the object looked at.
        const ADP::Memory::SwapableRef* record = node.GetRef();
        // Without an indirect record and its document there is no object number to look up or
        // report, so the first error goes on to the caller.
        if (!record || !record->IsIndirect() || !record->m_Document)
            throw;
        const COS::ConstObjectPtr form = ObjectSkeleton(*record->m_Document, record->m_ObjID);
        // An object that cannot be read, or a node that cannot be built, is
        // skipped with a warning: the page below it stays usable.
        if (!form || (form->type == COS::Object::Dictionary &&
                      ADP::GetDictionaryType(*record->m_Document, form, ADP::DictionaryTypeGroup::PageTree) ==
                          ADP::DictionaryType::PageTreeNode)) {
            // The caught list is const; the copy takes the object and generation numbers on top of
            // the original reasons.
            CEL::Errors warning = errors;
            PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, record->m_ObjID.objNo, record->m_ObjID.genNo);
            COS::ReportWarning(warning);
            if (damaged)
                *damaged = true;
        }
        // A readable object of another kind also ends here, with no warning and `damaged` still
        // false: a Parent naming a page just gives null.
        return nullptr;
    }
}

ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> GetInheritedElement_Resource(const PageADPPtr& page)
{
    // The parameter type of FromPage selects the node overload here, so this is not a call back
    // into the same function.
    return FromPage(page, &ADP::Dictionary_Page::Resources, &GetInheritedElement_Resource);
}

ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> GetInheritedElement_Resource(const PageNodePtr& node)
{
    return FromNodes(node, &ADP::Dictionary_PageTreeNode::Resources);
}

ADP::Memory::SwapablePtr<ADP::Rectangle> GetInheritedElement_MediaBox(const PageADPPtr& page)
{
    return FromPage(page, &ADP::Dictionary_Page::MediaBox, &GetInheritedElement_MediaBox);
}

ADP::Memory::SwapablePtr<ADP::Rectangle> GetInheritedElement_MediaBox(const PageNodePtr& node)
{
    const ADP::Memory::SwapablePtr<ADP::Rectangle> found = FromNodes(node, &ADP::Dictionary_PageTreeNode::MediaBox);
    // The default is also used when the walk stopped early at a loop or an unusable node.
    return found.IsEmpty() ? DefaultMediaBox() : found;
}

ADP::Memory::SwapablePtr<ADP::Rectangle> GetInheritedElement_CropBox(const PageADPPtr& page)
{
    return FromPage(page, &ADP::Dictionary_Page::CropBox, &GetInheritedElement_CropBox);
}

ADP::Memory::SwapablePtr<ADP::Rectangle> GetInheritedElement_CropBox(const PageNodePtr& node)
{
    return FromNodes(node, &ADP::Dictionary_PageTreeNode::CropBox);
}

ADP::Memory::SwapablePtr<ADP::Integer> GetInheritedElement_Rotate(const PageADPPtr& page)
{
    return FromPage(page, &ADP::Dictionary_Page::Rotate, &GetInheritedElement_Rotate);
}

ADP::Memory::SwapablePtr<ADP::Integer> GetInheritedElement_Rotate(const PageNodePtr& node)
{
    return FromNodes(node, &ADP::Dictionary_PageTreeNode::Rotate);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
