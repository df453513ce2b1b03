#pragma once
// The "ASCIIHexDecode", "ASCII85Decode" and "RunLengthDecode" filters. None
// takes parameters. Each function replaces `data` by its result; on failure
// it throws and leaves `data` as it was. An empty input is returned as it is
// by all but RunLengthEncode.
//
// The decoders given a `beforeDamage` put into it, when they fail,
// the bytes decoded before the failure (what can still be shown of damaged
// content), while `data` stays as it was.
//
// Data that cannot be decoded throws "PDL::ERR_PDF_STREAM_CORRUPTED"; decoded
// output beyond kMaxDecodedSize (FilterFrame.h) throws
// "PDL::ERR_NOT_ENOUGH_MEMORY" as soon as it passes it: the decoders count
// an output larger than the scratch buffer's kept bytes before they hold it
// (CountedDecode.h), and then hold it once.
#include <string>

#include "pdl/cos/filters/FilterFrame.h"

namespace Talvorennick {
namespace CEL {
class Errors;
}

namespace PDL {
namespace COS {
namespace Filter {

// Two lower-case hexadecimal digits per byte, high half first; no ">" and no
// white space.
void ASCIIHexEncode(std::string& data);
// White space is skipped and ">" ends the data (a pending single digit then
// counts as if "0" followed it; without ">" it is dropped). Any other byte
// that is not a hexadecimal digit fails, with the byte as a signed 8-bit
// number for data.
void ASCIIHexDecode(std::string& data);
void ASCIIHexDecode(std::string& data, std::string* beforeDamage);
// The same with another bound on the output, which throws its error.
void ASCIIHexDecode(std::string& data, const OutputBound& bound, std::string* beforeDamage);
// FlateDecodeLimited and then ASCIIHexDecode over the inflated digits, both
// under `bound`, giving what the two give one after the other without
// holding the digits: false, with `data` inflated, when the inflated bytes
// fit the scratch buffer (FlateDecodeWithinBuffer; the caller decodes their
// digits); else true, with `data` decoded from the inflated bytes read piece
// by piece, counted first and then decoded again into a string of their
// size. Without `damage` a failure throws as the two filters would, `data`
// left as it was when the inflation fails and inflated when the digits do.
// With `damage`, each filter's damage ends what it gives, as a chain read as
// far as it can be: the first damage's errors go into `damage` (emptied
// first) and `data` holds what the digits before it decode to; any other
// failure throws, `data` left as the two filters in turn leave it.
bool FlateThenASCIIHexDecode(std::string& data, const OutputBound& bound, CEL::Errors* damage);

// Base-85 groups of five characters "!" to "u" per four bytes, "z" for a
// whole group of zero bytes, a shorter last group for a partial one, and "~>"
// at the end; no white space.
void ASCII85Encode(std::string& data);
// Line feed, carriage return and space are skipped; "~" ends the data.
// Inputs of 1 or 2 bytes, other bytes outside "!" to "u" and "z", "z" inside
// a group, a last group of one character and group values beyond 32 bits
// fail.
void ASCII85Decode(std::string& data);
void ASCII85Decode(std::string& data, std::string* beforeDamage);
void ASCII85Decode(std::string& data, const OutputBound& bound, std::string* beforeDamage);
// FlateThenASCIIHexDecode for ASCII85 groups.
bool FlateThenASCII85Decode(std::string& data, const OutputBound& bound, CEL::Errors* damage);

// Runs of 2 to 128 equal bytes as (257 - count, byte), other bytes as
// literals of up to 128 bytes (count - 1, bytes), then the end byte 128.
void RunLengthEncode(std::string& data);
// Reads up to the end byte 128 or the end of the data. A literal cut short by
// the end of the data, and a run length byte with no byte after it, fail.
void RunLengthDecode(std::string& data);
// The same with another bound on the output, which throws its error.
void RunLengthDecode(std::string& data, const OutputBound& bound);
void RunLengthDecode(std::string& data, const OutputBound& bound, std::string* beforeDamage);

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
