#pragma once
// Plain settings records of a low-level document: how it reads and numbers
// objects, and the format in which it is (to be) written.
#include <cstdint>

#include "pdl/cos/PDFVersion.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

struct Options {
    // Keep up to 10 decoded object streams for later reads.
    bool CacheObjectStreams = true;
    // Let free object numbers be handed out again once every number up to
    // the maximum has an entry.
    bool ReuseFreeNumbers = true;
    // Objects after which the writer closes the object stream it fills.
    std::uint16_t ObjectsPerStream = 200;
    // Classic cross-reference lines in the usual form are scanned from
    // blocks of the file; off, every line is read token by token, which the
    // tests compare the scan with.
    bool ScanTableLines = true;
    // Objects a repair scan finds whose bytes show plainly that they are
    // none of those the repair looks for (no /Type, /Filter or information
    // entries) are not read; off, each is read, which the tests compare with.
    bool ScanRepairedObjects = true;
};

struct PDFFormat {
    PDFVersion Version = 7;
    // The file uses cross-reference streams (and object streams from 1.5).
    bool CRTStream = false;
    // Cross-reference and object streams are Flate-compressed.
    bool Compressed = false;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
