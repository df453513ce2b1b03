#pragma once
// The settings of a web-capture command. No entry is modelled: /G and /C are
// kept as read.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_WebCapture_CommandSettings : public TypedDictionary<Dictionary_WebCapture_CommandSettings> {
    PDL_ADP_TYPED(Dictionary_WebCapture_CommandSettings)
};

typedef Memory::SwapablePtr<Dictionary_WebCapture_CommandSettings> Dictionary_WebCapture_CommandSettingsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
