#pragma once
// The web-capture information dictionary (the catalog's /SpiderInfo): the
// version and the commands that captured the content.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Array;
class Dictionary_WebCapture_Command;
class Number;

class Dictionary_WebCapture_Information : public TypedDictionary<Dictionary_WebCapture_Information> {
    PDL_ADP_TYPED(Dictionary_WebCapture_Information)

    Memory::SwapablePtr<Number> V;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_WebCapture_Command> > > C;
};

typedef Memory::SwapablePtr<Dictionary_WebCapture_Information> Dictionary_WebCapture_InformationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
