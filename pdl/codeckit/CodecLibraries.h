#pragma once
// OpenJPEG and jbig2dec, which the kit's JPEG 2000 coding and JBIG2 decoding
// call, are opened at run time on first use rather than linked: opening a
// document, counting or editing its pages decodes no image. The kit's
// functions never throw, so its callers open the library first.
namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

// Opens OpenJPEG, before any JP2_Compress_ or JP2_Decompress_ call. The
// library missing or lacking a function the kit calls:
// "PDL::ERR_MISSING_RESOURCE" with its file name.
void RequireOpenJpeg();

// Opens jbig2dec, before any JB2_Document_ call. Errors as RequireOpenJpeg.
void RequireJbig2Dec();

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
