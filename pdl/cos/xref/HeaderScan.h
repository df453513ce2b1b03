#pragma once
// Finds every object header ("N G obj") in a file by scanning its bytes, for
// rebuilding a damaged file's cross-reference table and for correcting one
// that is wrong about where objects are.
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

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
