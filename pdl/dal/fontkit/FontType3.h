#pragma once
// The font model of Type 3 fonts: glyphs are content streams of /CharProcs,
// parsed once into operator lists; widths and the bounding box go through
// /FontMatrix. There is no face and there are no glyph indices.
#include <array>
#include <boost/shared_ptr.hpp>

#include "pdl/dal/fontkit/SimpleFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class FontType3 : public SimpleFont {
public:
    // The arguments of BasicFont. No /CharProcs entry:
    // "PDL::ERR_PDF_RESOURCE_DAMAGED". A glyph procedure that cannot be read
    // leaves only its own codes without one (a warning reports it).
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
    std::array<boost::shared_ptr<const ADP::Content::Operators>, 256> m_GlyphProcs;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
