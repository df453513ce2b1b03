#pragma once
// The ICC profile stream of an ICCBased colour space: the profile bytes are
// the stream's data; N gives the number of colour components.
#include <cstdint>
#include <vector>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ColorSpace;
class Stream_Metadata;

class Stream_ICC_Profile : public TypedStream<Stream_ICC_Profile> {
    PDL_ADP_TYPED(Stream_ICC_Profile)

    // Required ("PDL::ERR_PDF_STRUCTURE" when absent); any value 0 to 255.
    std::uint8_t N = 0;
    Memory::SwapablePtr<ColorSpace> Alternate;
    // 2 x N values; N pairs of 0 and 1 when /Range is absent, empty when it
    // holds another number of values (the entry is then written back as read).
    std::vector<double> Range;
    Memory::SwapablePtr<Stream_Metadata> Metadata;
};

typedef Stream_ICC_Profile::Ptr Stream_ICC_ProfilePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
