#pragma once
// One element of an image's /Alternates: an alternate image and whether it
// is the one to print. No entry is required.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Dictionary_OC_Group;
class Dictionary_OC_Membership;
class Stream_XObject_Image;

class Dictionary_AlternateImage : public TypedDictionary<Dictionary_AlternateImage> {
    PDL_ADP_TYPED(Dictionary_AlternateImage)

    Memory::SwapablePtr<Stream_XObject_Image> Image;
    Memory::SwapablePtr<Boolean> DefaultForPrinting;
    // /OC as a group, or as a membership dictionary (written when both are
    // set).
    Memory::SwapablePtr<Dictionary_OC_Group> OCGroup;
    Memory::SwapablePtr<Dictionary_OC_Membership> OCMembership;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
