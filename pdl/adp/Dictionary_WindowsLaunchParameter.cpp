#include "pdl/adp/Dictionary_WindowsLaunchParameter.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<std::string, Dictionary_WindowsLaunchParameter::O> s_OMap = {
    {"open", Dictionary_WindowsLaunchParameter::O::open}, {"print", Dictionary_WindowsLaunchParameter::O::print}};

} // namespace

PDL_ADP_SCHEMA(Dictionary_WindowsLaunchParameter)
{
    return Schema<Self>()
        .Member("F", &Self::F)
        .Member("D", &Self::D)
        .Member("O", &Self::o, s_OMap)
        .OmitDefault()
        .Member("P", &Self::P);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
