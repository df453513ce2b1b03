#pragma once
// A media clip (/Type /MediaClip): the media itself (/S /MCD, its entries in
// ClipData) or a section of another clip (/S /MCS, whose /D must be there).
// The subtype selects which entries are read and written; those of the other
// kind are kept as read.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class A, class B>
class FixedArray2;
class ByteString;
class Dictionary_FileSpecification;
class Dictionary_Media_ClipData_MH_BE;
class Dictionary_Media_ClipSection_MH_BE;
class Dictionary_Media_Permissions;
class Dictionary_Media_Players;
class Stream_XObject_Form;
class String;
class TextString;

class Dictionary_MediaClip : public TypedDictionary<Dictionary_MediaClip> {
    PDL_ADP_TYPED(Dictionary_MediaClip)

    enum class Subtype { MCD = 0, MCS = 1 };

    // The entries of a media clip data.
    struct SMCD {
        // /D as a file specification or as a form XObject, both read with
        // resolve on; when both are set the form is written.
        Memory::SwapablePtr<Dictionary_FileSpecification> D_FileSpecification;
        Memory::SwapablePtr<Stream_XObject_Form> D_Form;
        ASCIIString CT;
        Memory::SwapablePtr<Dictionary_Media_Permissions> P;
        Memory::SwapablePtr<FixedArray2<Memory::SwapablePtr<String>, Memory::SwapablePtr<ByteString> > > Alt;
        Memory::SwapablePtr<Dictionary_Media_Players> PL;
        Memory::SwapablePtr<Dictionary_Media_ClipData_MH_BE> MH;
        Memory::SwapablePtr<Dictionary_Media_ClipData_MH_BE> BE;
    };

    Subtype S = Subtype::MCD;
    Memory::SwapablePtr<TextString> N;
    SMCD ClipData;
    Memory::SwapablePtr<Dictionary_MediaClip> D;
    Memory::SwapablePtr<FixedArray2<Memory::SwapablePtr<String>, Memory::SwapablePtr<ByteString> > > Alt;
    Memory::SwapablePtr<Dictionary_Media_ClipSection_MH_BE> MH;
    Memory::SwapablePtr<Dictionary_Media_ClipSection_MH_BE> BE;
};

typedef Memory::SwapablePtr<Dictionary_MediaClip> Dictionary_MediaClipPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
