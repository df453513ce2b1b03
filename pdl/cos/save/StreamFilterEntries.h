#pragma once
// What the compression of a stream before writing shares between PDF and FDF
// files: reading an image XObject's size, depth and colour space, and
// recording a newly applied filter in front of /Filter and /DecodeParms.
#include <cstdint>
#include <string>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Object;
class ObjectSource;

namespace StreamFilters {

struct ImageProperties {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool mask = false;
    std::uint8_t bitsPerComponent = 0;
    std::string colorSpace;
};

// The value with one reference followed through the source.
ConstObjectPtr Follow(const ConstObjectPtr& value, const ObjectSource& source);
bool IsName(const ConstObjectPtr& value, const char* text);
// A gray, RGB or CMYK family name, abbreviations included.
bool IsColorFamily(const std::string& name);

// The image entries (full key first, then the abbreviation), every one
// checked before anything changes: "PDL::ERR_PDF_OBJECT_DAMAGED" for a
// missing or malformed entry. 16 bits per component throw `sixteenBitsError`
// unless it is 0. A mask's DeviceGray colour space is removed (refused when
// strict), as the mask carries no colour of its own.
ImageProperties ReadImageProperties(Object& stream, const ObjectSource& source, bool strict, int sixteenBitsError);

// Refuses, before any data changes, filter entries that a new filter could
// not be put in front of: /Filter neither name nor array, the parameters
// neither dictionary nor null beside a name, nor an array of the same length
// beside an array ("PDL::ERR_PDF_OBJECT_DAMAGED"). The entries are read as
// FilterEntries.h reads them, references followed through `source`.
void CheckFilterEntries(const Object& stream, const ObjectSource& source);
// Puts the filter `name` with its parameters (null for none; another kind
// than a dictionary: "PDL::ERR_INCONSISTENCY") in front of the stream's
// filter list, so that the list stays in decoding order. The lists are
// written directly, under /Filter and /DecodeParms.
void RecordFilter(Object& stream, const char* name, ObjectPtr parms, const ObjectSource& source);

} // namespace StreamFilters
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
