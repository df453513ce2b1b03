#pragma once
// The "CCITTFaxDecode" filter: bilevel images coded as ITU-T T.4 (Group 3) or
// T.6 (Group 4).
#include <cstdint>
#include <string>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource;
class Object;

namespace Filter {

// Replaces `data`, `height` rows of `width` pixels padded to whole bytes with
// 0 bits black, by its Group 4 coding, and points `parms` at a new dictionary
// with the decode parameters of that coding. Data shorter than width × height
// × bitsPerComponent bits throws "PDL::ERR_PDF_OBJECT_DAMAGED"; errors of
// libtiff pass through. On failure `data` and `parms` are unchanged.
void CCITTFaxEncode(std::string& data, ObjectPtr& parms, std::uint32_t width, std::uint32_t height,
                    std::uint8_t bitsPerComponent);

// Replaces `data` by its decoded rows of ceil(/Columns / 8) bytes, 0 bits
// black unless /BlackIs1. The parameters come from `parms` (null: defaults),
// the image size from the stream's own dictionary under the full or the short
// key names; references are read through `source`, which may be null (then
// such a value throws "PDL::ERR_PDF_SYNTAX"). libtiff decodes first (not
// Group 3 data without end-of-line codes, nor byte-aligned Group 4 data);
// when it fails, the library's own decoder gives exactly Height ×
// ceil(Width / 8) bytes, or "PDL::ERR_PDF_STREAM_CORRUPTED" where it finds
// no row.
//
// Missing Width or Height, or a value below 1: "PDL::ERR_PDF_OBJECT_DAMAGED";
// Width, Height or BitsPerComponent not a number, ImageMask not a boolean:
// "PDL::ERR_PDF_SYNTAX" with the type code; BitsPerComponent other than 1:
// "PDL::ERR_IMG_UNRECOGNIZED_FORMAT" with the value; neither BitsPerComponent
// 1 nor ImageMask true, /Columns outside 1..32767, /Rows outside 0..2^31-1,
// Height beyond 2^32-1: "PDL::ERR_PDF_STREAM_CORRUPTED"; an output beyond kMaxDecodedSize:
// "PDL::ERR_NOT_ENOUGH_MEMORY". On failure `data` is unchanged.
void CCITTFaxDecode(std::string& data, const Object& stream, const ConstObjectPtr& parms,
                    const ObjectSource* source);

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
