#pragma once
// A form XObject: a content stream (the stream's data, m_Data) with its own
// box, matrix and resources. Reading fetches only the target of /OC; the
// resources and the other members stay unloaded until used.
#include <array>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Date;
class Dictionary_GroupAttributes;
class Dictionary_OC_Group;
class Dictionary_OC_Membership;
class Dictionary_OPI_Version;
class Dictionary_PagePiece;
class Dictionary_Reference;
class Dictionary_Resource;
class Integer;
class Name;
class Stream_Metadata;

class Stream_XObject_Form : public TypedStream<Stream_XObject_Form> {
    PDL_ADP_TYPED(Stream_XObject_Form)

    Memory::SwapablePtr<Integer> FormType;
    // Always written. Read normalised (lower-left at the minima); a box that
    // cannot be read leaves zeros and is kept as read.
    std::array<double, 4> BBox = {0, 0, 0, 0};
    std::array<double, 6> Matrix = {1, 0, 0, 1, 0, 0};
    Memory::SwapablePtr<Dictionary_Resource> Resources;
    Memory::SwapablePtr<Dictionary_GroupAttributes> Group;
    Memory::SwapablePtr<Dictionary_Reference> Ref;
    Memory::SwapablePtr<Stream_Metadata> Metadata;
    Memory::SwapablePtr<Dictionary_PagePiece> PieceInfo;
    Memory::SwapablePtr<Date> LastModified;
    Memory::SwapablePtr<Integer> StructParent;
    Memory::SwapablePtr<Integer> StructParents;
    Memory::SwapablePtr<Dictionary_OPI_Version> OPI;
    // /OC as a group, or as a membership dictionary (written when both are
    // set).
    Memory::SwapablePtr<Dictionary_OC_Group> OCGroup;
    Memory::SwapablePtr<Dictionary_OC_Membership> OCMembership;
    Memory::SwapablePtr<ADP::Name> Name;
};

typedef Stream_XObject_Form::Ptr Stream_XObject_FormPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
