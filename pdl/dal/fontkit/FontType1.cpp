/*
 * Works out the glyph, width, text and name of all 256 codes of a simple font while it is
 * constructed; later calls read the finished tables. FillCodes first selects a charmap in the
 * face, or in the metrics standing in for it, then takes each code through its glyph name and,
 * failing that, through the code itself. Searches that try other charmaps must put the selected
 * one back, because later codes are looked up in it.
 */
#include "pdl/dal/fontkit/FontType1.h"

#include <vector>

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/dal/fontkit/Encoding.h"
#include "pdl/dal/fontkit/MetricsFace.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

typedef FreeType::Face::Encoding Charmap;
typedef SimpleFont::EncodingKind Kind;

// Restores the face's charmap selection when a lookup across charmaps ends.
template <class Face>
class CharmapRestorer {
public:
    explicit CharmapRestorer(Face& face) : m_Face(face), m_Index(face.GetCharmapNo()) {}
    // Runs on a normal return and on an exception alike. Without it the next code would be looked
    // up in whichever charmap the last search had reached.
    ~CharmapRestorer() { m_Face.SetCharmapNo(m_Index); }

private:
    Face& m_Face;
    std::int32_t m_Index;
};

// The standard Symbol font (a style suffix after a comma allowed).
bool IsStandardSymbol(const std::string& baseName)
{
    // Cuts off a subset tag, judged only by the plus sign in seventh place: "ABCDEF+Symbol"
    // becomes "Symbol". "Symbol,Bold" then matches, but "SymbolMT" does not.
    const std::string name = baseName.size() > 7 && baseName[6] == '+' ? baseName.substr(7) : baseName;
    return name == "Symbol" || name.compare(0, 7, "Symbol,") == 0;
}

} // namespace

FontType1::FontType1(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
                     FreeType::Library::Ptr library, const SystemFontMatcher& systemFont)
    : SimpleFont(useCounter, cmaps, font, library, systemFont)
{
    // The face, or the metrics that stand for a standard font's missing face
    // (BasicFont): the same steps give the same codes either way.
    if (m_Face)
        FillCodes(*m_Face);
    else
        FillCodes(*m_Metrics);
}

template <class Face>
void FontType1::FillCodes(Face& face)
{
    const ADP::Memory::AutoLockPtr pin(m_Font);
    const bool symbolic = IsFlagSet(Symbolic);
    const WidthInputs widths = ReadWidthInputs();
    const TextEnc* base = BaseTable(false);
    // An installed face that stands in for Symbol has an encoding of its own
    // (0xA0 a space, where Symbol has the Euro); the codes mean Symbol's.
    if (!base && m_EncodingKind == Kind::BuiltIn && !m_FaceFromEmbedded && IsStandardSymbol(m_BaseFontName))
        base = &g_IntEncSymbol;
    const std::map<std::uint8_t, std::string> differences = ReadDifferences();

    // Must come before the loop, since GlyphOfCode starts from the charmap selected here.
    SelectCharmap(face, symbolic);

    for (unsigned code = 0; code < 256; ++code) {
        std::string name = GlyphNameOf(code, differences, base);

        FreeType::GID gid = 0;
        // A code named .notdef keeps glyph 0 and skips every fall-back, even the one that takes
        // the code as an index. An empty name only means that none is known, and the code is still
        // looked up.
        if (name != ".notdef") {
            if (!name.empty()) {
                gid = face.GetGID(name);
                if (gid == 0)
                    gid = GlyphThroughEncodings(face, name);
                if (gid == 0)
                    gid = GlyphOfValueName(name);
            }
            if (gid == 0) {
                gid = GlyphOfCode(face, code);
                // Only a nameless code takes the name of the glyph it reached. This has to precede
                // UnicodeOf, which derives the text from the name, and m_Names, which GetCharName
                // reads.
                if (gid != 0 && name.empty())
                    name = face.GetGlyphName(gid);
            }
            // Without a usable charmap the codes are the glyph indices.
            if (gid == 0)
                gid = code;
        }

        CodeEntry& entry = m_Codes[code];
        entry.gid = gid;
        entry.width = GlyphSpaceWidth(code, gid, widths) * 0.001;
        entry.unicode = UnicodeOf(code, name, true);
        m_Names[code] = name;
    }
}

FontType1::~FontType1() = default;

