/*
 * Finds TrueType faces that have glyphs for given characters and builds composite fonts from them.
 * FallbackStyleOf turns a font's name and flags into a style, ChooseFallbackFaces uses the style
 * to order candidate faces and shares the characters out among them, MakeFallbackFont builds a
 * detached font from one face and its characters, and AddFallbackFont puts the objects into a
 * document. What a face covers is measured with FreeType and kept in a process-wide map behind one
 * mutex. PassOverFallbackFace writes an empty list into that map, so later choices skip the face.
 */
#include "pdl/dal/fonts/FallbackFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/coding/ASCIIString.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_CID_SystemInfo.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/fonts/Stream_FontFile.h"
#include "pdl/adp/fonts/Stream_Font_ToUnicode.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/fonts/FontProgram.h"
#include "pdl/dal/fonts/TrueTypeSubset.h"
#include "pdl/dal/fontkit/BasicFont.h"
#include "pdl/dal/fontkit/FontCollector.h"
#include "pdl/freetype/Face.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

namespace fs = std::filesystem;
typedef FallbackStyle::Family FallbackFamily;

// The characters a face has glyphs for, sorted; none when the face cannot
// serve: not TrueType, no Unicode charmap, or embedding not allowed.
typedef std::vector<std::uint32_t> Coverage;

// Guards l_Coverage. It is held for lookups and writes but not while a face is opened and
// measured, so a slow font file does not hold up other threads.
std::mutex l_FallbackLock;
// By face file, for the life of the process. Under l_Lock.
std::map<std::wstring, std::shared_ptr<const Coverage> > l_Coverage;

// Case-sensitive and matches anywhere: "Mono" is found in "DejaVuSansMono" but not in "monospace".
bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

fs::path ToFileSystem(const std::wstring& wide)
{
    std::string narrow;
    CEL::WStrToU8Sys(wide, narrow);
    return fs::path(narrow);
}

// The Unicode charmap that reaches beyond the basic plane where the face
// has one (FreeType prefers it).
bool SelectUnicode(FT_Face face) { return FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0; }

// An unusable face gives an empty list, not an error. CoverageOf keeps that list too, so the face
// is not opened again for the next search.
std::shared_ptr<const Coverage> Measure(const std::wstring& path)
{
    std::shared_ptr<Coverage> chars(new Coverage());
    try {
        const FreeType::Library::Ptr library(new FreeType::Library());
        FreeType::Face face(library, path);
        FT_Face handle = face.GetHandle();
        if (GetFontProgramKind(handle) != FontProgramKind::TrueType || !SelectUnicode(handle))
            return chars;
        // A licence that forbids embedding (restricted), or a face of
        // bitmaps only, is passed over.
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(handle, FT_SFNT_OS2));
        // The low four bits are compared as one value: 2 is refused, while 0 (installable) or 8
        // (editable) passes. A face without an OS/2 table passes as well.
        if (os2 && ((os2->fsType & 0x000F) == 0x0002 || (os2->fsType & 0x0200)))
            return chars;
        // Outlines to embed: colour or bitmap faces have none.
        FT_ULong outlines = 0;
        // With a null buffer and a length of 0, FreeType reads no data and only reports the size
        // of the table.
        if (FT_Load_Sfnt_Table(handle, TTAG_glyf, 0, nullptr, &outlines) != 0 || outlines == 0)
            return chars;
        FT_UInt glyph = 0;
        // FreeType sets glyph to 0 when the charmap has no further character, which also ends the
        // loop at once for an empty charmap.
        for (FT_ULong c = FT_Get_First_Char(handle, &glyph); glyph != 0; c = FT_Get_Next_Char(handle, c, &glyph))
            chars->push_back(static_cast<std::uint32_t>(c));
        // Covers does a binary search, which needs this order.
        std::sort(chars->begin(), chars->end());
    } catch (const CEL::Errors&) {
        // Drops whatever was collected before the failure, so a face that breaks halfway counts as
        // covering nothing.
        chars->clear();
    }
    return chars;
}

// Looks the face up, measures it with the lock released if it is new, then stores the result under
// the lock again.
std::shared_ptr<const Coverage> CoverageOf(const std::wstring& path)
{
    {
        std::lock_guard<std::mutex> lock(l_FallbackLock);
        const auto kept = l_Coverage.find(path);
        if (kept != l_Coverage.end())
            return kept->second;
    }
    const std::shared_ptr<const Coverage> measured = Measure(path);
    std::lock_guard<std::mutex> lock(l_FallbackLock);
    // Another thread may have stored an entry meanwhile. emplace leaves that one in place and
    // returns it, so callers share one list, and an empty entry set by PassOverFallbackFace during
    // the measuring is not undone.
    return l_Coverage.emplace(path, measured).first->second;
}

