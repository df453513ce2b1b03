#include "pdl/adp/multimedia/Stream_Sound.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<COS::NameString, Stream_Sound::E>& Encodings()
{
    static const Bimap<COS::NameString, Stream_Sound::E> table = {
        {COS::NameConvert("Raw"), Stream_Sound::E::Raw},
        {COS::NameConvert("Signed"), Stream_Sound::E::Signed},
        {COS::NameConvert("muLaw"), Stream_Sound::E::muLaw},
        {COS::NameConvert("ALaw"), Stream_Sound::E::ALaw}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Stream_Sound)
{
    return Schema<Self>()
        .Type({"Sound"})
        .Member("R", &Self::R).Present(ERR_PDF_STRUCTURE)
        .Member("C", &Self::C)
        .Member("B", &Self::B)
        .Member("E", &Self::Encoding, Encodings()).Strict().OmitDefault()
        .Member("CO", &Self::CO);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
