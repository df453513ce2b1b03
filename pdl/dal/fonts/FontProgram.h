#pragma once
// What kind of font program a face is, for embedding it under the right key,
// and the Type 1 program in the segmented form its font-file stream takes.
#include <cstddef>
#include <string>

struct FT_FaceRec_;

namespace Talvorennick {
namespace PDL {
namespace DAL {

enum class FontProgramKind {
    TrueType,    // glyf outlines, bare or in an OpenType file: /FontFile2
    OpenTypeCFF, // CFF outlines in an OpenType file: /FontFile3 /OpenType
    CFF,         // a bare CFF font: /FontFile3 /Type1C
    Type1,       // PFB or PFA: /FontFile with its three parts
    Other        // nothing a PDF font-file stream holds
};

FontProgramKind GetFontProgramKind(FT_FaceRec_* face);

// A Type 1 program as a font-file stream holds it: the clear text, the
// encrypted part in binary and the trailer, one after another, with the
// length of each. PFB segments are joined, the hex of a PFA decoded. A
// broken segment table or hex text: "PDL::ERR_RESOURCE_DAMAGED".
struct Type1Program {
    std::string Data;
    std::size_t Length1 = 0;
    std::size_t Length2 = 0;
    std::size_t Length3 = 0;
};
Type1Program SplitType1Program(const std::string& bytes);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
