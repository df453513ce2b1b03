#include "pdl/adp/multimedia/Dictionary_MovieActivation.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<COS::NameString, Dictionary_MovieActivation::Mode>& Modes()
{
    static const Bimap<COS::NameString, Dictionary_MovieActivation::Mode> table = {
        {COS::NameConvert("Once"), Dictionary_MovieActivation::Mode::Once},
        {COS::NameConvert("Open"), Dictionary_MovieActivation::Mode::Open},
        {COS::NameConvert("Repeat"), Dictionary_MovieActivation::Mode::Repeat},
        {COS::NameConvert("Palindrome"), Dictionary_MovieActivation::Mode::Palindrome}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_MovieActivation)
{
    return Schema<Self>()
        .Member("Rate", &Self::Rate)
        .Member("Volume", &Self::Volume)
        .Member("ShowControls", &Self::ShowControls)
        .Member("Mode", &Self::PlayMode, Modes()).Strict().OmitDefault()
        .Member("Synchronous", &Self::Synchronous);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
