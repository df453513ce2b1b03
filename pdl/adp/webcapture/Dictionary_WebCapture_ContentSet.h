#pragma once
// A web-capture content set (page set or image set alike): its pages or
// images, digest, sources, content type, time stamp, title and reference
// counts. No name is checked: /Type and /S are held as read.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class A, class B>
class Array2;
template <class T>
class Array;
class ByteString;
class Date;
class Dictionary_Page;
class Dictionary_SourceInformation;
class Integer;
class Name;
class Stream_XObject_Image;
class TextString;

class Dictionary_WebCapture_ContentSet : public TypedDictionary<Dictionary_WebCapture_ContentSet> {
    PDL_ADP_TYPED(Dictionary_WebCapture_ContentSet)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> S;
    Memory::SwapablePtr<ByteString> ID;
    Memory::SwapablePtr<Array2<Memory::SwapablePtr<Dictionary_Page>, Memory::SwapablePtr<Stream_XObject_Image> > > O;
    // /SI as one source information dictionary, or as an array of them.
    Memory::SwapablePtr<Dictionary_SourceInformation> SI;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_SourceInformation> > > SI_Array;
    ASCIIString CT;
    Memory::SwapablePtr<Date> TS;
    Memory::SwapablePtr<TextString> T;
    Memory::SwapablePtr<ByteString> TID;
    // /R as one reference count, or as an array of them.
    Memory::SwapablePtr<Integer> R;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Integer> > > R_Array;
};

typedef Memory::SwapablePtr<Dictionary_WebCapture_ContentSet> Dictionary_WebCapture_ContentSetPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
