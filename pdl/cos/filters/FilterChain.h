#pragma once
// Decoding of a stream through the whole list of filters its dictionary names.
#include <cstdint>

#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/filters/FilterFrame.h"

namespace Talvorennick {
namespace CEL {
class Errors;
}

namespace PDL {
namespace COS {

class ObjectSource;
class Object;

namespace Filter {

// Runs the decoding function of each filter in /Filter over the stream's data,
// in order, with the matching entry of /DecodeParms (or "DecodeParams"), then
// erases /Filter, /DecodeParms and /DecodeParams; /Length stays. False, with
// nothing changed, for empty data or no /Filter. `source` resolves
// references and may be null; `strict` refuses the short filter names and the
// filters that `version` does not have yet.
//
// Not a stream: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION". A parameter list of
// another length than the filter list, a filter entry that is not a name or an
// unknown name: "PDL::ERR_PDF_SYNTAX". A filter the version does not have:
// "PDL::ERR_PDF_OBJECT_DAMAGED". "Crypt": "PDL::ERR_INCONSISTENCY" (decryption
// removes it before). On failure the data holds the output of the last filter
// that succeeded and the dictionary keeps its filter entries.
bool DecodeFilterChain(Object& stream, const ObjectSource* source, bool strict, PDFVersion version);

// DecodeFilterChain for data that is used as far as it can be read (content
// to draw): when ASCIIHexDecode, ASCII85Decode, FlateDecode or
// RunLengthDecode fails on damaged data ("PDL::ERR_PDF_STREAM_CORRUPTED"), the
// data becomes what that filter decoded before the damage, the filters after
// it run over that, and the filter entries are erased as on success (LZW data
// ends at its first unusable code anyway; any other filter that meets damage
// gives nothing). The errors of the first damage go into `damage`, which is
// empty when there was none. Every other failure throws as DecodeFilterChain
// does.
bool DecodeFilterChainPartly(Object& stream, const ObjectSource* source, bool strict, PDFVersion version,
                             CEL::Errors& damage);

// The bound on the output of every filter of an image stream's chain: the
// image's rows at their largest depth (with a predictor's tag byte each),
// twice over, and an allowance for the headers of a coded image that the
// filters before the last one produce. Decoding more than that from a small
// stream is what makes a decompression bomb, and none of it could be shown.
// A stream that is no image, or has no usable size, has the general bound.
OutputBound ImageOutputBound(const Object& stream, const ObjectSource* source);

// How many filter chains have run over stream data in this process, so that
// callers can show that reading an object's dictionary decodes nothing.
std::uint64_t DecodedFilterChains();

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
