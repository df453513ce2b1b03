#pragma once
// What the tokenizer and the content writer agree on about the bytes around
// inline-image data.
#include <string>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

// The white space that separates image data from ID and EI; unlike the
// object parser's, NUL does not count.
inline bool IsEIWhiteSpace(char c) { return c != '\0' && IsWhiteSpace(c); }

// How the first filter of an image's filter entry (a name, or an array whose
// first element is tested by its text) encodes the data: as ASCII text, and
// as ASCII85 in particular. No entry or an empty array: neither. An entry of
// another kind: "PDL::ERR_PDF_SYNTAX".
void FirstFilterEncoding(const ConstObjectPtr& filter, bool& ascii, bool& ascii85);

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
