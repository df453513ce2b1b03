#pragma once
// The fonts and CMaps the resources provide, which Debian packages ship:
// fonts-urw-base35 (the Type 1 faces of the standard fonts), fonts-liberation2
// (the TrueType stand-ins for Arial, Times New Roman and Courier New),
// fonts-droid-fallback (the face of the Japanese, Chinese and Korean
// collections) and poppler-data (the predefined CMaps). A file of theirs
// that no resource place holds is said as missing, never replaced by another.
#include <string>

#include "CEL/Error.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

// The faces that show the fonts of the CJK collections that are not
// embedded: the first those of Adobe-Japan1, -GB1 and -CNS1, the second those
// of Adobe-Korea1, for the Hangul syllables that the first lacks.
constexpr char kHanFaceFile[] = "DroidSansFallbackFull.ttf";
constexpr char kHangulFaceFile[] = "DroidSansFallback.ttf";

// The Debian package that ships the file `name` of the resource folder
// `folder` ("Fonts" or "CMaps").
std::string PackageOf(const std::wstring& folder, const std::string& name);

// Appends "PDL::ERR_MISSING_RESOURCE" for the file `name` of the resource
// folder `folder`: data the name, the places searched (joined by ", ") and
// the package that ships it. Function and line are the caller's.
void AddMissingResource(CEL::Errors& errors, const char* function, unsigned line, const std::wstring& folder,
                        const std::string& name);

// Whether the list ends in "PDL::ERR_MISSING_RESOURCE".
bool IsMissingResource(const CEL::Errors& errors);
// The name of the file that such a list says is missing; empty for a list
// that does not end so.
std::string MissingFile(const CEL::Errors& errors);

// Whether `name` is one of the predefined CMaps, the names the build found
// among the CMap files it was given.
bool IsPredefinedCMap(const std::string& name);

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick

// Throws the list of one missing-resource entry (AddMissingResource).
#define FONTKIT_THROW_MISSING(folder, name)                                                                 \
    do {                                                                                                      \
        ::Talvorennick::CEL::Errors missing_;                                                                 \
        ::Talvorennick::PDL::DAL::FontKit::AddMissingResource(missing_, __PRETTY_FUNCTION__, __LINE__, folder, \
                                                              name);                                          \
        throw missing_;                                                                                       \
    } while (false)
