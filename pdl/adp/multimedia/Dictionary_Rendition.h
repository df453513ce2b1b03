#pragma once
// A rendition (/Type /Rendition): a media clip with its play and screen
// parameters (/S /MR), or an ordered list of alternative renditions (/S /SR,
// /R must be there). The entries of the other kind are kept as read.
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Array;
class Dictionary_MediaClip;
class Dictionary_Media_PlayParameters;
class Dictionary_Media_ScreenParameters;
class Dictionary_Rendition_MH_BE;
class TextString;

class Dictionary_Rendition : public TypedDictionary<Dictionary_Rendition> {
    PDL_ADP_TYPED(Dictionary_Rendition)

    enum class Subtype : std::uint32_t { MR = 0, SR = 1 };

    Subtype S = Subtype::MR;
    Memory::SwapablePtr<TextString> N;
    Memory::SwapablePtr<Dictionary_Rendition_MH_BE> MH;
    Memory::SwapablePtr<Dictionary_Rendition_MH_BE> BE;
    Memory::SwapablePtr<Dictionary_MediaClip> C;
    Memory::SwapablePtr<Dictionary_Media_PlayParameters> P;
    Memory::SwapablePtr<Dictionary_Media_ScreenParameters> SP;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_Rendition> > > R;
};

typedef Memory::SwapablePtr<Dictionary_Rendition> Dictionary_RenditionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
