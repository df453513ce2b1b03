/*
 * Resolves the codes of a composite font: the encoding CMap makes a CID from the leading bytes,
 * and the CID leads to a width, a vertical origin, a glyph or a text. The constructor settles the
 * descendant, both CMaps and the flags that say where the drawn face comes from; later calls
 * branch on those flags. Texts, widths, the width index, the program's characters and the
 * collection's face are made on first use, so a const call may write to the object. An embedded
 * program is asked by CID, whereas an installed face is asked by the text of the code, and its
 * gaps go to GetFallbackGlyph.
 */
#include "pdl/dal/fontkit/FontType0.h"

#include <algorithm>

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Streams.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/fontkit/CMaps.h"
#include "pdl/dal/fontkit/FontCollector.h"
#include "pdl/dal/fontkit/ResourceFiles.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

typedef ADP::Dictionary_CID_Font::Subtype CIDSubtype;

// The metrics of a font without a CIDFont: those /DW and /DW2 default to,
// for a font size of 1.
const double kDefaultWidth = 1.0;
const double kDefaultVerticalDisplacement = -1.0;
const double kDefaultVerticalOrigin = 0.88;

// One NUL discards the whole text, not just that unit. Callers still count the code as found, so
// it ends with an empty text and no later source is tried.
void DropTextWithNul(std::u16string& text)
{
    if (text.find(u'\0') != std::u16string::npos)
        text.clear();
}

// The first Unicode value of a text, a surrogate pair joined.
char32_t FirstCharacter(const std::u16string& text)
{
    // Indexing relies on a text that is not empty, which GetFallbackGlyph checks first. D840 DC0B
    // gives 0x10000 + (0x40 << 10) + 0x0B = U+2000B.
    const char32_t first = text[0];
    if (first >= 0xD800 && first < 0xDC00 && text.size() > 1 && text[1] >= 0xDC00 && text[1] < 0xE000)
        return 0x10000 + ((first - 0xD800) << 10) + (text[1] - 0xDC00);
    return first;
}

// Spaces draw nothing, so a face without their glyph loses nothing.
bool IsBlankText(const std::u16string& text)
{
    // Control characters up to 0x20 count as blank too, as do the no-break, ideographic and
    // zero-width spaces. One visible character is enough to make the text worth a warning.
    return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c <= 0x20 || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
    });
}

} // namespace

FontType0::FontType0(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
                     FreeType::Library::Ptr library, const SystemFontMatcher& systemFont)
    : BasicFont(useCounter, cmaps, font, library, systemFont)
{
    const ADP::Memory::AutoLockPtr pin(m_Font);
    if (LacksDescendant(m_Font)) {
        // Its text still reads through /ToUnicode, each code as wide as the
        // default width; no glyph is shown.
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_RESOURCE_DAMAGED, "DescendantFonts");
        COS::ReportWarning(warning);
    } else {
        m_Descendant = m_Font->DescendantFonts.front();
    }
    m_EncodingCMap = cmaps.CreateEncodingCMaps(m_Font);
    m_CIDToUnicodeCMap = cmaps.CreateCIDToUnicodeCMaps(m_Font, m_EncodingCMap);
    // This compares pointers, not contents, so it depends on CMaps handing out the same object for
    // each request of the Identity collection. The null test comes first, so a font without this
    // CMap never asks for that one.
    m_IdentityCollection =
        m_CIDToUnicodeCMap && m_CIDToUnicodeCMap == cmaps.CreateCIDToUnicodeCMap("Adobe", "Identity");
    // Without a descendant the two flags below stay false, which keeps ProgramText, ProgramCID and
    // GetFallbackGlyph from reaching for the CIDFont.
    if (m_Descendant.IsEmpty())
        return;
    const ADP::Memory::AutoLockPtr descendantPin(m_Descendant);
    m_EmbeddedTrueType = m_FaceFromEmbedded && m_Descendant->subtype == CIDSubtype::CIDFontType2;
    m_CollectionFont = !m_FaceFromEmbedded && Fonts::FontCollector::CollectionFaceFile(m_Font) != nullptr;
}

