#pragma once
// The "JBIG2Decode" filter: bilevel images coded as JBIG2 (ITU-T T.88) in the
// embedded organisation PDF uses, through the platform's codec kit. Image
// bytes on the library's side are rows of ceil(width / 8) bytes, leftmost
// pixel in the most significant bit, 0 bits black.
#include <cstdint>
#include <string>

#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/PDFVersion.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource;

namespace Filter {

// Replaces `data`, the page's segments, by its decoded rows. The shared
// segments of a /JBIG2Globals stream in `parms` (may be empty) go in front of
// them; that stream is read through `source`, which may be null when there
// are no globals, and decoded as the filter chain decodes with `strict` and
// `version`.
//
// /JBIG2Globals not a reference, or not to a stream, or named again while a
// globals stream is decoded: "PDL::ERR_PDF_STRUCTURE"; a reference with no
// source: "PDL::ERR_PDF_SYNTAX". Empty data: "PDL::ERR_WRONG_PARAM". Not
// exactly one page: "PDL::ERR_PDF_UNSUPPORTED_FEATURE" ("0 or more than one
// page", the count); a page with regions the kit cannot decode:
// "PDL::ERR_PDF_UNSUPPORTED_FEATURE" ("Stream contains regions"). A failure of
// the kit, a page larger than the scratch buffer included: "PDL::ERR_UNKNOWN"
// with the kit's result. On failure `data` is unchanged, except that decoded
// globals may already stand in front of it.
void JBIG2Decode(std::string& data, const ConstObjectPtr& parms, const ObjectSource* source, bool strict,
                 PDFVersion version);

// Replaces `data`, `height` rows of a 1-bit image `width` pixels wide, by a
// lossless JBIG2 stream of one page (no globals; `parms` stays unchanged),
// with a resolution of 3800 dots per metre. Fewer bits than width × height ×
// bitsPerComponent: "PDL::ERR_PDF_OBJECT_DAMAGED"; a width or height of 0:
// "PDL::ERR_WRONG_PARAM" (0); a last row cut short: "PDL::ERR_WRONG_PARAM";
// an output larger than the scratch buffer: "PDL::ERR_UNKNOWN". On failure
// `data` is unchanged.
void JBIG2Encode(std::string& data, ObjectPtr& parms, std::uint32_t width, std::uint32_t height,
                 std::uint8_t bitsPerComponent);

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
