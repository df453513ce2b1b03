#pragma once
// The parameters of an embedded file stream (/Params): size, dates, Mac OS
// file information and checksum, carried as given (nothing is computed from
// the data).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Date;
class Dictionary_MacOS_FileInformation;
class Integer;
class String;

class Dictionary_EmbeddedFileParameter : public TypedDictionary<Dictionary_EmbeddedFileParameter> {
    PDL_ADP_TYPED(Dictionary_EmbeddedFileParameter)

    Memory::SwapablePtr<Integer> Size;
    Memory::SwapablePtr<Date> CreationDate;
    Memory::SwapablePtr<Date> ModDate;
    Memory::SwapablePtr<Dictionary_MacOS_FileInformation> Mac;
    Memory::SwapablePtr<String> CheckSum;
};

typedef Dictionary_EmbeddedFileParameter::Ptr Dictionary_EmbeddedFileParameterPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
