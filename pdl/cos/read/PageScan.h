#pragma once
// Tells from the bytes of one object, without reading it, whether the reader
// would surely read a page: a dictionary whose /Type is the direct name /Page
// and that has no /Kids (other keys may repeat), read without a warning (and not followed by a stream
// keyword). The page walk takes such kids as pages without parsing them; any
// object the scan is not sure of is read as usual.
#include <cstddef>
#include <string>

#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

// The object starting at `at` (white space before it skipped).
bool IsPlainPageDictionary(const std::string& bytes, std::size_t at);
// The object after a header "N G obj" naming `id` at the start of the bytes;
// `cut`: the file goes on past them, and a page whose dictionary ends there
// (but for white space) may be a stream's.
bool IsPlainPageObject(const std::string& bytes, const ObjID& id, bool cut = false);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
