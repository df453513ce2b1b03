#pragma once
// The font model of simple TrueType fonts. A symbolic font reaches its
// glyphs by the code itself (in a (3,0) cmap also at 0xF000, 0xF100 and
// 0xF200 above it); a non-symbolic font with an encoding reaches them
// through the glyph name of each code and its Unicode or Mac OS code, as
// does any encoded font drawn with an installed face standing in for it.
// A symbolic font without /Encoding or /ToUnicode whose embedded face has
// neither a Unicode cmap nor glyph names tells nothing of the characters its
// glyphs show: the text of its codes (their Mac OS Roman characters) is a
// guess (GuessesTextOfCodes), and a subset may show any glyph for a letter.
#include "pdl/dal/fontkit/SimpleFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class FontTrueType : public SimpleFont {
public:
    // The arguments of BasicFont. A face without any cmap that the font
    // needs one of: "PDL::ERR_UNKNOWN".
    FontTrueType(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
                 FreeType::Library::Ptr library, const SystemFontMatcher& systemFont);
    ~FontTrueType() override;

private:
    // Each step runs in the font's face (a FreeType::Face) or in the
    // metrics that stand for a standard font's missing face (a MetricsFace),
    // which answer alike. The glyphs, widths and texts of the codes:
    template <class Face>
    void FillCodes(Face& face);
    // `substitute`: an encoded font drawn with an installed face, whose
    // Unicode cmap serves whatever the encoding.
    template <class Face>
    void SelectCmap(Face& face, bool symbolic, bool encoded, bool substitute);
    template <class Face>
    FreeType::GID GlyphOfName(Face& face, unsigned code, const std::string& name) const;
    // The first glyph of the code and its 0xF000, 0xF100, 0xF200 images
    // where the cmap is (3,0); `found` is false when only the 0xB7
    // fall-back gave a glyph (or none did).
    template <class Face>
    FreeType::GID SymbolicGlyph(Face& face, unsigned code, bool& found) const;
    // The test of GuessesTextOfCodes, once the codes are filled.
    bool TextIsGuessed() const;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