bool Covers(const Coverage& coverage, wchar_t c)
{
    return std::binary_search(coverage.begin(), coverage.end(), static_cast<std::uint32_t>(c));
}

// With "Italic" and "-Regular", bold and italic give "-BoldItalic", italic alone "-Italic", and
// neither "-Regular". The regular suffix carries its own hyphen because it may be empty, as it is
// for DejaVu.
std::string StyleSuffix(bool bold, bool italic, const char* slanted, const char* regular)
{
    if (bold && italic)
        return std::string("-Bold") + slanted;
    if (bold)
        return "-Bold";
    if (italic)
        return std::string("-") + slanted;
    return regular;
}

// The shipped Liberation faces, the closest first.
std::vector<std::wstring> ShippedFaces(const FallbackStyle& style)
{
    // Indexed by the enumerator's value, so the order must stay that of FallbackStyle::Family:
    // Sans, Serif, Mono.
    const char* families[] = {"LiberationSans", "LiberationSerif", "LiberationMono"};
    const std::string family = families[static_cast<int>(style.family)];
    // For bold Serif: LiberationSerif-Bold, LiberationSerif-Regular, LiberationSans-Regular. For
    // plain Sans all three names are the same, and the duplicate check below keeps one path.
    const std::vector<std::string> files = {family + StyleSuffix(style.bold, style.italic, "Italic", "-Regular"),
                                            family + "-Regular", "LiberationSans-Regular"};
    const std::vector<CEL::ResourceFolder> folders = COS::GetResourceFolders(L"Fonts");
    std::vector<std::wstring> faces;
    for (const std::string& file : files)
        for (const CEL::ResourceFolder& folder : folders) {
            // Widening char by char is enough because these file names are plain ASCII.
            const std::wstring path = folder.Find(std::wstring(file.begin(), file.end()) + L".ttf");
            std::error_code ec;
            // The error_code overload makes a missing or unreadable path count as no file instead
            // of throwing.
            if (!path.empty() && fs::is_regular_file(ToFileSystem(path), ec) &&
                std::find(faces.begin(), faces.end(), path) == faces.end())
                faces.push_back(path);
        }
    return faces;
}

// The installed faces: DejaVu's of the style first, then every one in the
// index's order.
std::vector<std::wstring> InstalledFaces(const FallbackStyle& style)
{
    const boost::shared_ptr<FontKit::Fonts::FontCollector> index = FontKit::Fonts::FontCollector::Instance();
    std::vector<std::wstring> all;
    for (const FontKit::Fonts::FontRecord& record : index->GetRecords())
        all.push_back(record.FilePath);
    const char* families[] = {"DejaVuSans", "DejaVuSerif", "DejaVuSansMono"};
    const std::string family = families[static_cast<int>(style.family)];
    // DejaVu calls its slanted Sans and Mono faces Oblique, but its slanted Serif faces Italic.
    const bool oblique = style.family != FallbackFamily::Serif;
    const std::vector<std::string> preferred = {
        family + StyleSuffix(style.bold, style.italic, oblique ? "Oblique" : "Italic", "") + ".ttf", family + ".ttf",
        "DejaVuSans.ttf"};
    std::vector<std::wstring> faces;
    // Names form the outer loop, so a closer style wins over an earlier place in the index.
    for (const std::string& name : preferred)
        for (const std::wstring& path : all)
            if (ToFileSystem(path).filename().string() == name &&
                std::find(faces.begin(), faces.end(), path) == faces.end())
                faces.push_back(path);
    // The rest is not filtered here: faces of other kinds or without embedding rights come along
    // and drop out when Measure gives them an empty list.
    for (const std::wstring& path : all)
        if (std::find(faces.begin(), faces.end(), path) == faces.end())
            faces.push_back(path);
    return faces;
}

// For example, 1229 units at 2048 per em are 600.1, rounded to 600. unitsPerEm must not be 0;
// MakeFallbackFont checks that before its first call.
double Thousandths(long value, FT_UShort unitsPerEm)
{
    return std::round(static_cast<double>(value) * 1000.0 / unitsPerEm);
}

ADP::Memory::SwapablePtr<ADP::Number> NumberOf(double value)
{
    return ADP::Memory::SwapablePtr<ADP::Number>(new ADP::Number(value));
}

