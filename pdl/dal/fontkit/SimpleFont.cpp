#include "pdl/dal/fontkit/SimpleFont.h"

#include <algorithm>
#include <cmath>

#include "pdl/adp/fonts/Array_Font_Encoding_Differences.h"
#include "pdl/adp/fonts/Dictionary_Encoding.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/fontkit/Encoding.h"
#include "pdl/dal/fontkit/MetricsFace.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

typedef SimpleFont::EncodingKind Kind;

struct NamedKind {
    const char* name;
    Kind kind;
};

// /Encoding names; "NULL", "null" and "FontSpecific" count as no /Encoding.
const NamedKind l_EncodingNames[] = {
    {"MacRomanEncoding", Kind::MacRoman},   {"WinAnsiEncoding", Kind::WinAnsi},
    {"MacExpertEncoding", Kind::MacExpert}, {"PDFDocEncoding", Kind::PDFDoc},
    {"StandardEncoding", Kind::Standard},   {"SymbolSetEncoding", Kind::Standard},
    {"ZapfDingbatsEncoding", Kind::ZapfDingbats},
};

// /BaseEncoding names; "StandardEncoding" counts as no /BaseEncoding.
const NamedKind l_BaseEncodingNames[] = {
    {"MacRomanEncoding", Kind::MacRoman},
    {"WinAnsiEncoding", Kind::WinAnsi},
    {"MacExpertEncoding", Kind::MacExpert},
};

