#pragma once
// Decoding of a stream through the whole list of filters its dictionary names.
#include <cstdint>

#include "pdl/cos/PDFVersion.h"

namespace Talvorennick {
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

// How many filter chains have run over stream data in this process, so that
// callers can show that reading an object's dictionary decodes nothing.
std::uint64_t DecodedFilterChains();

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
