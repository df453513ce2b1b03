#pragma once
// Text between the forms the library is given (a path or a URI) and the forms
// file specifications store: the file name of a plain file specification,
// and the %-escaped 7-bit text of a URL file specification (/FS /URL).
#include <string>

namespace Talvorennick {
namespace PDL {
namespace DAL {

// What follows the last ':', '/' or '\': the text itself when it has none,
// an empty text when it ends with one.
std::wstring URI2FileSpecificationString(const std::wstring& uri);

// Removes doubled backslashes: each pair "\\" goes whole, the search starting
// again from the front, so four in a row vanish and three leave one.
std::wstring FileSpecificationString2URI(const std::wstring& text);

// The URL as UTF-8 bytes with controls, '"', '#', '%', '*', '<', '>', '[' to
// '^', '`' and every byte from '{' up written as "%xx" (lower-case hex).
std::string URI2FileSpecificationStringURL(const std::wstring& url);

// Undoes the escapes (either case of hex digits) and reads the bytes, up to
// the first NUL, as UTF-8. A '%' with fewer than two characters after it:
// "PDL::ERR_PDF_SYNTAX" with the text and the position in the text decoded so
// far; two characters that are not hex digits: "CEL::wrongFormat" followed by
// "PDL::ERR_PDF_SYNTAX" with the two characters.
std::wstring FileSpecificationStringURL2URI(const std::string& text);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