template <std::size_t N>
bool Lookup(const NamedKind (&table)[N], const std::string& name, Kind& kind)
{
    for (const NamedKind& entry : table) {
        if (name == entry.name) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

void WarnUnknownEncoding(const std::string& name)
{
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_PDF_SYNTAX, name);
    COS::ReportWarning(warning);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of `count` hex digits at `at`; false when one is not a digit.
bool HexValue(const std::string& name, std::size_t at, std::size_t count, std::uint32_t& value)
{
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const int digit = HexDigit(name[i]);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool IsSurrogate(std::uint32_t value) { return value >= 0xD800 && value <= 0xDFFF; }

// Glyph names that spell their Unicode value: "uni" and groups of four hex
// digits (one unit each), or "u" and four to six hex digits (one scalar
// value). Any other name, or a surrogate value, gives nothing.
bool UnicodeOfValueName(const std::string& name, std::u16string& text)
{
    text.clear();
    if (name.size() >= 7 && name.compare(0, 3, "uni") == 0 && (name.size() - 3) % 4 == 0) {
        for (std::size_t at = 3; at < name.size(); at += 4) {
            std::uint32_t unit = 0;
            if (!HexValue(name, at, 4, unit) || IsSurrogate(unit)) {
                text.clear();
                return false;
            }
            text += static_cast<char16_t>(unit);
        }
        return true;
    }
    std::uint32_t value = 0;
    if (name.size() < 5 || name.size() > 7 || name[0] != 'u' || !HexValue(name, 1, name.size() - 1, value) ||
        IsSurrogate(value) || value > 0x10FFFF)
        return false;
    if (value < 0x10000) {
        text.assign(1, static_cast<char16_t>(value));
    } else {
        value -= 0x10000;
        text += static_cast<char16_t>(0xD800 + (value >> 10));
        text += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    }
    return true;
}

// One or two letters, then the decimal digits of `code` (no leading zero).
bool NamesItsCode(const std::string& name, unsigned code)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::size_t letters = 0;
    while (letters < name.size() && letters < 3 && letter(name[letters]))
        ++letters;
    if (letters == 0 || letters > 2)
        return false;
    return name.compare(letters, std::string::npos, std::to_string(code)) == 0;
}

// The one character a "uniXXXX" or "uXXXX[XX]" name spells; false for any
// other name and for a ligature of several.
bool ValueOfName(const std::string& name, std::uint32_t& value)
{
    std::u16string text;
    if (!UnicodeOfValueName(name, text))
        return false;
    value = text[0];
    if (text.size() == 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF)
        value = 0x10000 + ((value - 0xD800) << 10) + (text[1] - 0xDC00u);
    else if (text.size() != 1)
        return false; // a ligature of several characters has no glyph of its own here
    return true;
}

} // namespace

SimpleFont::SimpleFont(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
                       FreeType::Library::Ptr library, const SystemFontMatcher& systemFont)
    : BasicFont(useCounter, cmaps, font, library, systemFont)
{
    const ADP::Memory::AutoLockPtr pin(m_Font);
    const std::string& name = m_Font->Encoding;
    if (!name.empty() && name != "NULL" && name != "null" && name != "FontSpecific") {
        if ((m_BaseNamed = Lookup(l_EncodingNames, name, m_EncodingKind)))
            return;
        // An unknown name loses no font: it counts as absent.
        WarnUnknownEncoding(name);
    } else if (!m_Font->EncodingDictionary.IsEmpty()) {
        const ADP::Dictionary_EncodingPtr& encoding = m_Font->EncodingDictionary;
        const ADP::Memory::AutoLockPtr encodingPin(encoding);
        if (!encoding->BaseEncoding.IsEmpty()) {
            const std::string base = encoding->BaseEncoding->m_Value;
            m_BaseNamed = base == "StandardEncoding";
            if (!base.empty() && base != "StandardEncoding") {
                if ((m_BaseNamed = Lookup(l_BaseEncodingNames, base, m_EncodingKind)))
                    return;
                WarnUnknownEncoding(base);
            }
        }
    }
    m_EncodingKind = ImplicitKind();
}

SimpleFont::~SimpleFont() = default;

SimpleFont::EncodingKind SimpleFont::ImplicitKind() const
{
    if (HasZapfDingbatsName())
        return Kind::ZapfDingbats;
    if (!m_FaceFromEmbedded && !IsFlagSet(Symbolic))
        return Kind::Standard;
    return Kind::BuiltIn;
}

bool SimpleFont::HasZapfDingbatsName() const { return m_BaseFontName.find("ZapfDingbats") != std::string::npos; }

SimpleFont::WidthInputs SimpleFont::ReadWidthInputs() const
{
    WidthInputs inputs;
    const ADP::Memory::AutoLockPtr pin(m_Font);
    inputs.widths = m_Font->Widths;
    inputs.firstChar = m_Font->FirstChar;
    inputs.lastChar = m_Font->LastChar;
    if (!m_Descriptor.IsEmpty()) {
        const ADP::Memory::AutoLockPtr descriptorPin(m_Descriptor);
        if (!m_Descriptor->MissingWidth.IsEmpty()) {
            inputs.hasMissingWidth = true;
            inputs.missingWidth = m_Descriptor->MissingWidth->GetAsDouble();
        }
    }
    return inputs;
}

double SimpleFont::GlyphSpaceWidth(unsigned code, FreeType::GID gid, const WidthInputs& inputs) const
{
    if (inputs.lastChar >= code && inputs.lastChar >= inputs.firstChar && code >= inputs.firstChar &&
        code - inputs.firstChar < inputs.widths.size())
        return inputs.widths[code - inputs.firstChar];
    if (inputs.hasMissingWidth)
        return inputs.missingWidth;
    if (gid != 0 && (m_Face || m_Metrics)) {
        const double width = 1000 * (m_FaceFromEmbedded ? m_Face->GetGlyphHorAdvance(gid, 1)
                                     : m_Face           ? m_Face->GetUnscaledAdvance(gid)
                                                        : m_Metrics->GetUnscaledAdvance(gid));
        // A face standing in for a font the file does not embed matches its
        // metrics to within the face's own grid (2048 units to the em for
        // most); viewers lay such a font out in the whole thousandths of its
        // standard metrics, so the advance is rounded to them. Unrounded,
        // every glyph would be off by up to 0.25 thousandths, and text kept
        // in place across an edit would drift.
        return m_FaceFromEmbedded ? width : std::round(width);
    }
    return 0;
}

std::map<std::uint8_t, std::string> SimpleFont::ReadDifferences() const
{
    const ADP::Memory::AutoLockPtr pin(m_Font);
    const ADP::Dictionary_EncodingPtr& encoding = m_Font->EncodingDictionary;
    if (encoding.IsEmpty())
        return {};
    const ADP::Memory::AutoLockPtr encodingPin(encoding);
    const ADP::Array_Font_Encoding_DifferencesPtr& differences = encoding->Differences;
    if (differences.IsEmpty())
        return {};
    const ADP::Memory::AutoLockPtr differencesPin(differences);
    return differences->GlyphNames;
}

const TextEnc* SimpleFont::BaseTable(bool pdfDocNames) const
{
    switch (m_EncodingKind) {
    case Kind::BuiltIn:
        return nullptr;
    case Kind::Standard:
        return &g_IntEncStandard;
    case Kind::MacRoman:
        return &g_IntEncMacRoman;
    case Kind::WinAnsi:
        return &g_IntEncWinAnsi;
    case Kind::MacExpert:
        return &g_IntEncMacExpert;
    case Kind::PDFDoc:
        return pdfDocNames ? &g_IntEncPDF : nullptr;
    case Kind::ZapfDingbats:
        return &g_IntEncZapfDingbats;
    }
    return nullptr;
}

std::string SimpleFont::GlyphNameOf(unsigned code, const std::map<std::uint8_t, std::string>& differences,
                                    const TextEnc* base) const
{
    std::string name;
    const auto difference = differences.find(static_cast<std::uint8_t>(code));
    if (difference != differences.end())
        name = difference->second;
    else if (base)
        base->GetName(static_cast<unsigned short>(code), name);
    if (name.empty() && code >= 33 && m_EncodingKind == Kind::WinAnsi)
        name = "bullet";
    return name;
}

std::u16string SimpleFont::UnicodeOf(unsigned code, const std::string& name, bool cNumberNames) const
{
    std::u16string text;
    if (m_ToUnicode) {
        std::size_t size = 0;
        if (!m_ToUnicode->FindUnicode(std::string(1, static_cast<char>(code)), size, text))
            text.clear();
        if (text.find(u'\0') != std::u16string::npos)
            text.clear();
        if (!text.empty())
            return text;
    }
    if (name == ".notdef")
        return text;
    if (!name.empty()) {
        const TextEnc* tables[] = {HasZapfDingbatsName() ? &g_UniEncZapfDingbats : nullptr, &g_UniEncAdobe,
                                   &g_UniEncLucidaMath, &g_UniEncAdditional, &g_UniEncTeX};
        for (const TextEnc* table : tables) {
            unsigned short unit = 0;
            if (table && table->GetCode(name, unit))
                return std::u16string(1, static_cast<char16_t>(unit));
        }
        if (UnicodeOfValueName(name, text))
            return text;
        if (cNumberNames && name.size() == 5 && name[0] == 'C') {
            unsigned value = 0;
            for (std::size_t i = 1; i < 5; ++i) {
                if (name[i] < '0' || name[i] > '9')
                    return text; // not a number: this glyph has no text
                value = value * 10 + static_cast<unsigned>(name[i] - '0');
            }
            return std::u16string(1, static_cast<char16_t>(value & 0xFFFF));
        }
        // Fonts that name each glyph after its own code ("a65", "g119") mean
        // the character of the code in the base encoding. A Type 3 font that
        // names none has no program whose encoding could stand behind its
        // codes: the code means itself (0xC2 is "Â", not StandardEncoding's
        // acute), as the peers read it.
        if (!m_ToUnicode && NamesItsCode(name, code)) {
            const ADP::Memory::AutoLockPtr pin(m_Font);
            if (m_Font->subtype == ADP::Dictionary_Font::Subtype::Type3 && !m_BaseNamed)
                return std::u16string(1, static_cast<char16_t>(code));
            const TextEnc* base = BaseTable(false);
            std::string meant;
            if ((base ? base : &g_IntEncStandard)->GetName(static_cast<unsigned short>(code), meant) &&
                meant != name && meant != ".notdef")
                return UnicodeOf(code, meant, false);
        }
        // A name that nothing knows says nothing of the character; the code
        // would be a wrong letter ("angbracketleft" at 0x68 is no "h").
        return text;
    }
    return std::u16string(1, static_cast<char16_t>(code));
}

FreeType::GID SimpleFont::GlyphOfValueName(const std::string& name) const
{
    std::uint32_t value = 0;
    if (!ValueOfName(name, value))
        return 0;
    if (m_Face)
        return GlyphOfUnicode(*m_Face, value);
    return m_Metrics ? GlyphOfUnicode(*m_Metrics, value) : 0;
}

std::size_t SimpleFont::GetCharCodeSize(const std::string&) const
{
    UpdateTimeStamp();
    return 1;
}

std::size_t SimpleFont::GetU16Code(const std::string& codes, std::u16string& text) const
{
    text.clear();
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    text = m_Codes[static_cast<unsigned char>(codes[0])].unicode;
    return 1;
}

std::size_t SimpleFont::GetCharCode(const std::u16string& text, std::string& codes) const
{
    codes.clear();
    if (text.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    std::call_once(m_CodesByTextMade, [this] {
        m_CodesByText.clear();
        for (unsigned code = 0; code < 256; ++code)
            if (!m_Codes[code].unicode.empty())
                m_CodesByText.emplace_back(m_Codes[code].unicode[0], static_cast<std::uint8_t>(code));
        std::sort(m_CodesByText.begin(), m_CodesByText.end());
    });
    // The lowest code whose text starts `text` wins, not the longest text.
    const auto end = m_CodesByText.end();
    for (auto at = std::lower_bound(m_CodesByText.begin(), end, std::make_pair(text[0], std::uint8_t(0)));
         at != end && at->first == text[0]; ++at) {
        const std::u16string& unicode = m_Codes[at->second].unicode;
        if (text.compare(0, unicode.size(), unicode) != 0)
            continue;
        codes.assign(1, static_cast<char>(at->second));
        if (GetWidth(codes) == 0) {
            codes.clear();
            PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
        }
        return unicode.size();
    }
    PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

double SimpleFont::GetWidth(const std::string& codes) const
{
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    return m_Codes[static_cast<unsigned char>(codes[0])].width;
}

bool SimpleFont::IsHorWriteMode() const
{
    UpdateTimeStamp();
    return true;
}

double SimpleFont::GetGlyphAdvance(FreeType::GID gid) const
{
    if (m_Face)
        return m_Face->GetGlyphHorAdvance(gid, 1);
    return m_Metrics ? m_Metrics->GetUnscaledAdvance(gid) : 0;
}

FreeType::Face::Ptr SimpleFont::GetFace() const
{
    UpdateTimeStamp();
    if (m_Metrics)
        throw m_MissingFace;
    return m_Face;
}

FreeType::GID SimpleFont::GetGID(const std::string& codes) const
{
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    return m_Codes[static_cast<unsigned char>(codes[0])].gid;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
