#include "pdl/adp/webcapture/Dictionary_SourceInformation.h"

#include "pdl/adp/Date.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/webcapture/Dictionary_URL_Alias.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_Command.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// A string (read strictly as ASCII text), else a URL alias dictionary; any
// other value is kept as read.
bool ReadAU(Dictionary_SourceInformation& info, Document& document, const COS::ConstObjectPtr& value, bool)
{
    if (!String::Create(document, value, true).IsEmpty())
        return GetString(document, value, info.AU, true);
    info.AU_Alias = Dictionary_URL_Alias::Create(document, value, true);
    return !info.AU_Alias.IsEmpty();
}

COS::ObjectPtr WriteAU(const Dictionary_SourceInformation& info)
{
    if (!info.AU.empty())
        return MakeString(info.AU);
    return info.AU_Alias.IsEmpty() ? COS::ObjectPtr() : Serialize(info.AU_Alias);
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_SourceInformation)
{
    return Schema<Self>()
        .Custom("AU", ReadAU, WriteAU).Required(ERR_PDF_STRUCTURE)
        .Member("TS", &Self::TS)
        .Member("E", &Self::E)
        .Member("S", &Self::S)
        .Member("C", &Self::C);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
