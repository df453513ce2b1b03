#pragma once
// The "JPXDecode" filter: images coded as JPEG 2000 (ISO/IEC 15444-1), JP2
// files or bare codestreams, through the platform's codec kit. Decoded
// samples are PDF image data: rows from the top, components interleaved, at
// the depth the stream's "BitsPerComponent" is then given.
#include <cstdint>
#include <string>

#include "pdl/cos/Compression.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource;
class Object;

namespace Filter {

// Replaces `data` by the decoded samples of every component. The image keys
// come from the stream's dictionary under the full or the short name;
// references are read through `source`, which may be null (then such a key
// throws "PDL::ERR_PDF_SYNTAX"). Unless "ImageMask" is true, the dictionary
// gains "ColorSpace" from the image when it has none, and "BitsPerComponent"
// becomes the depth of the samples. Under an /Indexed "ColorSpace" the
// samples are its palette's indices as coded, unscaled, whatever palette the
// file holds; otherwise a file's palette is applied.
//
// "Width" or "Height" missing or below 1, "SMaskInData" not 0, 1 or 2:
// "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"; "Width", "Height" not numbers,
// "ImageMask" not a boolean: "PDL::ERR_PDF_SYNTAX"; "SMaskInData" not a
// number: "PDL::ERR_NOT_IMPLEMENTED"; "SMask" with a non-zero "SMaskInData",
// or an image of another size than the dictionary's:
// "PDL::ERR_PDF_OBJECT_DAMAGED"; a palette image the kit reports as such:
// "PDL::ERR_PDF_UNSUPPORTED_FEATURE"; a kit failure, samples larger than the
// scratch buffer included: "PDL::ERR_UNKNOWN" with the kit's result. A
// colour the library cannot name when "ColorSpace" is missing:
// "PDL::ERR_IMG_UNRECOGNIZED_FORMAT" (the kit's number) after `data` was
// replaced; any other failure leaves `data` and the dictionary unchanged.
void JPXDecode(std::string& data, Object& stream, const ObjectSource* source);

// Replaces `data`, samples in PDF layout, by a JP2 file. The colour space
// name gives the components: gray, RGB and CMYK names, device or calibrated,
// full or short. Quality 100 is lossless, lower ones lossy. Nothing is
// written into `stream`.
//
// Another colour space: "PDL::ERR_INCONSISTENCY"; fewer bits than width ×
// height × components × bitsPerComponent: "PDL::ERR_PDF_OBJECT_DAMAGED"; a
// width or height of 0, bits outside 1..38 or a quality outside 1..100:
// "PDL::ERR_WRONG_PARAM" (the value); a kit failure, depths above 16 and an
// output larger than the scratch buffer included: "PDL::ERR_UNKNOWN". On
// failure `data` is unchanged.
void JPXEncode(std::string& data, Object& stream, std::uint32_t width, std::uint32_t height,
               std::uint8_t bitsPerComponent, const std::string& colorSpaceName,
               Compression::CMImageComprQuality quality);

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
