#pragma once
// The font model of Type 3 fonts: glyphs are content streams of /CharProcs,
// each parsed into an operator list when its glyph is first asked for (text
// never needs them); widths and the bounding box go through /FontMatrix.
// There is no face and there are no glyph indices. The text of a code whose
// glyph name gives no character (nor ToUnicode one) is the code itself;
// ".notdef" has none.
#include <array>
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>

#include "pdl/dal/fontkit/SimpleFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class FontType3 : public SimpleFont {
public:
    // The arguments of BasicFont. No /CharProcs entry leaves every code
    // without a glyph procedure (a warning, "PDL::ERR_PDF_RESOURCE_DAMAGED",
    // reports it); the codes keep their text and widths. A glyph procedure
    // that cannot be read leaves only its own codes without one (a warning
    // reports it when the glyph is first asked for).
    FontType3(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
              FreeType::Library::Ptr library, const SystemFontMatcher& systemFont);
    ~FontType3() override;

    // /FontBBox through /FontMatrix; always false. An empty box:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    bool GetBoundingBox(RectAltTS& box) const override;
    // Always "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    FreeType::Face::Ptr GetFace() const override;
    FreeType::GID GetGID(const std::string& codes) const override;
    // The glyph procedure of the first code. Empty codes:
    // "PDL::ERR_WRONG_PARAM"; a code without one: "PDL::ERR_OBJECT_NOT_FOUND".
    boost::shared_ptr<const ADP::Content::Operators> GetCharProc(const std::string& codes) const override;

private:
    // The /CharProcs name of each code that has a procedure there.
    std::array<std::string, 256> m_GlyphNames;
    // The procedures parsed so far, by code and by name.
    mutable std::array<bool, 256> m_GlyphRead{};
    mutable std::array<boost::shared_ptr<const ADP::Content::Operators>, 256> m_GlyphProcs;
    mutable std::map<std::string, boost::shared_ptr<const ADP::Content::Operators>> m_Parsed;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
