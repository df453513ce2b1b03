#pragma once
// Finds every object header ("N G obj") in a file by scanning its bytes, for
// rebuilding a damaged file's cross-reference table and for correcting one
// that is wrong about where objects are; and the numbers that the file's
// headers and references ("N G R") name, so that no new object takes one.
#include <cstdint>
#include <vector>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace CEL {
class ProgressMonitor;
}

namespace PDL {
namespace COS {

// An object header found by scanning the file.
struct ScannedHeader {
    ObjID id;
    std::int64_t offset;
};

// Every header in the file, in file order; numbers outside 1..9,999,999,999
// are left out. `monitor` may be null.
std::vector<ScannedHeader> ScanObjectHeaders(const IO::InputStream::ConstPtr& stream, CEL::ProgressMonitor* monitor);

// A number that the bytes name, and where: the offset of a header, or of a
// reference's "R".
typedef void (*NamedNumberSink)(void* context, ObjNo number, std::int64_t position);

// Every header (with `headers`) and every reference ("N G R") in the file's
// bytes, block by block, numbers outside 1..9,999,999,999 left out; the
// data of object streams, which is compressed, is not looked into. What
// looks like a header or a reference inside a string, a comment or stream
// data counts too.
void ScanNamedNumbers(const IO::InputStream::ConstPtr& stream, bool headers, NamedNumberSink sink, void* context);
// Every reference in decoded data (an object stream's), positions counted
// in the data.
void ScanReferencedNumbers(const std::string& data, NamedNumberSink sink, void* context);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
