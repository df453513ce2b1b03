#pragma once
// A portable collection (the catalog's /Collection): a document that presents
// its embedded files as a browsable collection, with the fields shown for
// each file (/Schema), the file shown first (/D), the initial view and the
// sort order. /Type is a plain member: any name is kept.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;
class Dictionary_CollectionSchema;
class Dictionary_CollectionSort;
class Name;

class Dictionary_Collection : public TypedDictionary<Dictionary_Collection> {
    PDL_ADP_TYPED(Dictionary_Collection)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Dictionary_CollectionSchema> Schema;
    // A key of the embedded-files name tree.
    Memory::SwapablePtr<ByteString> D;
    Memory::SwapablePtr<Name> View;
    Memory::SwapablePtr<Dictionary_CollectionSort> Sort;
};

typedef Dictionary_Collection::Ptr Dictionary_CollectionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