FontType0::~FontType0()
{
    m_CIDToUnicodeCMap.reset();
    m_EncodingCMap.reset();
}

// Drops the number of bytes consumed; FindU16Code makes the same call itself because it must
// return that length.
PDL::CID FontType0::CIDOf(const std::string& codes) const
{
    std::size_t length = 0;
    PDL::CID cid = 0;
    m_EncodingCMap->CharCode2CID(codes, length, cid);
    return cid;
}

std::size_t FontType0::GetCharCodeSize(const std::string& codes) const
{
    UpdateTimeStamp();
    return m_EncodingCMap->GetCharCodeSize(codes);
}

// Gives the slot for the answer to these codes, or null where nothing may be kept. It reads the
// first byte unchecked, so the caller must have refused an empty string.
FontType0::TextAnswer* FontType0::KeptText(const std::string& codes) const
{
    // Codes the answers are kept for: of at most two bytes.
    const std::size_t kKeptLength = 2;
    if (!m_ToUnicodeLongestKnown) {
        m_ToUnicodeLongestKnown = true;
        if (m_ToUnicode)
            m_ToUnicode->WalkChain([this](const ToUnicodeCMap& cmap) {
                for (const BFChar& entry : cmap.m_Mappings.m_Chars)
                    m_ToUnicodeLongest = std::max(m_ToUnicodeLongest, entry.m_Code.size());
                for (const BFRange& range : cmap.m_Mappings.m_Ranges)
                    m_ToUnicodeLongest = std::max(m_ToUnicodeLongest, range.CodeLength());
                // Codespace ranges count beside the mappings, since they may declare codes longer
                // than any mapped one.
                for (const CSRange& range : cmap.m_CodespaceRanges)
                    m_ToUnicodeLongest = std::max(m_ToUnicodeLongest, range.CodeLength());
                return false;
            });
    }
    const std::size_t longest = std::max(m_ToUnicodeLongest, m_EncodingCMap->LongestCode());
    // With a three-byte code the answer could depend on a byte that the slot does not record, and
    // two different codes would share one text.
    if (longest == 0 || longest > kKeptLength)
        return nullptr;
    std::unique_ptr<TextPage>& page = m_Texts[static_cast<unsigned char>(codes[0])];
    if (!page)
        page.reset(new TextPage);
    // A lone first byte has its own slot, because a cut-off code may read differently from the
    // full one. With two-byte codes, 82 A0 goes to second[0xA0] of page 0x82 and 82 alone to
    // `alone`; if no code is longer than one byte, whatever follows is irrelevant and `alone`
    // serves both.
    if (codes.size() == 1 || longest == 1)
        return &page->alone;
    return &page->second[static_cast<unsigned char>(codes[1])];
}

std::size_t FontType0::GetU16Code(const std::string& codes, std::u16string& text) const
{
    text.clear();
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    TextAnswer* const kept = KeptText(codes);
    if (kept && kept->known) {
        text = kept->text;
        return kept->length;
    }
    const std::size_t length = FindU16Code(codes, text);
    // Reached only when FindU16Code returned, so an exception leaves the slot unknown and the next
    // call searches again.
    if (kept) {
        kept->known = true;
        kept->length = static_cast<std::uint8_t>(length);
        kept->text = text;
    }
    return length;
}

