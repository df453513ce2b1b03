// Fonts added to a document from font files and font bytes: the font
// dictionary, its descriptor and widths measured with FreeType, and the
// program embedded under the key of its kind.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H

#include "pdl/ErrorCodes.h"
#include "pdl/adp/fonts/Array_VarskSysFonts.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/fonts/Stream_FontFile.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/fonts/FontProgram.h"
#include "pdl/dal/fonts/FontRecords.h"
#include "pdl/dal/fontkit/Encoding.h"
#include "pdl/freetype/Face.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Number> NumberPtr;

// Font units to thousandths of an em, halves away from zero.
double Scale(long value, FT_UShort unitsPerEm)
{
    // For example, 1466 units at 2048 per em are 715.8, rounded to 716, and -1 at 2000 is -0.5,
    // rounded to -1. unitsPerEm must not be 0.
    return std::round(static_cast<std::int32_t>(value) * 1000.0 / unitsPerEm);
}

NumberPtr Scaled(long value, FT_UShort unitsPerEm) { return NumberPtr(new ADP::Number(Scale(value, unitsPerEm))); }

void LoadGlyph(FT_Face face, FT_UInt glyph)
{
    // Without scaling the metrics come in font units, which Scale expects, and no character size
    // has to be set on the face.
    const FT_Error error = FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE);
    if (error)
        PDL_THROW(ERR_UNKNOWN, static_cast<int>(error));
}

// The glyph of an ASCII letter that the descriptor measures, loaded.
void LoadLetter(FT_Face face, FT_ULong code)
{
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    // A face without the letter cannot be measured, so adding it fails as a whole.
    if (glyph == 0)
        PDL_THROW(ERR_RESOURCE_DAMAGED);
    LoadGlyph(face, glyph);
}

// The glyph of a WinAnsiEncoding code. Through a Unicode charmap the code's
// glyph name gives the character (0x80 to 0x9F are not their own Unicode
// values); otherwise, or for codes without a name, the code itself.
FT_UInt WinAnsiGlyph(FT_Face face, unsigned code)
{
    // Code 0x80, for example, is named Euro and looked up as U+20AC; looked up directly it would
    // be a control character.
    if (face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE) {
        std::string name;
        unsigned short unicode = 0;
        if (FontKit::g_IntEncWinAnsi.GetName(static_cast<unsigned short>(code), name) &&
            FontKit::g_UniEncAdobe.GetCode(name, unicode))
            return FT_Get_Char_Index(face, unicode);
    }
    return FT_Get_Char_Index(face, code);
}

// The italic angle in degrees: the 'post' table of an SFNT face, the font
// info of a Type 1 face, else 0.
double ItalicAngle(FT_Face face)
{
    // FreeType returns null here for a face that is not SFNT, and the Type 1 query fails for other
    // kinds, so each source is tried in turn.
    if (const TT_Postscript* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)))
        return std::round(post->italicAngle / 65536.0 * 100.0) / 100.0;
    PS_FontInfoRec info;
    if (FT_Get_PS_Font_Info(face, &info) == 0)
        return static_cast<double>(info.italic_angle);
    return 0;
}

// Everything of a new font but the program and the record, built before the
// document changes.
struct Built {
    ADP::Dictionary_FontPtr Font;
    ADP::Dictionary_FontDescriptorPtr Descriptor;
    // Chosen once in Measure; it later decides the descriptor key and the stream entries in
    // AttachProgram.
    FontProgramKind Kind = FontProgramKind::Other;
};

