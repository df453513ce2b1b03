#pragma once
// The appearance characteristics dictionary (/MK) of a widget or a screen
// annotation: rotation, border and background colours, captions, icons, the
// icon fit and the caption's position.
#include <cstdint>
#include <vector>

#include "CEL/Geometry.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_IconFit;
class Stream_XObject_Form;
class TextString;

class Dictionary_AppearanceCharacteristics : public TypedDictionary<Dictionary_AppearanceCharacteristics> {
    PDL_ADP_TYPED(Dictionary_AppearanceCharacteristics)

    // Held in the sense opposite to /R's: (360 - /R) mod 360.
    CEL::RightAngles<CEL::RightAnglesDegsCS> R;
    // Set while the dictionary has a valid colour (1, 3 or 4 components,
    // each 0 to 1); a colour that is not valid stays as read.
    bool BC_Present = false;
    std::vector<double> BC;
    bool BG_Present = false;
    std::vector<double> BG;
    Memory::SwapablePtr<TextString> CA;
    Memory::SwapablePtr<TextString> RC;
    Memory::SwapablePtr<TextString> AC;
    Memory::SwapablePtr<Stream_XObject_Form> I;
    Memory::SwapablePtr<Stream_XObject_Form> RI;
    Memory::SwapablePtr<Stream_XObject_Form> IX;
    Memory::SwapablePtr<Dictionary_IconFit> IF;
    // Caption position 0 to 6; others stay as read.
    std::uint32_t TP = 0;
};

typedef Memory::SwapablePtr<Dictionary_AppearanceCharacteristics> Dictionary_AppearanceCharacteristicsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
