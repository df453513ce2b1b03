#pragma once
// The walk over text operators that the text matrices, the boxes and the
// characters of text objects share: the text state as the operators change
// it, and the advance of every item of a TJ in unscaled text space.
//
// An adjustment a moves by a·Tfs·Th along a horizontal line and by a·Tfs
// down a vertical one; a code of width w moves by (w·Tfs + Tc + Tw')·Th
// horizontally and by w·Tfs + Tc + Tw' vertically, Tw' being Tw for the
// one-byte code 32 alone. A glyph's box is w·Tfs·Th wide in both writing
// modes (Tc and Tw are gaps, not glyph) and as high as the font's bounding
// box at the size, raised by the rise; a negative size mirrors it.
#include <cstddef>
#include <functional>
#include <string>

#include "pdl/adp/content/Operator.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/dal/content/TextObject.h"
#include "pdl/dal/fontkit/BasicFont.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_GraphicsStateParameter;
}
namespace DAL {

// The operator a token's iterator stands at; a null entry (an operator
// erased under a live token) is "PDL::ERR_INCONSISTENCY".
const ADP::Content::Operator& OperatorAt(const Token::OpIt& it);

// The length of the code at `pos`: at least 1 and at most what remains, so
// that every walk over a string ends.
std::size_t NextCodeLength(const FontKit::BasicFont& font, const std::string& codes, std::size_t pos);

// Text from a font's mapping, which a file may make ill-formed: a lone
// surrogate becomes U+FFFD.
std::wstring WideOf(const std::u16string& text);

// The text with the Latin ligatures of the font model's table (U+FB00 to
// U+FB04, U+FB06) spelt out in their letters, as the text of a text object
// is given; characters keep the one code point.
std::wstring SpellLigatures(std::wstring text);

// The font and size of a graphics state's /Font: no entry
// "PDL::ERR_INCONSISTENCY"; an entry without both items std::out_of_range.
TextObject::Tffs FontOfState(const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter>& state);

class TextWalk {
public:
    // Called for each code shown: the code, the glyph origin and the advance
    // w·Tfs (without spacing and scaling).
    typedef std::function<void(const std::string& code, double x, double y, double width)> GlyphSink;

    // `extent`: YLo and YHi follow the font (its bounding box is then
    // required, "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION" without one).
    TextWalk(Core& core, Content::ResourcesHandle resources, bool extent);

    // The font and size now in effect; an empty font leaves no model.
    void SetFont(const ADP::Dictionary_FontPtr& font, double size);
    // Follows Tc, Tw, Tz, TL, Ts, Tf and gs; false for any other operator.
    // A Tf whose name the resources lack changes nothing; with no resources
    // a Tf fails with "PDL::ERR_MM_GENERAL_FAILURE" and a gs with
    // "PDL::ERR_INCONSISTENCY".
    bool Apply(const ADP::Content::Operator& op);
    // Moves (x, y) over the items of the TJ. No font:
    // "PDL::ERR_PDF_SYNTAX".
    void Show(const ADP::Content::Operator_TJ& tj, double& x, double& y, const GlyphSink& sink = GlyphSink());
    // The box of a glyph of advance `width` at (x, y).
    PDL::RectAltUTS GlyphBox(double x, double y, double width) const;

    bool HasFont() const { return static_cast<bool>(m_Model); }
    const FontKit::BasicFont& Model() const { return *m_Model; }
    const ADP::Dictionary_FontPtr& FontADP() const { return m_Font; }

    double Tc = 0;
    double Tw = 0;
    double Th = 1;
    double TL = 0;
    double Rise = 0;
    double Tfs = 0;
    bool Horizontal = true;
    double YLo = 0;
    double YHi = 0;

private:
    Core& m_Core;
    Content::ResourcesHandle m_Resources;
    bool m_Extent;
    ADP::Dictionary_FontPtr m_Font;
    FontKit::BasicFont::Ptr m_Model;
};

// Unites `box` into `result`: an empty box adds nothing, an empty result is
// replaced.
void Unite(PDL::RectAltUTS& result, const PDL::RectAltUTS& box);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