// Six capitals that tell this subset from others of the face.
std::string SubsetTag(const std::string& name, const std::map<wchar_t, FreeType::GID>& glyphs)
{
    // Hashes the bytes of the name, then the glyph numbers in character order, so the same face
    // name and characters give the same tag on each run.
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::uint64_t value) {
        // Unsigned arithmetic, so the overflow of the product wraps in a defined way.
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (char c : name)
        mix(static_cast<unsigned char>(c));
    for (const auto& glyph : glyphs)
        mix(glyph.second);
    std::string tag;
    // Six base-26 digits, the lowest first: a hash of 27 would give "BBAAAA".
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag += static_cast<char>('A' + hash % 26);
    return tag;
}

// Writes the low 16 bits as exactly four digits, so 0x41 becomes "0041"; higher bits are dropped.
std::string Hex4(std::uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4)
        text += digits[value >> shift & 0xF];
    return text;
}

// The ToUnicode program: each glyph's code to its character in UTF-16.
std::string ToUnicodeProgram(const std::map<FreeType::GID, wchar_t>& characters)
{
    std::ostringstream out;
    out << "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<FreeType::GID, wchar_t> > entries(characters.begin(), characters.end());
    // A bfchar block may hold at most 100 entries, so 250 glyphs are written as blocks of 100, 100
    // and 50. The count in front of each block must match its lines.
    for (std::size_t first = 0; first < entries.size(); first += 100) {
        const std::size_t last = std::min(entries.size(), first + 100);
        out << (last - first) << " beginbfchar\n";
        for (std::size_t i = first; i < last; ++i) {
            const std::uint32_t c = static_cast<std::uint32_t>(entries[i].second);
            // Characters beyond the basic plane become a surrogate pair. U+1F600 less 0x10000 is
            // 0xF600; its upper bits give D83D, its low ten bits DE00, so the entry reads
            // D83DDE00.
            std::string utf16 = c < 0x10000 ? Hex4(c)
                                             : Hex4(0xD800 + ((c - 0x10000) >> 10)) + Hex4(0xDC00 + ((c - 0x10000) & 0x3FF));
            out << "<" << Hex4(entries[i].first) << "> <" << utf16 << ">\n";
        }
        out << "endbfchar\n";
    }
    // The two closing "end" operators match the two "begin" operators of the header: the 12-entry
    // dictionary and the CIDInit procedure set.
    out << "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out.str();
}

} // namespace

FallbackStyle FallbackStyleOf(const std::string& baseFont, const ADP::Dictionary_FontPtr& font)
{
    FallbackStyle style;
    // Stays 0 without a descriptor, so the name alone decides then.
    std::uint32_t flags = 0;
    if (!font.IsEmpty() && !font->FontDescriptor.IsEmpty())
        flags = font->FontDescriptor->Flags;
    // A subset's tag says nothing of the style.
    const std::string name = baseFont.size() > 7 && baseFont[6] == '+' ? baseFont.substr(7) : baseFont;
    // Mono is tested first and wins over serif hints. Flag 1 is fixed pitch and flag 2 is serif;
    // the serif flag is ignored when the name contains "Sans", while a serif word in the name
    // counts regardless.
    if (Contains(name, "Courier") || Contains(name, "Mono") || (flags & 1))
        style.family = FallbackFamily::Mono;
    else if (Contains(name, "Times") || Contains(name, "Serif") || Contains(name, "Roman") ||
             Contains(name, "Georgia") || ((flags & 2) && !Contains(name, "Sans")))
        style.family = FallbackFamily::Serif;
    // Name or flag is enough: "Arial-Black" is bold without the ForceBold flag 0x40000, and flag
    // 64 makes a font italic whatever its name.
    style.bold = Contains(name, "Bold") || Contains(name, "Black") || (flags & 0x40000);
    style.italic = Contains(name, "Italic") || Contains(name, "Oblique") || (flags & 64);
    return style;
}

