#pragma once
// The Mac OS file information of an embedded file (/Mac of its parameters):
// file type and creator codes, and the resource fork.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Integer;
class Stream;

class Dictionary_MacOS_FileInformation : public TypedDictionary<Dictionary_MacOS_FileInformation> {
    PDL_ADP_TYPED(Dictionary_MacOS_FileInformation)

    Memory::SwapablePtr<Integer> Subtype;
    Memory::SwapablePtr<Integer> Creator;
    Memory::SwapablePtr<Stream> ResFork;
};

typedef Dictionary_MacOS_FileInformation::Ptr Dictionary_MacOS_FileInformationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
