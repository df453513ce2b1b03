/*
 * Translates /TF between its strings and the TTF enum, through a table and a single schema row.
 */
#include "pdl/adp/multimedia/Dictionary_Media_Permissions.h"

#include <string>

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// Keyed by std::string, where the subtype tables of other dictionaries use COS::NameString,
// because /TF is a string and not a name.
const Bimap<std::string, Dictionary_Media_Permissions::TTF>& TFNames()
{
    static const Bimap<std::string, Dictionary_Media_Permissions::TTF> table = {
        {std::string("TEMPNEVER"), Dictionary_Media_Permissions::TTF::TEMPNEVER},
        {std::string("TEMPEXTRACT"), Dictionary_Media_Permissions::TTF::TEMPEXTRACT},
        {std::string("TEMPACCESS"), Dictionary_Media_Permissions::TTF::TEMPACCESS},
        {std::string("TEMPALWAYS"), Dictionary_Media_Permissions::TTF::TEMPALWAYS}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_Media_Permissions)
{
    // TF is a plain enum with no unset state: a new object already holds TEMPNEVER before anything
    // is read.
    return Schema<Self>()
        .Type({"MediaPermissions"})
        .Member("TF", &Self::TF, TFNames());
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
