#pragma once
// The base of the font models whose codes are single bytes (Type 1,
// TrueType, Type 3): it settles the base encoding and answers every query
// from a table of 256 entries {glyph, text, width} that the subclass fills
// in its constructor. It also holds the width and Unicode rules that the
// Type 1 and TrueType models share.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "pdl/dal/fontkit/BasicFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class TextEnc;

class SimpleFont : public BasicFont {
public:
    enum class EncodingKind : std::int32_t { BuiltIn, Standard, MacRoman, WinAnsi, MacExpert, PDFDoc, ZapfDingbats };

    struct CodeEntry {
        FreeType::GID gid = 0;
        std::u16string unicode;
        // Text space for a font size of 1: the glyph-space width / 1000.
        double width = 0;
    };

    ~SimpleFont() override;

    std::size_t GetCharCodeSize(const std::string& codes) const override;
    std::size_t GetU16Code(const std::string& codes, std::u16string& text) const override;
    std::size_t GetCharCode(const std::u16string& text, std::string& codes) const override;
    double GetWidth(const std::string& codes) const override;
    bool IsHorWriteMode() const override;
    FreeType::Face::Ptr GetFace() const override;
    FreeType::GID GetGID(const std::string& codes) const override;

    EncodingKind GetEncodingKind() const { return m_EncodingKind; }

protected:
    // What the width rule reads, gathered once per construction.
    struct WidthInputs {
        std::vector<double> widths;
        unsigned firstChar = 0;
        unsigned lastChar = 255;
        bool hasMissingWidth = false;
        double missingWidth = 0;
    };

    // The arguments of BasicFont. Fixes the encoding kind; an /Encoding or
    // /BaseEncoding name it does not know falls back, with a warning, to the
    // kind the font would have without it.
    SimpleFont(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
               FreeType::Library::Ptr library, const SystemFontMatcher& systemFont);

    WidthInputs ReadWidthInputs() const;
    // /Widths, else /MissingWidth (even 0), else the face's advance of a
    // glyph other than 0, else 0; in glyph space (thousandths).
    double GlyphSpaceWidth(unsigned code, FreeType::GID gid, const WidthInputs& inputs) const;
    // The /Differences of the encoding dictionary; empty when there is none.
    std::map<std::uint8_t, std::string> ReadDifferences() const;
    // The table that names the codes of the encoding kind; null for none.
    // PDFDocEncoding names codes only for TrueType fonts.
    const TextEnc* BaseTable(bool pdfDocNames) const;
    bool HasZapfDingbatsName() const;
    // The glyph name of a code: /Differences, else the base table, else
    // "bullet" for a code from 33 up under WinAnsiEncoding; may be empty.
    std::string GlyphNameOf(unsigned code, const std::map<std::uint8_t, std::string>& differences,
                            const TextEnc* base) const;
    // The ToUnicode text of the code, else the text of the glyph name (the
    // glyph lists, then a "uniXXXX" or "uXXXX[XX]" name's own value), else,
    // for a code without a name, the code itself. A name that none of these
    // knows, and ".notdef", give no text. `cNumberNames`: a Type 1 rule, a
    // name C followed by four decimal digits gives that number.
    std::u16string UnicodeOf(unsigned code, const std::string& name, bool cNumberNames) const;
    // The glyph of a "uniXXXX" or "uXXXX[XX]" name of one character through
    // the face's Unicode charmap (the active one when it is Unicode, else
    // the first); 0 for any other name or when the face maps no such value.
    FreeType::GID GlyphOfValueName(const std::string& name) const;

    EncodingKind m_EncodingKind = EncodingKind::BuiltIn;
    // Whether /Encoding or its /BaseEncoding names the base encoding
    // (StandardEncoding too), rather than the kind following from the font.
    bool m_BaseNamed = false;
    std::array<CodeEntry, 256> m_Codes;

private:
    EncodingKind ImplicitKind() const;

    // The codes that have a text, ordered by its first UTF-16 unit and then
    // by code: the text a code encodes starts with that unit, so GetCharCode
    // looks only at the codes of the text's first unit, lowest first. Made on
    // the first GetCharCode, from m_Codes as the subclass's constructor left
    // it.
    mutable std::vector<std::pair<char16_t, std::uint8_t>> m_CodesByText;
    mutable std::once_flag m_CodesByTextMade;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
