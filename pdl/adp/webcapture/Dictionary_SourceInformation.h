#pragma once
// The source information of web-captured content: where it came from (/AU,
// a URL string or a URL alias dictionary, which must be there), when, and
// the command that fetched it.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Date;
class Dictionary_URL_Alias;
class Dictionary_WebCapture_Command;
class Integer;

class Dictionary_SourceInformation : public TypedDictionary<Dictionary_SourceInformation> {
    PDL_ADP_TYPED(Dictionary_SourceInformation)

    // /AU as ASCII text, or as a URL alias dictionary.
    ASCIIString AU;
    Memory::SwapablePtr<Dictionary_URL_Alias> AU_Alias;
    Memory::SwapablePtr<Date> TS;
    Memory::SwapablePtr<Date> E;
    Memory::SwapablePtr<Integer> S;
    Memory::SwapablePtr<Dictionary_WebCapture_Command> C;
};

typedef Memory::SwapablePtr<Dictionary_SourceInformation> Dictionary_SourceInformationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