// An empty set of characters gives an empty result without opening a face.
std::vector<std::pair<std::wstring, std::set<wchar_t> > > ChooseFallbackFaces(const std::set<wchar_t>& chars,
                                                                             const FallbackStyle& style)
{
    std::vector<std::pair<std::wstring, std::set<wchar_t> > > chosen;
    std::set<wchar_t> left = chars;
    // Each face takes all the characters still left that it covers, so the sets do not overlap.
    // With A, B and C wanted, a first face having A and a second having A and B, the second is
    // listed for B only and C stays for later faces.
    const auto take = [&](const std::vector<std::wstring>& faces) {
        for (const std::wstring& path : faces) {
            if (left.empty())
                return;
            const std::shared_ptr<const Coverage> coverage = CoverageOf(path);
            std::set<wchar_t> mine;
            // Collected first and erased afterwards, since erasing from left inside this loop
            // would invalidate its iterator.
            for (wchar_t c : left)
                if (Covers(*coverage, c))
                    mine.insert(c);
            if (mine.empty())
                continue;
            for (wchar_t c : mine)
                left.erase(c);
            chosen.emplace_back(path, mine);
        }
    };
    take(ShippedFaces(style));
    // The index is built only for what the shipped faces lack.
    if (!left.empty())
        take(InstalledFaces(style));
    // One uncovered character fails the whole call. The error names the lowest one left.
    if (!left.empty())
        PDL_THROW(ERR_CANNOT_MAP_CHARACTER, std::wstring(1, *left.begin()), FontKit::UnicodeName(*left.begin()));
    return chosen;
}

