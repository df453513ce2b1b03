#include "pdl/adp/annotations/Dictionary_BorderEffect.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<COS::NameString, Dictionary_BorderEffect::S>& BorderEffectSMap()
{
    static const Bimap<COS::NameString, Dictionary_BorderEffect::S> table = {
        {COS::NameConvert("S"), Dictionary_BorderEffect::S::S}, {COS::NameConvert("C"), Dictionary_BorderEffect::S::C}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_BorderEffect)
{
    return Schema<Self>().Member("S", &Self::s, BorderEffectSMap()).OmitDefault().Member("I", &Self::I).OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
