#pragma once
// The filter entries of a stream's dictionary, read the one way every user
// of them reads them: /Filter, and the decode parameters under /DecodeParms
// or, when that key is absent, /DecodeParams; a value given by reference is
// the object it names, and so is each element of an array there that is a
// reference. Decoding, the band-by-band reader, a stream's own Crypt filter
// on reading and on writing, the compression of a save and a copy all read
// the entries here, so that filters given by reference mean what the same
// filters given directly mean, wherever they are looked at.
#include <vector>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Object;
class ObjectSource;

struct FilterEntries {
    // /Filter as read, a reference followed; empty when the stream has none.
    ConstObjectPtr filter;
    // The decode parameters as read, a reference followed; empty when there
    // are none, or no /Filter (then they are not looked at).
    ConstObjectPtr parameters;
    // The key that holds the parameters: "DecodeParms" or "DecodeParams";
    // null when there are none.
    const char* parametersKey = nullptr;
};

// The entries of `stream` (a stream, or a stream's dictionary held as one).
// A reference is followed one level through `source`; an array element that
// names a stream, which no array may hold, stays the reference (no filter
// and no parameters are streams). A reference without a source throws
// "PDL::ERR_PDF_SYNTAX", as decoding refuses what it cannot read; the errors
// of reading a referenced object pass through. The values are the stream's
// own where nothing was followed, else new objects: never change them.
FilterEntries ReadFilterEntries(const Object& stream, const ObjectSource* source);

// FilterEntries::filter alone, for those who look at the filters only.
ConstObjectPtr ReadFilterList(const Object& stream, const ObjectSource* source);

// The value of `key` in a dictionary, a reference followed as above (the
// /Name of a Crypt filter's parameters); empty when absent.
ConstObjectPtr FollowedEntry(const Object& dictionary, const char* key, const ObjectSource* source);

// Takes the filters at the positions `drop` marks (as many marks as /Filter
// has elements; a /Filter of one name counts as a list of it) out of the
// stream's filter list, with their parameters where an array of as many
// pairs with them, as `entries` (read from this stream) give them: the
// lists left are written directly into the stream's dictionary, so that
// referenced objects, which other streams may share, stay as they are. When
// no filter is left, /Filter, /DecodeParms and /DecodeParams are erased.
void DropFilters(Object& stream, const FilterEntries& entries, const std::vector<bool>& drop);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