std::size_t FontType0::FindU16Code(const std::string& codes, std::u16string& text) const
{
    if (m_ToUnicode) {
        // A hit stands, even when its text is empty.
        std::size_t length = 0;
        if (m_ToUnicode->FindUnicode(codes, length, text)) {
            DropTextWithNul(text);
            return length;
        }
        text.clear();
    }
    // Starts afresh after a ToUnicode miss, so neither the length nor the text of that attempt
    // reaches the answer.
    std::size_t length = 0;
    PDL::CID cid = 0;
    m_EncodingCMap->CharCode2CID(codes, length, cid);
    // This test and the one after ProgramText exclude each other through m_IdentityCollection: the
    // collection is asked at most once, either before or after the embedded program.
    if (m_CIDToUnicodeCMap && !m_IdentityCollection && CollectionText(cid, text))
        return length;
    if (ProgramText(cid, text))
        return length;
    if (m_CIDToUnicodeCMap && m_IdentityCollection && CollectionText(cid, text))
        return length;
    // Only the low 16 bits of the CID survive here, so this last resort always gives exactly one
    // UTF-16 unit.
    text.assign(1, static_cast<char16_t>(cid & 0xFFFF));
    return length;
}

bool FontType0::CollectionText(PDL::CID cid, std::u16string& text) const
{
    try {
        // A CID without a text arrives as an exception, which becomes false here so that
        // FindU16Code can go on to its next source. True may still come with an empty text, when
        // DropTextWithNul cleared it, and that ends the search.
        m_CIDToUnicodeCMap->CID2Unicode(cid, text);
        DropTextWithNul(text);
        return true;
    } catch (const CEL::Errors& errors) {
        // The collection's CMap missing from the resources is said, not
        // replaced by another source of text.
        if (IsMissingResource(errors))
            throw;
        text.clear();
        return false;
    }
}

bool FontType0::ProgramText(PDL::CID cid, std::u16string& text) const
{
    if (!m_EmbeddedTrueType)
        return false;
    // The flag is kept apart from the vector because a program without such characters gives an
    // empty one, which would otherwise be read again for each code.
    if (!m_ProgramUnicodeRead) {
        m_ProgramUnicode = m_Face->GetUnicodeOfGlyphs();
        m_ProgramUnicodeRead = true;
    }
    if (m_ProgramUnicode.empty())
        return false;
    const FreeType::GID gid = EmbeddedGID(cid);
    // Glyph 0 is the missing glyph and an entry of 0 means no character, so neither may pass for a
    // text.
    if (gid == 0 || gid >= m_ProgramUnicode.size() || m_ProgramUnicode[gid] == 0)
        return false;
    const std::uint32_t value = m_ProgramUnicode[gid];
    text.clear();
    if (value < 0x10000) {
        text += static_cast<char16_t>(value);
    } else {
        // Splits a value above the 16-bit range into a surrogate pair: U+1F600 leaves 0xF600,
        // whose upper bits 0x3D give D83D and whose lower bits 0x200 give DE00.
        text += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
    }
    return true;
}

PDL::CID FontType0::ProgramCID(const std::u16string& text, std::size_t& covered) const
{
    if (!m_EmbeddedTrueType)
        return 0;
    {
        const ADP::Memory::AutoLockPtr pin(m_Descendant);
        // The glyph found below is returned as the CID, which holds only while the two are equal.
        // A map stream would have to be searched backwards, so such a font gives 0 and GetCharCode
        // turns to its other source.
        if (!m_Descendant->CIDToGIDMapStream.IsEmpty())
            return 0;
    }
    std::uint32_t value = text[0];
    covered = 1;
    if (value >= 0xD800 && value <= 0xDBFF && text.size() > 1 && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
        value = 0x10000 + ((value - 0xD800) << 10) + (text[1] - 0xDC00u);
        covered = 2;
    }
    return GlyphOfUnicode(*m_Face, value);
}

