/*
 * Binds the entries of a structure element to members, for reading and for writing back. One /P or
 * /K value may fill several members, as ReadP and ReadK offer it to more than one class.
 * WriteFirst saves just one of them, so code that changes /P or /K must empty the members listed
 * ahead of the one it sets.
 */
#include "pdl/adp/structure/Dictionary_StructureElement.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/structure/Dictionary_MarkedContentReference.h"
#include "pdl/adp/structure/Dictionary_ObjectReference.h"
#include "pdl/adp/structure/Dictionary_StructureTreeRoot.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_StructureElement StructSelf;

// The first member set, in member order: members set from one reference all
// write that reference.
COS::ObjectPtr WriteFirst(std::initializer_list<const Memory::SwapablePtrBase*> members)
{
    for (const Memory::SwapablePtrBase* member : members)
        if (!member->IsEmpty())
            return Serialize(*member);
    return COS::ObjectPtr();
}

bool ReadP(StructSelf& element, Document& document, const COS::ConstObjectPtr& value, bool)
{
    // Resolve is off, so a referenced parent stays an unread handle in both members: its class is
    // not known until it is read.
    element.P_TreeRoot = Dictionary_StructureTreeRoot::Create(document, value, false);
    element.P_Element = Dictionary_StructureElement::Create(document, value, false);
    return !element.P_TreeRoot.IsEmpty() || !element.P_Element.IsEmpty();
}

// A direct element is parsed once, as an element only: parsing each direct
// kid three times would cost three to the power of the nesting depth.
bool ReadK(StructSelf& element, Document& document, const COS::ConstObjectPtr& value, bool)
{
    element.K_MCID = Integer::Create(document, value, true);
    element.K_Element = Dictionary_StructureElement::Create(document, value, true);
    // A reference goes on even when the element class took it. A direct dictionary gets here only
    // if that class refused it, for example for a /Type of /MCR.
    if (element.K_Element.IsEmpty() || element.K_Element.IsIndirect()) {
        element.K_MarkedContentReference = Dictionary_MarkedContentReference::Create(document, value, true);
        element.K_ObjectReference = Dictionary_ObjectReference::Create(document, value, true);
    }
    // An array sets none of the four, so the result is false.
    return !element.K_MCID.IsEmpty() || !element.K_Element.IsEmpty() ||
           !element.K_MarkedContentReference.IsEmpty() || !element.K_ObjectReference.IsEmpty();
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_StructureElement)
{
    return Schema<StructSelf>()
        .Type({"StructElem"}, NameRule::AbsentOrListed, NameRule::AbsentOrListed)
        .Member("S", &StructSelf::S)
        .Custom("P", ReadP, [](const StructSelf& e) { return WriteFirst({&e.P_TreeRoot, &e.P_Element}); })
        .Member("ID", &StructSelf::ID)
        .Member("Pg", &StructSelf::Pg)
        .Custom("K", ReadK,
                [](const StructSelf& e) {
                    // K_Element comes first: with a K_MCID of 5 set beside an old K_Element, the
                    // element is written and the 5 is lost.
                    return WriteFirst({&e.K_Element, &e.K_MCID, &e.K_MarkedContentReference, &e.K_ObjectReference});
                })
        .Member("A", &StructSelf::A).Resolve()
        .Member("C", &StructSelf::C).Resolve()
        .Member("R", &StructSelf::R)
        .Member("T", &StructSelf::T)
        .Member("Lang", &StructSelf::Lang)
        .Member("Alt", &StructSelf::Alt)
        .Member("E", &StructSelf::E)
        .Member("ActualText", &StructSelf::ActualText);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
