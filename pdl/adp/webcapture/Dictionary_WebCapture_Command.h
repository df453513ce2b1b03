#pragma once
// A web-capture command: the URL fetched (/URL, which must be there), levels,
// flags, posted data with its content type, request headers and settings.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_WebCapture_CommandSettings;
class Integer;
class Stream;
class String;

class Dictionary_WebCapture_Command : public TypedDictionary<Dictionary_WebCapture_Command> {
    PDL_ADP_TYPED(Dictionary_WebCapture_Command)

    ASCIIString URL;
    Memory::SwapablePtr<Integer> L;
    Memory::SwapablePtr<Integer> F;
    // /P as a string, or as a stream.
    Memory::SwapablePtr<String> P;
    Memory::SwapablePtr<Stream> P_Stream;
    ASCIIString CT = ASCIIConvert("application/x-www-form-urlencoded");
    Memory::SwapablePtr<String> H;
    Memory::SwapablePtr<Dictionary_WebCapture_CommandSettings> S;
};

typedef Memory::SwapablePtr<Dictionary_WebCapture_Command> Dictionary_WebCapture_CommandPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