template <class Face>
void FontType1::SelectCharmap(Face& face, bool symbolic)
{
    bool selected = false;
    if (m_EncodingKind == Kind::ZapfDingbats)
        selected = face.SetCharmap(m_FaceFromEmbedded ? Charmap::AdobeCustom : Charmap::Unicode);
    else if (m_EncodingKind == Kind::BuiltIn && symbolic && m_FaceFromEmbedded)
        selected = face.SetCharmap(Charmap::AdobeCustom);
    // Also reached when the dingbats choice above failed. A non-symbolic font thus tries the Adobe
    // standard charmap, then Unicode, then any other, while a symbolic one goes straight to
    // Unicode.
    if (!selected && !symbolic)
        selected = face.SetCharmap(Charmap::AdobeStandard);
    if (!selected) {
        selected = face.SetCharmap(Charmap::Unicode);
        // A face with no charmaps at all is accepted: FillCodes can still find glyphs by name or
        // use the codes as indices. Charmaps that exist but cannot be selected make the
        // constructor fail.
        if (!selected && face.GetCharmapsNum() > 0) {
            selected = face.SetCharmap(Charmap::Any);
            if (!selected)
                PDL_THROW(ERR_UNKNOWN);
        }
    }
}

template <class Face>
FreeType::GID FontType1::GlyphThroughEncodings(Face& face, const std::string& name) const
{
    const bool embedded = m_FaceFromEmbedded;
    // Two lists are needed because a name stands for different numbers: Unicode values in a
    // Unicode charmap, codes of the older encodings in the others.
    std::vector<const TextEnc*> unicodeList;
    std::vector<const TextEnc*> otherList;
    switch (m_EncodingKind) {
    case Kind::BuiltIn:
        unicodeList = {&g_UniEncAdobe};
        break;
    case Kind::Standard:
        unicodeList = {&g_UniEncAdobe};
        otherList = {&g_IntEncStandard};
        break;
    case Kind::MacRoman:
        unicodeList = {&g_UniEncAdobe};
        otherList = {&g_IntEncMacRoman};
        break;
    case Kind::WinAnsi:
        unicodeList = {&g_UniEncAdobe};
        otherList = {&g_IntEncWinAnsi};
        break;
    case Kind::MacExpert:
        unicodeList = {&g_UniEncAdobe};
        otherList = {&g_IntEncMacExpert};
        break;
    case Kind::PDFDoc:
        break;
    case Kind::ZapfDingbats:
        if (embedded) {
            unicodeList = {&g_UniEncZapfDingbats};
            otherList = {&g_IntEncZapfDingbats};
        } else {
            unicodeList = {&g_ExtEncZapfDingbats};
        }
        break;
    }
    // The shared tables go behind those of the font's own encoding, so the latter decide when both
    // know a name. The null entry for a face that is not embedded is skipped in the loop, and a
    // table listed twice changes nothing.
    unicodeList.insert(unicodeList.end(), {&g_ExtEncSymbol, embedded ? &g_UniEncZapfDingbats : nullptr,
                                           &g_UniEncAdobe, &g_UniEncLucidaMath, &g_UniEncAdditional});
    otherList.insert(otherList.end(), {&g_IntEncSymbol, embedded ? &g_IntEncZapfDingbats : nullptr, &g_IntEncWinAnsi,
                                       &g_IntEncStandard, &g_IntEncMacRoman, &g_IntEncMacExpert});

    const CharmapRestorer<Face> restore(face);
    FreeType::GID gid = 0;
    for (std::int32_t k = 0; k < face.GetCharmapsNum() && gid == 0; ++k) {
        if (!face.SetCharmapNo(k))
            continue;
        const std::vector<const TextEnc*>& list = face.CharmapEncodingIs(Charmap::Unicode) ? unicodeList : otherList;
        for (const TextEnc* table : list) {
            unsigned short code = 0;
            // The first table that knows the name settles the code for this charmap, even if the
            // face has no glyph there; the search then moves on to the next charmap, not the next
            // table.
            if (table && table->GetCode(name, code)) {
                gid = face.GetGID(static_cast<unsigned long>(code));
                break;
            }
        }
    }
    return gid;
}

template <class Face>
FreeType::GID FontType1::GlyphOfCode(Face& face, unsigned code) const
{
    FreeType::GID gid = face.GetGID(static_cast<unsigned long>(code));
    if (gid != 0)
        return gid;
    // Made only after the selected charmap has failed, so a direct hit never switches charmaps.
    // The others are then tried in index order until one has a glyph.
    const CharmapRestorer<Face> restore(face);
    for (std::int32_t k = 0; k < face.GetCharmapsNum() && gid == 0; ++k) {
        if (face.SetCharmapNo(k))
            gid = face.GetGID(static_cast<unsigned long>(code));
    }
    return gid;
}

std::string FontType1::GetCharName(const std::string& codes) const
{
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Only the first byte counts, as codes of this font are one byte long. The cast keeps bytes
    // from 0x80 up from becoming negative indices.
    return m_Names[static_cast<unsigned char>(codes[0])];
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
