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

// The URL as UTF-8 bytes, kept as given where a URL may hold them: controls,
// the space, '"', '<', '>', '\\', '^', '`', '{', '|', '}' and every byte from
// DEL up are written as "%xx" (lower-case hex), and so is a '%' that starts
// no escape; the escapes of the URL stay as they are.
std::string URI2FileSpecificationStringURL(const std::wstring& url);

// The stored URL text, escapes kept, up to the first NUL, read as UTF-8. Its
// escapes are checked: a '%' with fewer than two characters after it:
// "PDL::ERR_PDF_SYNTAX" with the text and the position of the '%'; two
// characters that are not hex digits: "CEL::wrongFormat" followed by
// "PDL::ERR_PDF_SYNTAX" with the two characters.
std::wstring FileSpecificationStringURL2URI(const std::string& text);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
