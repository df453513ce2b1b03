#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_DocumentInformation::Trapped Trapped;

// /Unknown is not listed: the default writes nothing, and a file's /Unknown
// is kept as read.
const Bimap<COS::NameString, Trapped>& TrappedNames()
{
    static const Bimap<COS::NameString, Trapped> table = {{COS::NameConvert("True"), Trapped::True},
                                                          {COS::NameConvert("False"), Trapped::False}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_DocumentInformation)
{
    return Schema<Self>()
        .Member("Title", &Self::Title)
        .Member("Author", &Self::Author)
        .Member("Subject", &Self::Subject)
        .Member("Keywords", &Self::Keywords)
        .Member("Creator", &Self::Creator)
        .Member("Producer", &Self::Producer)
        .Member("CreationDate", &Self::CreationDate)
        .Member("ModDate", &Self::ModDate)
        .Member("Trapped", &Self::trapped, TrappedNames())
        .OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