std::size_t FontType0::GetCharCode(const std::u16string& text, std::string& codes) const
{
    codes.clear();
    if (text.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    std::size_t covered = 1;
    std::string found;
    // With a ToUnicode CMap neither the program nor the collection is consulted.
    if (m_ToUnicode) {
        m_ToUnicode->Unicode2CharCode(text, covered, found);
    } else {
        // The way back of GetU16Code: the program's cmap before the Identity
        // collection.
        PDL::CID cid = 0;
        if (!m_CIDToUnicodeCMap || m_IdentityCollection)
            cid = ProgramCID(text, covered);
        if (cid == 0) {
            // ProgramCID may have set 2 for a surrogate pair and still found no glyph, so the
            // count goes back to one unit before the collection is asked.
            covered = 1;
            cid = text[0];
            if (m_CIDToUnicodeCMap)
                m_CIDToUnicodeCMap->Unicode2CID(text, covered, cid);
        }
        m_EncodingCMap->CID2CharCode(cid, found);
    }
    // A code whose advance is exactly zero is treated as no mapping. The result sits in `found`
    // until this test passes, so `codes` stays empty when the call throws.
    if (GetWidth(found) == 0)
        PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
    codes = found;
    return covered;
}

const ADP::Dictionary_CID_Font::W* FontType0::WidthRange(const std::vector<ADP::Dictionary_CID_Font::W>& ranges,
                                                         PDL::CID cid) const
{
    // CIDs a list may span, and hold over all its ranges, to be indexed.
    const std::uint64_t kMaxSpan = 1u << 16, kMaxHeld = 1u << 18;
    // The list is recognised by address and length alone, so a range edited in place would go
    // unnoticed: /W must not change while the font is in use.
    if (m_WidthList != ranges.data() || m_WidthListSize != ranges.size()) {
        m_WidthList = ranges.data();
        m_WidthListSize = ranges.size();
        m_WidthIndex.clear();
        std::uint64_t low = ~std::uint64_t(0), high = 0, held = 0;
        for (const ADP::Dictionary_CID_Font::W& range : ranges) {
            // An inverted range holds no CID, and its size would wrap around in the sum below.
            if (range.First > range.Last)
                continue;
            low = std::min<std::uint64_t>(low, range.First);
            high = std::max<std::uint64_t>(high, range.Last);
            held += std::uint64_t(range.Last) - range.First + 1;
        }
        // The span bounds the memory and `held` bounds the filling loop, since overlapping ranges
        // can repeat CIDs many times within a small span. Ranges 1-3 and 100-102 give low 1, held
        // 6 and 102 slots: slots 0-2 name range 0, slots 99-101 range 1, the others none.
        if (held != 0 && held <= kMaxHeld && high - low < kMaxSpan) {
            m_WidthLow = static_cast<PDL::CID>(low);
            m_WidthIndex.assign(static_cast<std::size_t>(high - low + 1), kNoRange);
            for (std::size_t i = 0; i < ranges.size(); ++i)
                for (std::uint64_t c = ranges[i].First; c <= ranges[i].Last; ++c) {
                    std::uint32_t& slot = m_WidthIndex[static_cast<std::size_t>(c - low)];
                    // The first range that holds a CID wins, as in the scan at the end;
                    // overwriting the slot would make the result depend on which way was taken.
                    if (slot == kNoRange)
                        slot = static_cast<std::uint32_t>(i);
                }
        }
    }
    if (!m_WidthIndex.empty()) {
        // The lower bound is tested before the subtraction, so the offset cannot wrap around.
        if (cid < m_WidthLow || cid - m_WidthLow >= m_WidthIndex.size())
            return nullptr;
        const std::uint32_t at = m_WidthIndex[cid - m_WidthLow];
        return at == kNoRange ? nullptr : &ranges[at];
    }
    for (const ADP::Dictionary_CID_Font::W& range : ranges)
        if (range.First <= cid && cid <= range.Last)
            return &range;
    return nullptr;
}

double FontType0::GetWidth(const std::string& codes) const
{
    UpdateTimeStamp();
    const PDL::CID cid = CIDOf(codes);
    if (m_Descendant.IsEmpty())
        return IsHorWriteMode() ? kDefaultWidth : kDefaultVerticalDisplacement;
    WidthPage* page = nullptr;
    // CID 0x1234 is kept in page 0x12 at position 0x34. CIDs from 0x10000 on have no page and are
    // worked out on each call.
    if (cid < 0x10000) {
        std::unique_ptr<WidthPage>& slot = m_Widths[cid >> 8];
        if (!slot)
            slot.reset(new WidthPage);
        page = slot.get();
        // A new page leaves its widths uninitialised, and 0 is a valid width, so only this bit
        // tells whether the value may be read.
        if (page->known[cid & 0xFF])
            return page->width[cid & 0xFF];
    }
    const ADP::Memory::AutoLockPtr pin(m_Descendant);
    const ADP::Dictionary_CID_Font& descendant = *m_Descendant.operator->();
    double width = 0;
    // The writing mode belongs to the encoding CMap, which is set once in the constructor; that is
    // why one kept number per CID is enough.
    if (IsHorWriteMode()) {
        width = descendant.DW;
        if (const ADP::Dictionary_CID_Font::W* range = WidthRange(descendant.w, cid))
            width = range->Width;
    } else {
        width = descendant.DW2[1];
        for (const ADP::Dictionary_CID_Font::W2& range : descendant.w2) {
            if (range.First <= cid && cid <= range.Last) {
                width = range.W1y;
                break;
            }
        }
    }
    // The dictionary counts in thousandths of the font size: a /DW of 1000 becomes 1.0, and a
    // displacement of -1000 becomes -1.0.
    width /= 1000.0;
    if (page) {
        page->width[cid & 0xFF] = width;
        page->known[cid & 0xFF] = true;
    }
    return width;
}

void FontType0::GetVerticalOrigin(const std::string& codes, double& vx, double& vy) const
{
    vx = 0;
    vy = 0;
    if (IsHorWriteMode())
        return;
    const PDL::CID cid = CIDOf(codes);
    if (m_Descendant.IsEmpty()) {
        vx = kDefaultWidth / 2;
        vy = kDefaultVerticalOrigin;
        return;
    }
    const ADP::Memory::AutoLockPtr pin(m_Descendant);
    const ADP::Dictionary_CID_Font& descendant = *m_Descendant.operator->();
    for (const ADP::Dictionary_CID_Font::W2& range : descendant.w2) {
        if (range.First <= cid && cid <= range.Last) {
            vx = range.Vx / 1000.0;
            vy = range.Vy / 1000.0;
            return;
        }
    }
    // The origin lies over the middle of the horizontal width, so vertical writing still needs /DW
    // and /W here, although GetWidth then answers from /DW2 and /W2.
    double width = descendant.DW;
    for (const ADP::Dictionary_CID_Font::W& range : descendant.w) {
        if (range.First <= cid && cid <= range.Last) {
            width = range.Width;
            break;
        }
    }
    // Dividing by 2000 halves the width and scales it in one step: width 1000 gives vx 0.5, and a
    // /DW2 of 880 gives vy 0.88.
    vx = width / 2000.0;
    vy = descendant.DW2[0] / 1000.0;
}

bool FontType0::IsHorWriteMode() const
{
    UpdateTimeStamp();
    return m_EncodingCMap->IsHorWriteMode();
}

FreeType::Face::Ptr FontType0::GetFace() const
{
    UpdateTimeStamp();
    if (m_Metrics)
        throw m_MissingFace;
    return m_Face;
}

FreeType::GID FontType0::GlyphOfText(FreeType::Face& face, const std::u16string& text)
{
    if (text.size() == 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
        return face.GetGID(0x10000ul + ((text[0] - 0xD800ul) << 10) + (text[1] - 0xDC00ul));
    std::uint16_t unit = 0;
    if (text.size() == 1)
        unit = text[0];
    else if (!UnicodeMultipleToSingle(text, unit))
        unit = text[0];
    return face.GetGID(static_cast<unsigned long>(unit));
}

bool FontType0::SubstituteText(const std::string& codes, PDL::CID cid, std::u16string& text) const
{
    // The file's ToUnicode CMap says what the code is (the Identity
    // collection says no more than the CID), then the collection.
    std::size_t length = 0;
    // Stricter than FindU16Code, where a hit stands even when empty: a glyph needs a character, so
    // an empty text or one with a NUL passes on to the collection.
    if (m_ToUnicode && m_ToUnicode->FindUnicode(codes, length, text) && !text.empty() &&
        text.find(u'\0') == std::u16string::npos)
        return true;
    if (!m_CIDToUnicodeCMap)
        return false;
    m_CIDToUnicodeCMap->CID2Unicode(cid, text);
    return true;
}

FreeType::GID FontType0::EmbeddedGID(PDL::CID cid) const
{
    const ADP::Memory::AutoLockPtr pin(m_Descendant);
    if (m_Descendant->subtype == CIDSubtype::CIDFontType0 || m_Descendant->CIDToGIDMapStream.IsEmpty())
        return cid;
    const ADP::Memory::SwapablePtr<ADP::Stream>& map = m_Descendant->CIDToGIDMapStream;
    const ADP::Memory::AutoLockPtr mapPin(map);
    const std::string& bytes = map->m_Data.Get();
    // Two bytes per CID, high byte first: CID 5 reads bytes 10 and 11, and 01 2C there means glyph
    // 300. The offset is 64 bits wide so that doubling a large CID cannot overflow.
    const std::uint64_t at = 2 * static_cast<std::uint64_t>(cid);
    // A map too short for the CID falls back to the CID itself.
    if (bytes.size() < at + 2)
        return cid;
    // The casts matter where char is signed, since a byte from 0x80 up would otherwise count as
    // negative.
    return 256u * static_cast<unsigned char>(bytes[at]) + static_cast<unsigned char>(bytes[at + 1]);
}

FreeType::GID FontType0::GetGID(const std::string& codes) const
{
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    const PDL::CID cid = CIDOf(codes);
    if (m_FaceFromEmbedded)
        return EmbeddedGID(cid);
    if (m_Descendant.IsEmpty())
        return 0;
    if (!m_Face)
        throw m_MissingFace;
    const ADP::Memory::AutoLockPtr pin(m_Descendant);
    const CIDSubtype subtype = m_Descendant->subtype;
    const FreeType::GID byCID =
        subtype == CIDSubtype::CIDFontType2 ? cid : m_Face->GetGID(static_cast<unsigned long>(cid));
    // The substitute shows the code's text.
    std::u16string text;
    // If the face lacks the glyph of a known text the result is 0, not byCID, which could show an
    // unrelated character of the substitute.
    return SubstituteText(codes, cid, text) ? GlyphOfText(*m_Face, text) : byCID;
}

FreeType::GID FontType0::GetFallbackGlyph(const std::string& codes, FreeType::Face::Ptr& face) const
{
    face.reset();
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    std::u16string text;
    if (!m_CollectionFont || !SubstituteText(codes, CIDOf(codes), text) || text.empty())
        return 0;
    // The face is stored only once it has opened, so after a failure the next code tries again.
    if (!m_CollectionFace) {
        std::string name;
        std::wstring path;
        Fonts::FontCollector::GetCollectionFace(m_Font, name, path);
        m_CollectionFace = OpenInstalledFace(path);
    }
    const FreeType::GID gid = GlyphOfText(*m_CollectionFace, text);
    // The face is handed out only together with a glyph; a result of 0 leaves `face` empty.
    if (gid != 0)
        face = m_CollectionFace;
    else if (!m_CollectionGapWarned && !IsBlankText(text)) {
        // Neither face has the glyph: the text reads but is not drawn. Said
        // once a font, with the first character and the face that lacks it.
        m_CollectionGapWarned = true;
        std::string name;
        std::wstring path;
        Fonts::FontCollector::GetCollectionFace(m_Font, name, path);
        COS::ReportWarning(CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ERR_CANNOT_MAP_CHARACTER)),
                                       __PRETTY_FUNCTION__, __LINE__, GetBaseFontName(m_Font),
                                       UnicodeName(FirstCharacter(text)), path));
    }
    return gid;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
