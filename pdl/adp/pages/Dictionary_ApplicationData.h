#pragma once
// One application's data in a page-piece dictionary: when it last changed the
// object and its private data, kept as an opaque object.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Date;
class Stub;

class Dictionary_ApplicationData : public TypedDictionary<Dictionary_ApplicationData> {
    PDL_ADP_TYPED(Dictionary_ApplicationData)

    Memory::SwapablePtr<Date> LastModified;
    Memory::SwapablePtr<Stub> Private;
};

typedef Dictionary_ApplicationData::Ptr Dictionary_ApplicationDataPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
