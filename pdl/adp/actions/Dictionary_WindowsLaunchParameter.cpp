#include "pdl/adp/actions/Dictionary_WindowsLaunchParameter.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<std::string, Dictionary_WindowsLaunchParameter::O>& OMap()
{
    static const Bimap<std::string, Dictionary_WindowsLaunchParameter::O> table = {
        {"open", Dictionary_WindowsLaunchParameter::O::open}, {"print", Dictionary_WindowsLaunchParameter::O::print}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_WindowsLaunchParameter)
{
    return Schema<Self>()
        .Member("F", &Self::F)
        .Member("D", &Self::D)
        .Member("O", &Self::o, OMap())
        .OmitDefault()
        .Member("P", &Self::P);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