// Builds the font and descriptor without touching the document. Names are copied out of the face,
// so the result outlives it and callers close the face right afterwards.
Built Measure(const FreeType::Face& wrapper, const std::string& postScriptName)
{
    FT_Face face = wrapper.GetHandle();
    const FT_UShort unitsPerEm = face->units_per_EM;
    if (unitsPerEm == 0)
        PDL_THROW(ERR_RESOURCE_DAMAGED);
    Built built;
    built.Kind = GetFontProgramKind(face);

    built.Font = ADP::Dictionary_FontPtr(new ADP::Dictionary_Font());
    ADP::Dictionary_Font& font = *built.Font.operator->();
    // Every kind other than TrueType is written as Type1, CFF programs included.
    font.subtype = built.Kind == FontProgramKind::TrueType ? ADP::Dictionary_Font::Subtype::TrueType
                                                           : ADP::Dictionary_Font::Subtype::Type1;
    font.Encoding = "WinAnsiEncoding";
    font.BaseFont = postScriptName;

    built.Descriptor = ADP::Dictionary_FontDescriptorPtr(new ADP::Dictionary_FontDescriptor());
    ADP::Dictionary_FontDescriptor& descriptor = *built.Descriptor.operator->();
    ADP::Memory::SwapablePtr<ADP::ByteString> family(new ADP::ByteString());
    family->m_Value = face->family_name ? face->family_name : "";
    descriptor.FontFamily = family;
    descriptor.FontBBox = ADP::Memory::SwapablePtr<ADP::Rectangle>(
        new ADP::Rectangle(Scale(face->bbox.xMin, unitsPerEm), Scale(face->bbox.yMin, unitsPerEm),
                           Scale(face->bbox.xMax, unitsPerEm), Scale(face->bbox.yMax, unitsPerEm)));
    // The height of "X" serves as cap height. Loading a glyph overwrites the face's single glyph
    // slot, so the metrics must be read before the next load.
    LoadLetter(face, 0x58);
    descriptor.CapHeight = Scaled(face->glyph->metrics.height, unitsPerEm);
    // The outline width of a lowercase "l" serves as the stem width.
    LoadLetter(face, 0x6C);
    descriptor.StemV = Scaled(face->glyph->metrics.width, unitsPerEm);
    descriptor.Ascent = Scaled(face->ascender, unitsPerEm);
    descriptor.Descent = Scaled(face->descender, unitsPerEm);
    descriptor.ItalicAngle = NumberPtr(new ADP::Number(ItalicAngle(face)));
    const std::string style = face->style_name ? face->style_name : "";
    // Only these exact style names are written; for others, such as "Bold", FontStretch stays
    // unset.
    if (style == "Condensed" || style == "Normal" || style == "Expanded")
        descriptor.FontStretch = ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name(style));
    descriptor.FontName = postScriptName;
    // Starts from nonsymbolic (32), which goes with WinAnsiEncoding. A bold italic face gets 32 +
    // 64 + 262144 = 262240.
    std::uint32_t flags = 32;
    if (face->style_flags & FT_STYLE_FLAG_ITALIC)
        flags += 64;
    if (face->style_flags & FT_STYLE_FLAG_BOLD)
        flags += 0x40000;
    if (FT_IS_FIXED_WIDTH(face))
        flags += 1;
    descriptor.Flags = flags;

    font.FirstChar = 0;
    font.LastChar = 255;
    font.Widths.reserve(256);
    // Each code adds exactly one width, so with FirstChar 0 the index in Widths is the code
    // itself. A code without a glyph gets 0 rather than the width of the missing-glyph box.
    for (unsigned code = 0; code < 256; ++code) {
        const FT_UInt glyph = WinAnsiGlyph(face, code);
        if (glyph == 0) {
            font.Widths.push_back(0);
            continue;
        }
        LoadGlyph(face, glyph);
        font.Widths.push_back(Scale(face->glyph->metrics.horiAdvance, unitsPerEm));
    }
    return built;
}

