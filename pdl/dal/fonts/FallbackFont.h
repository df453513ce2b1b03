#pragma once
// Fonts that show the characters another font cannot encode: a face that
// has their glyphs, found among the TrueType faces shipped in res/Fonts and
// then the installed ones, embedded as a composite font (Identity-H, a
// subset of only the glyphs used, a ToUnicode map) so that every reader
// draws and extracts them.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pdl/adp/fonts/Dictionary_Font.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Document;
class Dictionary_CID_Font;
class Dictionary_FontDescriptor;
class Stream_FontFile;
class Stream_Font_ToUnicode;
} // namespace ADP
namespace DAL {

// The look a fallback face should share with the font it stands in for.
struct FallbackStyle {
    enum class Family { Sans, Serif, Mono };
    Family family = Family::Sans;
    bool bold = false;
    bool italic = false;
};
// Read from the font's name (its /BaseFont, or a standard font's name) and,
// when there is one, its descriptor's flags.
FallbackStyle FallbackStyleOf(const std::string& baseFont, const ADP::Dictionary_FontPtr& font);

// For each character, the first face that has a glyph for it: the shipped
// Liberation face of the style, then that family's regular face and
// Liberation Sans, then the installed DejaVu faces, then every installed
// TrueType face that allows embedding. Faces in the order first used, each
// with its characters. A character no face has:
// "PDL::ERR_CANNOT_MAP_CHARACTER" with the character.
std::vector<std::pair<std::wstring, std::set<wchar_t> > > ChooseFallbackFaces(const std::set<wchar_t>& chars,
                                                                             const FallbackStyle& style);

// A composite font of the face at `path` for `chars`, not yet in any
// document: each character's two-byte code and width (thousandths of the
// size) and the objects to add to a document with the font.
struct FallbackFont {
    ADP::Dictionary_FontPtr Font;
    ADP::Memory::SwapablePtr<ADP::Dictionary_CID_Font> Descendant;
    ADP::Memory::SwapablePtr<ADP::Dictionary_FontDescriptor> Descriptor;
    ADP::Memory::SwapablePtr<ADP::Stream_FontFile> Program;
    ADP::Memory::SwapablePtr<ADP::Stream_Font_ToUnicode> ToUnicode;
    std::map<wchar_t, std::pair<std::string, double> > Glyphs;
};
// A face whose licence forbids subsetting (fsType bit 8) goes in whole,
// every glyph kept. A face without a glyph for one of the characters:
// "PDL::ERR_CANNOT_MAP_CHARACTER" with it; a face that cannot be cut:
// "PDL::ERR_RESOURCE_DAMAGED".
FallbackFont MakeFallbackFont(const std::wstring& path, const std::set<wchar_t>& chars);
// A face of which no font could be made (damaged): ChooseFallbackFaces
// passes it over from now on, for the life of the process.
void PassOverFallbackFace(const std::wstring& path);
// Adds the font and what it refers to as new indirect objects.
void AddFallbackFont(ADP::Document& document, const FallbackFont& font);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
