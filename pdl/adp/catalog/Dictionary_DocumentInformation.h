#pragma once
// The document information dictionary (the trailer's /Info, and the /I of an
// article thread): six texts held by value (an empty text stands for an
// absent entry), the creation and modification dates and the trapping state.
// Custom keys, and values the members cannot take (a date without "D:", a
// text that does not decode, /Trapped /Unknown), are kept as read.
#include <cstdint>

#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Date;

class Dictionary_DocumentInformation : public TypedDictionary<Dictionary_DocumentInformation> {
    PDL_ADP_TYPED(Dictionary_DocumentInformation)
    enum class Trapped : std::int32_t { True = 0, False = 1, Unknown = 2 };

    TextString Title;
    TextString Author;
    TextString Subject;
    TextString Keywords;
    TextString Creator;
    TextString Producer;
    Memory::SwapablePtr<Date> CreationDate;
    Memory::SwapablePtr<Date> ModDate;
    // /True or /False; Unknown writes nothing.
    Trapped trapped = Trapped::Unknown;
};

typedef Dictionary_DocumentInformation::Ptr Dictionary_DocumentInformationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
