#pragma once
// The appearance dictionary (/AP) of an annotation or a widget: for the
// normal, rollover and down appearance, one form XObject or a subdictionary
// of appearance states, each state a form XObject.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_XObject_Form;
template <class T>
class Dictionary;

class Dictionary_Appearance : public TypedDictionary<Dictionary_Appearance> {
    PDL_ADP_TYPED(Dictionary_Appearance)
    typedef Dictionary<Memory::SwapablePtr<Stream_XObject_Form> > States;

    // The state names of two-state appearances.
    static constexpr const char* NAME_ON = "On";
    static constexpr const char* NAME_OFF = "Off";

    // Each appearance is read into the member of its form; when both members
    // of a pair are set, the subdictionary is written.
    Memory::SwapablePtr<Stream_XObject_Form> N;
    Memory::SwapablePtr<States> N_Dictionary;
    Memory::SwapablePtr<Stream_XObject_Form> R;
    Memory::SwapablePtr<States> R_Dictionary;
    Memory::SwapablePtr<Stream_XObject_Form> D;
    Memory::SwapablePtr<States> D_Dictionary;
};

typedef Memory::SwapablePtr<Dictionary_Appearance> Dictionary_AppearancePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
