#pragma once
// The bytes of a content stream to draw or read text from. A content stream
// whose filter data is damaged part way is used up to the damage, as other
// readers show such a page: one bad stream must not blank a page, a form, a
// pattern or a glyph.
#include <string>

#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class StreamData;
} // namespace ADP

namespace DAL {

// The decoded bytes of `data` (the data of object `objNo`, 0 for a direct
// stream), or when a text or lossless filter meets damage, the bytes decoded
// before it, with a warning: the filter's errors and
// "PDL::ERR_PDF_OBJECT_DAMAGED" with the object number. The stored data is
// left as read. Other failures of decoding throw. Decoded data is kept in
// `data` for later reads unless `keep` is false. `damaged`, when given, tells
// whether the bytes stop at damage.
std::string ReadableContent(const ADP::StreamData& data, COS::ObjNo objNo, bool keep = true,
                            bool* damaged = nullptr);

// ReadableContent of data read once (made for this read): its encoded bytes
// are decoded where they lie rather than copied first (StreamData::
// TakeReadable), and `data` is left empty.
std::string TakeReadableContent(ADP::StreamData& data, COS::ObjNo objNo, bool* damaged = nullptr);

// ReadableContent of data whose decoded bytes are kept, given in place rather
// than copied (for as long as `data` stays pinned and unchanged); `unkept`
// holds the bytes read before damage, which are not kept.
const std::string& ReadableContent(const ADP::StreamData& data, COS::ObjNo objNo, std::string& unkept);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
