#pragma once
// The PostScript name of a Type 1 font file (PFB segments or PFA text), read
// from the /FontName entry of its clear text. Opening a Type 1 face decrypts
// and parses every glyph program (about a millisecond for each shipped URW
// face); the font index needs the name alone. Only a plain answer is given:
// anything else (another format, a broken segment chain, no /FontName or more
// than one, a name given as a string) is the empty string, and the caller
// then asks the face itself.
#include <string>

namespace Talvorennick {
namespace PDL {
namespace IO {
class File;
}
namespace DAL {
namespace FontKit {

// From the file at `path`; empty when the file cannot be read.
std::string Type1FontName(const std::wstring& path);
// From an open file; empty when it cannot be read.
std::string Type1FontName(const IO::File& file);
// From the clear text of a program (the first PFB segment's bytes or the
// PFA text up to "eexec").
std::string Type1FontNameInClearText(const std::string& text);

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
