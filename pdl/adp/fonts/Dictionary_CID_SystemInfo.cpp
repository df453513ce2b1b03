#include "pdl/adp/fonts/Dictionary_CID_SystemInfo.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_CID_SystemInfo CIDSelf;

// A string, else "PDL::ERR_PDF_SYNTAX"; its bytes are held, and its text when
// it is 7-bit (otherwise the entry is kept as read, as the peers read it).
template <ASCIIString CIDSelf::*text, std::string CIDSelf::*bytes>
bool ReadCollectionString(CIDSelf& info, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    if (!GetString(document, value, info.*bytes, required))
        return false;
    return GetString(document, value, info.*text, false);
}

template <ASCIIString CIDSelf::*text>
COS::ObjectPtr WriteCollectionString(const CIDSelf& info)
{
    return MakeString(info.*text);
}

template <ASCIIString CIDSelf::*text>
bool CollectionStringIsEmpty(const CIDSelf& info)
{
    return (info.*text).empty();
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_CID_SystemInfo)
{
    return Schema<CIDSelf>()
        .Custom("Registry", ReadCollectionString<&CIDSelf::Registry, &CIDSelf::Registry_Bytes>,
                WriteCollectionString<&CIDSelf::Registry>, CollectionStringIsEmpty<&CIDSelf::Registry>)
        .Required(ERR_PDF_STRUCTURE)
        .Custom("Ordering", ReadCollectionString<&CIDSelf::Ordering, &CIDSelf::Ordering_Bytes>,
                WriteCollectionString<&CIDSelf::Ordering>, CollectionStringIsEmpty<&CIDSelf::Ordering>)
        .Required(ERR_PDF_STRUCTURE)
        .Member("Supplement", &CIDSelf::Supplement).Required(ERR_PDF_STRUCTURE);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
