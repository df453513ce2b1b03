#pragma once
// The font model of composite (Type 0) fonts: an encoding CMap turns codes
// of one or more bytes into CIDs of the one descendant CIDFont, whose /W,
// /DW, /W2, /DW2 and /CIDToGIDMap give widths and glyphs. Text comes from
// /ToUnicode, else from the character collection's CID-to-Unicode CMap,
// else from the Unicode cmap of an embedded TrueType program (reversed, by
// the glyph), else from the CID itself. The Identity collection says no more
// than the CID, so the program's cmap goes before it. An installed substitute
// shows the glyph of that text, ToUnicode's first; a font of a CJK collection
// takes the glyphs its substitute lacks from the collection's shipped face
// (GetFallbackGlyph), so that its text is never left out.
#include <array>
#include <bitset>
#include <memory>
#include <vector>

#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/dal/fontkit/BasicFont.h"
#include "pdl/dal/fontkit/CIDToUnicodeCMap.h"
#include "pdl/dal/fontkit/EncodingCMap.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class FontType0 : public BasicFont {
public:
    // The arguments of BasicFont; the first of /DescendantFonts is the
    // CIDFont. None, or an unset first, is a warning: the codes then have the
    // default metrics and no glyphs, their text through /ToUnicode. CMap
    // failures pass on.
    FontType0(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
              FreeType::Library::Ptr library, const SystemFontMatcher& systemFont);
    ~FontType0() override;

    std::size_t GetCharCodeSize(const std::string& codes) const override;
    std::size_t GetU16Code(const std::string& codes, std::u16string& text) const override;
    std::size_t GetCharCode(const std::u16string& text, std::string& codes) const override;
    // The width, or for vertical writing the vertical displacement.
    double GetWidth(const std::string& codes) const override;
    bool IsHorWriteMode() const override;
    // /W2, else half the horizontal width and the first value of /DW2.
    void GetVerticalOrigin(const std::string& codes, double& vx, double& vy) const override;
    // A font whose missing face is a shipped one reads its text from /W,
    // /DW and its CMaps, and its box from the metrics of that face; both
    // calls then fail with that face's "PDL::ERR_MISSING_RESOURCE".
    FreeType::Face::Ptr GetFace() const override;
    FreeType::GID GetGID(const std::string& codes) const override;
    // A font of a CJK collection drawn with an installed substitute: the
    // glyph of the code's text in the collection's shipped face
    // (FontCollector::GetCollectionFace), opened at the first code that needs
    // it; a face the resources lack: "PDL::ERR_MISSING_RESOURCE" naming its
    // file. A code whose text, other than spaces, that face lacks as well is
    // a warning "PDL::ERR_CANNOT_MAP_CHARACTER" (once a font) with the base
    // font name, the character's "U+XXXX" and the face's file. Any other
    // font: none.
    FreeType::GID GetFallbackGlyph(const std::string& codes, FreeType::Face::Ptr& face) const override;

private:
    PDL::CID CIDOf(const std::string& codes) const;
    // GetU16Code without the answers kept.
    std::size_t FindU16Code(const std::string& codes, std::u16string& text) const;
    // The glyph of a text's single Unicode value (a ligature's letters
    // folded, a surrogate pair joined) in an installed face.
    static FreeType::GID GlyphOfText(FreeType::Face& face, const std::u16string& text);
    // The text whose glyph an installed face shows for the code of CID `cid`:
    // ToUnicode's, else the collection's (whose errors pass on); false for
    // none.
    bool SubstituteText(const std::string& codes, PDL::CID cid, std::u16string& text) const;
    // The glyph of a CID in the embedded program, through /CIDToGIDMap.
    FreeType::GID EmbeddedGID(PDL::CID cid) const;
    // The collection's text of the CID; false when it has none.
    bool CollectionText(PDL::CID cid, std::u16string& text) const;
    // The character the embedded TrueType program's Unicode cmap gives the
    // CID's glyph; false without one.
    bool ProgramText(PDL::CID cid, std::u16string& text) const;
    // The CID of a text's first character through that cmap, for an identity
    // /CIDToGIDMap; 0 when it has none.
    PDL::CID ProgramCID(const std::u16string& text, std::size_t& covered) const;

    ADP::Dictionary_CID_FontPtr m_Descendant;
    EncodingCMap::Ptr m_EncodingCMap;
    CIDToUnicodeCMap::Ptr m_CIDToUnicodeCMap;
    // The CID-to-Unicode CMap is the identity of the Identity collection.
    bool m_IdentityCollection = false;
    // A CIDFontType2 drawn from its embedded program.
    bool m_EmbeddedTrueType = false;
    // A font of a CJK collection drawn with an installed substitute, and the
    // collection's face once opened.
    bool m_CollectionFont = false;
    mutable FreeType::Face::Ptr m_CollectionFace;
    // Whether a code that neither face draws has been reported.
    mutable bool m_CollectionGapWarned = false;
    // By glyph index, the character of the embedded program's Unicode cmap;
    // read on first use.
    mutable std::vector<std::uint32_t> m_ProgramUnicode;
    mutable bool m_ProgramUnicodeRead = false;
    // The position in /W of the first range that holds each CID from
    // m_WidthLow on (kNoRange: none), made on first use for the /W list it
    // names (its storage and length); empty for a list whose ranges span or
    // hold too many CIDs, which is scanned.
    static constexpr std::uint32_t kNoRange = 0xFFFFFFFFu;
    const ADP::Dictionary_CID_Font::W* WidthRange(const std::vector<ADP::Dictionary_CID_Font::W>& ranges,
                                                   PDL::CID cid) const;
    mutable std::vector<std::uint32_t> m_WidthIndex;
    mutable PDL::CID m_WidthLow = 0;
    mutable const void* m_WidthList = nullptr;
    mutable std::size_t m_WidthListSize = 0;
    // The widths GetWidth found for CIDs below 65,536, by CID: the
    // descendant's metrics are read once, as the rest of the model is.
    struct WidthPage {
        std::array<double, 256> width;
        std::bitset<256> known;
    };
    mutable std::array<std::unique_ptr<WidthPage>, 256> m_Widths;
    // The answers of GetU16Code kept by the first bytes of the codes asked
    // about, when neither the encoding nor /ToUnicode has a code longer than
    // two bytes (the answer then depends on those bytes alone): for a first
    // byte alone and followed by each second byte. Failures are not kept.
    struct TextAnswer {
        bool known = false;
        std::uint8_t length = 0;
        std::u16string text;
    };
    struct TextPage {
        TextAnswer alone;
        std::array<TextAnswer, 256> second;
    };
    TextAnswer* KeptText(const std::string& codes) const;
    mutable bool m_ToUnicodeLongestKnown = false;
    mutable std::size_t m_ToUnicodeLongest = 0;
    mutable std::array<std::unique_ptr<TextPage>, 256> m_Texts;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
