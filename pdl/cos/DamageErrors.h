#pragma once
// Telling a file's damage apart from a failure of the system.
#include "CEL/Error.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

// True when every entry says that an object is missing or damaged (a
// structure, syntax or stream fault, an object not found, a value out of
// range, a feature the file uses and the library lacks). False for an empty
// list and whenever any entry reports something else: a read error of the
// system ("STD::" entries), lack of memory or resources, a cancellation.
// Callers that tolerate damage (default dictionaries, repair) let those
// others pass.
bool IsMissingOrDamaged(const CEL::Errors& errors);

// Whether the last entry of `errors` is a number or hex digit that does not
// parse ("CEL::wrongFormat", a strict read's): damage of the file too.
bool IsUnparsable(const CEL::Errors& errors);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
