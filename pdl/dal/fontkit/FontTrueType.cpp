#include "pdl/dal/fontkit/FontTrueType.h"

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/dal/fontkit/Encoding.h"
#include "pdl/dal/fontkit/MetricsFace.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

typedef FreeType::Face::Encoding Cmap;
typedef SimpleFont::EncodingKind Kind;

// The first non-zero glyph of the codes, tried in order.
template <class Face>
FreeType::GID FirstGlyph(const Face& face, std::initializer_list<unsigned long> codes)
{
    for (unsigned long code : codes) {
        const FreeType::GID gid = face.GetGID(code);
        if (gid != 0)
            return gid;
    }
    return 0;
}

} // namespace

FontTrueType::FontTrueType(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
                           FreeType::Library::Ptr library, const SystemFontMatcher& systemFont)
    : SimpleFont(useCounter, cmaps, font, library, systemFont)
{
    if (m_Face)
        FillCodes(*m_Face);
    else
        FillCodes(*m_Metrics);
    m_TextGuessed = TextIsGuessed();
}

bool FontTrueType::TextIsGuessed() const
{
    const ADP::Memory::AutoLockPtr pin(m_Font);
    const bool encoded = !m_Font->Encoding.empty() || !m_Font->EncodingDictionary.IsEmpty();
    if (!m_Face || !m_FaceFromEmbedded || encoded || m_ToUnicode || !IsFlagSet(Symbolic))
        return false;
    if (!m_Face->GetUnicodeOfGlyphs().empty())
        return false;
    for (const CodeEntry& entry : m_Codes)
        if (entry.gid != 0)
            return m_Face->GetGlyphName(entry.gid).empty();
    return false;
}

template <class Face>
void FontTrueType::FillCodes(Face& face)
{
    const ADP::Memory::AutoLockPtr pin(m_Font);
    const bool encoded = !m_Font->Encoding.empty() || !m_Font->EncodingDictionary.IsEmpty();
    const bool wingdings = m_BaseFontName.find("Wingdings") != std::string::npos;
    // The symbolic rule reads the codes in the font program's own cmap. A
    // face that stands in for a font the file does not embed has nothing of
    // that program: an encoded font's codes go by their glyph names to
    // Unicode and the face's Unicode cmap, flagged symbolic or not (office
    // suites flag their unembedded Arial so). Symbol, ZapfDingbats and
    // Wingdings keep the codes of their own symbol faces.
    const bool substitute = encoded && !m_FaceFromEmbedded && !wingdings && m_EncodingKind != Kind::ZapfDingbats &&
                            m_BaseFontName.find("Symbol") == std::string::npos &&
                            m_BaseFontName.find("ZapfDingbats") == std::string::npos;
    const bool symbolic = IsFlagSet(Symbolic) && !substitute;
    const WidthInputs widths = ReadWidthInputs();
    const TextEnc* base = BaseTable(true);
    const std::map<std::uint8_t, std::string> differences = ReadDifferences();

    SelectCmap(face, symbolic, encoded, substitute);

    for (unsigned code = 0; code < 256; ++code) {
        std::string name = GlyphNameOf(code, differences, base);
        if (name.empty() && encoded)
            g_IntEncStandard.GetName(static_cast<unsigned short>(code), name);

        FreeType::GID gid = 0;
        if (!symbolic) {
            gid = encoded ? GlyphOfName(face, code, name) : face.GetGID(static_cast<unsigned long>(code));
        } else {
            bool found = false;
            gid = SymbolicGlyph(face, code, found);
            if (found && !encoded && name.empty() && m_EncodingKind != Kind::ZapfDingbats && !wingdings)
                g_IntEncMacRoman.GetName(static_cast<unsigned short>(code), name);
        }

        CodeEntry& entry = m_Codes[code];
        entry.gid = gid;
        entry.width = GlyphSpaceWidth(code, gid, widths) * 0.001;
        entry.unicode = UnicodeOf(code, name, false);
    }
}

FontTrueType::~FontTrueType() = default;

template <class Face>
void FontTrueType::SelectCmap(Face& face, bool symbolic, bool encoded, bool substitute)
{
    bool selected = false;
    if (symbolic || !encoded)
        selected = face.SetCharmap(Cmap::MSSymbol) || face.SetCharmap(Cmap::MacRoman);
    else if (substitute || m_EncodingKind == Kind::MacRoman || m_EncodingKind == Kind::WinAnsi)
        selected = face.SetCharmap(Cmap::MSUnicode) || face.SetCharmap(Cmap::MacRoman);
    if (selected)
        return;
    if (face.GetCharmapsNum() == 0)
        PDL_THROW(ERR_UNKNOWN);
    face.SetCharmap(Cmap::Any);
}

template <class Face>
FreeType::GID FontTrueType::GlyphOfName(Face& face, unsigned code, const std::string& name) const
{
    const TextEnc* table = nullptr;
    if (face.CharmapEncodingIs(Cmap::MSUnicode))
        table = &g_UniEncAdobe;
    else if (face.CharmapEncodingIs(Cmap::MacRoman))
        table = &g_IntEncMacOS;
    if (!table) {
        // A name that spells its Unicode value says more than the code does
        // in a Unicode charmap of another platform.
        const FreeType::GID gid = face.CharmapEncodingIs(Cmap::Unicode) ? GlyphOfValueName(name) : 0;
        return gid != 0 ? gid : face.GetGID(static_cast<unsigned long>(code));
    }
    if (name.empty())
        return 0;
    unsigned short mapped = 0;
    if (table->GetCode(name, mapped))
        return face.GetGID(static_cast<unsigned long>(mapped));
    // Subsets often keep no glyph names: a "uniXXXX" name goes through the
    // Unicode charmap.
    const FreeType::GID gid = face.GetGID(name);
    return gid != 0 ? gid : GlyphOfValueName(name);
}

template <class Face>
FreeType::GID FontTrueType::SymbolicGlyph(Face& face, unsigned code, bool& found) const
{
    FreeType::GID gid = 0;
    if (!face.CharmapEncodingIs(Cmap::MacRoman) && face.CharmapEncodingIs(Cmap::MSSymbol))
        gid = FirstGlyph(face, {code, code + 0xF000ul, code + 0xF100ul, code + 0xF200ul});
    else
        gid = face.GetGID(static_cast<unsigned long>(code));
    found = gid != 0;
    if (gid == 0)
        gid = FirstGlyph(face, {0xB7ul, 0xF0B7ul, 0xF1B7ul, 0xF2B7ul});
    return gid;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
