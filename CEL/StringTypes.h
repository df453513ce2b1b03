#pragma once
// The text forms the library keeps its strings in.
#include <string>

namespace Talvorennick {
namespace CEL {

// UTF-8 in unsigned bytes.
typedef std::basic_string<unsigned char> U8String;
// UTF-8 in a plain char string: the form handed to the operating system.
typedef std::string U8StringSys;

} // namespace CEL
} // namespace Talvorennick
