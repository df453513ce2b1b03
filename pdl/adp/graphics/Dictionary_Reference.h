#pragma once
// The reference dictionary of a form XObject (/Ref): the page of another PDF
// file that the form stands for. No entry is required.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;
class Dictionary_FileSpecification;
class Integer;
class String;
class TextString;

class Dictionary_Reference : public TypedDictionary<Dictionary_Reference> {
    PDL_ADP_TYPED(Dictionary_Reference)

    // /F as a file specification dictionary, or as a string; /Page as a page
    // number, or as a page label. The second of a pair is written when both
    // are set.
    Memory::SwapablePtr<Dictionary_FileSpecification> F;
    Memory::SwapablePtr<String> FString;
    Memory::SwapablePtr<Integer> Page;
    Memory::SwapablePtr<TextString> PageLabel;
    // Any number of identifiers; an element that is no string keeps an empty
    // place.
    Memory::SwapablePtr<Array<Memory::SwapablePtr<ByteString> > > ID;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
