#pragma once
// The value of a short number token, read without an object: what
// Object::ToDouble gives for a numeric object holding the same text.
#include <cstddef>

namespace Talvorennick {
namespace PDL {
namespace COS {

// For the text of a well-formed number (a sign, digits, a point, digits) of
// at most 15 digits; false, and `value` untouched, for any other text.
bool ShortNumberValue(const char* text, std::size_t size, double& value);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
