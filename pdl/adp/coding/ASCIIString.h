#pragma once
// Text that holds only the bytes 0 to 127, in a character type of its own so
// that a byte string read from a file cannot pass as ASCII text unchecked.
// Text crosses to and from std::string only through ASCIIConvert.
#include <string>

namespace Talvorennick {
namespace PDL {
namespace ADP {

enum class ASCIIChar : unsigned char {};
typedef std::basic_string<ASCIIChar> ASCIIString;

// The same bytes; a byte of 128 or more throws "PDL::ERR_WRONG_PARAM" with
// that byte (as a signed 8-bit number) and the whole text. Zero bytes pass.
ASCIIString ASCIIConvert(const std::string& text);
// The same bytes; never fails.
std::string ASCIIConvert(const ASCIIString& text);

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
