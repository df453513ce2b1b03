#include "pdl/adp/fonts/Stream_CMap.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/fonts/Dictionary_CID_SystemInfo.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<long long, Stream_CMap::WMode>& WModes()
{
    static const Bimap<long long, Stream_CMap::WMode> table = {{0, Stream_CMap::WMode::Horizontal},
                                                               {1, Stream_CMap::WMode::Vertical}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Stream_CMap)
{
    return Schema<Self>()
        .Type({"CMap"}, NameRule::Listed, NameRule::Listed)
        .Member("CMapName", &Self::CMapName, AsName).Required(ERR_PDF_SYNTAX)
        .Member("CIDSystemInfo", &Self::CIDSystemInfo).Required(ERR_PDF_SYNTAX)
        .Member("WMode", &Self::wMode, WModes()).OmitDefault()
        // The stream wins when both are set.
        .Alternatives("UseCMap", &Self::UseCMapStream, &Self::UseCMap);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
