#pragma once
// The PostScript name of a TrueType or OpenType file, read from its 'name'
// table. The font index needs the name alone, and FreeType, to give it,
// opens the face and loads its tables (about a quarter of a millisecond for
// each installed face, read again by every process that builds the index).
// Only a plain answer is given: a single face of TrueType or CFF outlines
// (no collection, no variations) whose tables lie within the file, and whose
// name records of the PostScript name agree with one another, per platform,
// in the characters FreeType keeps; anything else is the empty string, and
// the caller then asks FreeType.
#include <string>

namespace Talvorennick {
namespace PDL {
namespace IO {
class File;
}
namespace DAL {
namespace FontKit {

// From the file at `path`; empty when the file cannot be read.
std::string SfntPostScriptName(const std::wstring& path);
// From an open file; empty when it cannot be read.
std::string SfntPostScriptName(const IO::File& file);
// From the bytes of a whole file.
std::string SfntPostScriptNameOf(const std::string& bytes);

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
