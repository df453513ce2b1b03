#pragma once
// The web-capture information dictionary (/SpiderInfo).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_WebCapture_Information : public TypedDictionary<Dictionary_WebCapture_Information> {
    PDL_ADP_TYPED(Dictionary_WebCapture_Information)
};

typedef Dictionary_WebCapture_Information::Ptr Dictionary_WebCapture_InformationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
