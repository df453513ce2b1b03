#pragma once
// The font model of Type 1 (and multiple-master) fonts: each code gets a
// glyph name (from /Differences, the base encoding or the program itself),
// which leads to the glyph, by name or through a built-in encoding and a
// charmap, and to the Unicode text.
#include <array>
#include <string>

#include "pdl/dal/fontkit/SimpleFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class FontType1 : public SimpleFont {
public:
    // The arguments of BasicFont. A face with charmaps none of which can be
    // selected: "PDL::ERR_UNKNOWN".
    FontType1(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
              FreeType::Library::Ptr library, const SystemFontMatcher& systemFont);
    ~FontType1() override;

    // The glyph name settled for the first code, possibly empty; does not
    // count as a use. Empty codes: "PDL::ERR_WRONG_PARAM".
    std::string GetCharName(const std::string& codes) const override;

private:
    // Each step runs in the font's face (a FreeType::Face) or in the
    // metrics that stand for a standard font's missing face (a MetricsFace),
    // which answer alike. The names, glyphs, widths and texts of the codes:
    template <class Face>
    void FillCodes(Face& face);
    template <class Face>
    void SelectCharmap(Face& face, bool symbolic);
    // The glyph of a named code that the face does not know by name:
    // the code of the name in the encodings that fit each charmap.
    template <class Face>
    FreeType::GID GlyphThroughEncodings(Face& face, const std::string& name) const;
    // The glyph of the code in the selected charmap, else in any charmap.
    template <class Face>
    FreeType::GID GlyphOfCode(Face& face, unsigned code) const;

    std::array<std::string, 256> m_Names;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