// The font-file stream of the program, under the descriptor key of its kind.
void AttachProgram(ADP::Document& document, Built& built, const std::string& bytes)
{
    ADP::Stream_FontFilePtr stream(new ADP::Stream_FontFile());
    typedef ADP::Memory::SwapablePtr<ADP::Integer> IntegerPtr;
    typedef ADP::Memory::SwapablePtr<ADP::Name> NamePtr;
    ADP::Dictionary_FontDescriptor& descriptor = *built.Descriptor.operator->();
    switch (built.Kind) {
    case FontProgramKind::TrueType:
        stream->m_Data.Set(bytes);
        // Length1 is the size of the program before any stream compression.
        stream->Length1 = IntegerPtr(new ADP::Integer(static_cast<long long>(bytes.size())));
        descriptor.FontFile2 = stream;
        break;
    case FontProgramKind::OpenTypeCFF:
    case FontProgramKind::CFF:
        stream->m_Data.Set(bytes);
        // FontFile3 holds several formats, so the Subtype has to tell a bare CFF program from one
        // in an OpenType wrapper.
        stream->Subtype = NamePtr(new ADP::Name(built.Kind == FontProgramKind::CFF ? "Type1C" : "OpenType"));
        descriptor.FontFile3 = stream;
        break;
    case FontProgramKind::Type1: {
        // A Type 1 program is stored as three parts, clear text, encrypted portion and trailer,
        // and a reader needs the length of each to find the next.
        const Type1Program program = SplitType1Program(bytes);
        stream->m_Data.Set(program.Data);
        stream->Length1 = IntegerPtr(new ADP::Integer(static_cast<long long>(program.Length1)));
        stream->Length2 = IntegerPtr(new ADP::Integer(static_cast<long long>(program.Length2)));
        stream->Length3 = IntegerPtr(new ADP::Integer(static_cast<long long>(program.Length3)));
        descriptor.FontFile = stream;
        break;
    }
    case FontProgramKind::Other:
        // Thrown before the stream is added, so the document is still unchanged.
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    }
    document.AddNewObject(stream);
}

void AddToDocument(ADP::Document& document, Built& built)
{
    // Linked first, so that the font already refers to its descriptor when both become objects of
    // the document.
    built.Font->FontDescriptor = built.Descriptor;
    document.AddNewObject(built.Descriptor);
    document.AddNewObject(built.Font);
}

} // namespace

// Measures the face and reads the file before changing the document, so a damaged face, an empty
// file or an unsupported kind leaves nothing half added. Without embed no program is attached, and
// an unsupported kind is not refused.
ADP::Dictionary_FontPtr Core::AddFontResADP(const std::wstring& path, bool embed)
{
    FreeType::Library::Ptr library(new FreeType::Library());
    Built built;
    std::string program;
    {
        const FreeType::Face face(library, path);
        const std::string name = face.GetPostScriptName();
        if (name.empty())
            PDL_THROW(ERR_RESOURCE_DAMAGED, path);
        built = Measure(face, name);
    }
    if (embed) {
        const IO::File file(path, false, true);
        const std::int64_t length = file.GetLength();
        if (length <= 0)
            PDL_THROW(ERR_RESOURCE_DAMAGED, path);
        file.GetChars(0, static_cast<std::size_t>(length), program);
        // Splitting a Type 1 program can fail: before anything is added.
        if (built.Kind == FontProgramKind::Type1)
            SplitType1Program(program);
        else if (built.Kind == FontProgramKind::Other)
            PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION, path);
        AttachProgram(DocumentADP, built, program);
    }
    AddToDocument(DocumentADP, built);

    // Records the font with its path, so that it can be found again as a font added from a file.
    // The use count starts at 0.
    ADP::Array_VarskSysFonts::Item item;
    item.Name = built.Font->BaseFont;
    item.Path = path;
    item.Embedded = embed;
    item.Font = built.Font;
    item.RefCount = 0;
    AppendSysFont(*this, item);
    return built.Font;
}

// Works like the overload for a path, but the bytes have no path to record, so the font goes into
// MemoryFonts instead of the list of system fonts.
ADP::Dictionary_FontPtr Core::AddFontResADP(const std::uint8_t* data, std::size_t size, bool embed)
{
    if (!data || size == 0)
        PDL_THROW(ERR_WRONG_PARAM, data == nullptr, static_cast<std::uint64_t>(size));
    FreeType::Library::Ptr library(new FreeType::Library());
    Built built;
    {
        const FreeType::Face face(library, reinterpret_cast<const char*>(data), size);
        const std::string name = face.GetPostScriptName();
        if (name.empty())
            PDL_THROW(ERR_RESOURCE_DAMAGED);
        built = Measure(face, name);
    }
    if (embed) {
        const std::string program(reinterpret_cast<const char*>(data), size);
        // The result is dropped: this call only lets a bad program fail early, and AttachProgram
        // splits it again.
        if (built.Kind == FontProgramKind::Type1)
            SplitType1Program(program);
        else if (built.Kind == FontProgramKind::Other)
            PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
        AttachProgram(DocumentADP, built, program);
    }
    AddToDocument(DocumentADP, built);
    MemoryFonts.push_back(built.Font);
    return built.Font;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