FallbackFont MakeFallbackFont(const std::wstring& path, const std::set<wchar_t>& chars)
{
    const FreeType::Library::Ptr library(new FreeType::Library());
    FreeType::Face face(library, path);
    FT_Face handle = face.GetHandle();
    const FT_UShort unitsPerEm = handle->units_per_EM;
    // An em of 0 would be divided by below, and FT_Get_Char_Index looks in the selected charmap,
    // so the Unicode one must be active first.
    if (unitsPerEm == 0 || !SelectUnicode(handle))
        PDL_THROW(ERR_RESOURCE_DAMAGED, path);
    std::map<wchar_t, FreeType::GID> glyphs;
    for (wchar_t c : chars) {
        const FreeType::GID gid = FT_Get_Char_Index(handle, static_cast<FT_ULong>(c));
        // Glyph 0 is the missing-glyph box, FreeType's answer for a character the charmap lacks.
        if (gid == 0)
            PDL_THROW(ERR_CANNOT_MAP_CHARACTER, std::wstring(1, c), FontKit::UnicodeName(c));
        glyphs[c] = gid;
    }
    std::set<std::uint32_t> used;
    std::map<FreeType::GID, wchar_t> characters;
    for (const auto& glyph : glyphs) {
        used.insert(glyph.second);
        // emplace keeps the first entry, so when two characters share a glyph the lower one goes
        // into the ToUnicode map. If U+0020 and U+00A0 share a glyph, text extraction gives U+0020
        // for both.
        characters.emplace(glyph.second, glyph.first);
    }
    // A licence that allows embedding but not subsetting: the face goes in
    // with all its glyphs, under its own name (a subset's tag would say
    // otherwise).
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(handle, FT_SFNT_OS2));
    const bool whole = os2 && (os2->fsType & 0x0100);
    // Decides what the embedded program contains. The widths, codes and ToUnicode entries below
    // still cover just the requested characters, even when the face goes in whole.
    std::set<std::uint32_t> kept = used;
    if (whole)
        for (FT_Long gid = 0; gid < handle->num_glyphs; ++gid)
            kept.insert(static_cast<std::uint32_t>(gid));
    const std::string postScript = face.GetPostScriptName();
    const std::string baseName = postScript.empty() ? "Fallback" : postScript;
    const std::string name = whole ? baseName : SubsetTag(postScript, glyphs) + "+" + baseName;

    FallbackFont made;
    made.Program = ADP::Memory::SwapablePtr<ADP::Stream_FontFile>(new ADP::Stream_FontFile());
    // The codes below are the face's own glyph numbers and CIDToGIDMap is Identity, so the cut
    // program has to keep each glyph at its original number.
    const std::string program = SubsetTrueType(handle, kept);
    made.Program->m_Data.Set(program);
    made.Program->Length1 =
        ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(program.size())));

    made.Descriptor = ADP::Memory::SwapablePtr<ADP::Dictionary_FontDescriptor>(new ADP::Dictionary_FontDescriptor());
    ADP::Dictionary_FontDescriptor& descriptor = *made.Descriptor.operator->();
    descriptor.FontName = name;
    // Symbolic: its glyphs are reached by number, not by a standard encoding.
    descriptor.Flags = 4 | ((handle->style_flags & FT_STYLE_FLAG_ITALIC) ? 64 : 0);
    descriptor.FontBBox = ADP::Memory::SwapablePtr<ADP::Rectangle>(new ADP::Rectangle(
        Thousandths(handle->bbox.xMin, unitsPerEm), Thousandths(handle->bbox.yMin, unitsPerEm),
        Thousandths(handle->bbox.xMax, unitsPerEm), Thousandths(handle->bbox.yMax, unitsPerEm)));
    const TT_Postscript* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(handle, FT_SFNT_POST));
    // The table holds a 16.16 fixed-point angle: -786432 / 65536 is -12 degrees. It is rounded to
    // two decimals.
    descriptor.ItalicAngle = NumberOf(post ? std::round(post->italicAngle / 65536.0 * 100.0) / 100.0 : 0);
    descriptor.Ascent = NumberOf(Thousandths(handle->ascender, unitsPerEm));
    descriptor.Descent = NumberOf(Thousandths(handle->descender, unitsPerEm));
    // The OS/2 table has sCapHeight only from version 2 on; for older tables or a value of 0 the
    // ascender stands in.
    descriptor.CapHeight = NumberOf(Thousandths(
        os2 && os2->version >= 2 && os2->sCapHeight > 0 ? os2->sCapHeight : handle->ascender, unitsPerEm));
    // A fixed value, not measured from the face.
    descriptor.StemV = NumberOf(80);
    descriptor.FontFile2 = made.Program;

    made.Descendant = ADP::Memory::SwapablePtr<ADP::Dictionary_CID_Font>(new ADP::Dictionary_CID_Font());
    ADP::Dictionary_CID_Font& cid = *made.Descendant.operator->();
    cid.subtype = ADP::Dictionary_CID_Font::Subtype::CIDFontType2;
    cid.BaseFont = name;
    cid.CIDSystemInfo =
        ADP::Memory::SwapablePtr<ADP::Dictionary_CID_SystemInfo>(new ADP::Dictionary_CID_SystemInfo());
    cid.CIDSystemInfo->Registry = ADP::ASCIIConvert("Adobe");
    cid.CIDSystemInfo->Ordering = ADP::ASCIIConvert("Identity");
    cid.CIDSystemInfo->Supplement = 0;
    cid.FontDescriptor = made.Descriptor;
    cid.CIDToGIDMap = ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name("Identity"));
    // One range per glyph, with the same glyph as first and last. The advance is a fraction of the
    // em, so 0.6 becomes 600.
    for (FreeType::GID gid : used) {
        const double width = std::round(face.GetUnscaledAdvance(gid) * 1000);
        cid.w.push_back(ADP::Dictionary_CID_Font::W{gid, gid, width});
    }
    for (const auto& glyph : glyphs) {
        std::string code;
        // Identity-H reads two bytes, the high one first: glyph 0x0123 becomes the bytes 01 23.
        code += static_cast<char>(glyph.second >> 8 & 0xFF);
        code += static_cast<char>(glyph.second & 0xFF);
        // Rounded just like the /W entry above, so widths a caller adds up agree with those a
        // reader uses.
        made.Glyphs[glyph.first] = {code, std::round(face.GetUnscaledAdvance(glyph.second) * 1000)};
    }

    made.ToUnicode = ADP::Memory::SwapablePtr<ADP::Stream_Font_ToUnicode>(new ADP::Stream_Font_ToUnicode());
    made.ToUnicode->m_Data.Set(ToUnicodeProgram(characters));

    made.Font = ADP::Dictionary_FontPtr(new ADP::Dictionary_Font());
    ADP::Dictionary_Font& font = *made.Font.operator->();
    font.subtype = ADP::Dictionary_Font::Subtype::Type0;
    font.BaseFont = name;
    font.Encoding = "Identity-H";
    font.DescendantFonts.push_back(made.Descendant);
    font.ToUnicode = made.ToUnicode;
    return made;
}

void PassOverFallbackFace(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(l_FallbackLock);
    // Assigns rather than emplaces, since the face usually has an entry already from being chosen.
    // Threads still holding the old list keep it alive through their shared_ptr.
    l_Coverage[path] = std::make_shared<const Coverage>();
}

// Goes from the inside out: the descriptor refers to the program, the descendant to the
// descriptor, and the font to the descendant and the ToUnicode stream.
void AddFallbackFont(ADP::Document& document, const FallbackFont& font)
{
    document.AddNewObject(font.Program);
    document.AddNewObject(font.Descriptor);
    document.AddNewObject(font.Descendant);
    document.AddNewObject(font.ToUnicode);
    document.AddNewObject(font.Font);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
