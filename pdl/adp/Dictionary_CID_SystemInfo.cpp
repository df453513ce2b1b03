#include "pdl/adp/Dictionary_CID_SystemInfo.h"

#include "pdl/adp/Readers.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Writers.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_CID_SystemInfo Self;

// A string, else "PDL::ERR_PDF_SYNTAX"; its bytes are held, and its text when
// it is 7-bit (otherwise the entry is kept as read, as the peers read it).
template <ASCIIString Self::*text, std::string Self::*bytes>
bool ReadCollectionString(Self& info, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    if (!GetString(document, value, info.*bytes, required))
        return false;
    return GetString(document, value, info.*text, false);
}

template <ASCIIString Self::*text>
COS::ObjectPtr WriteCollectionString(const Self& info)
{
    return MakeString(info.*text);
}

template <ASCIIString Self::*text>
bool CollectionStringIsEmpty(const Self& info)
{
    return (info.*text).empty();
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_CID_SystemInfo)
{
    return Schema<Self>()
        .Custom("Registry", ReadCollectionString<&Self::Registry, &Self::Registry_Bytes>,
                WriteCollectionString<&Self::Registry>, CollectionStringIsEmpty<&Self::Registry>)
        .Required(ERR_PDF_STRUCTURE)
        .Custom("Ordering", ReadCollectionString<&Self::Ordering, &Self::Ordering_Bytes>,
                WriteCollectionString<&Self::Ordering>, CollectionStringIsEmpty<&Self::Ordering>)
        .Required(ERR_PDF_STRUCTURE)
        .Member("Supplement", &Self::Supplement).Required(ERR_PDF_STRUCTURE);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
