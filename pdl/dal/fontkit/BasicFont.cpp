#include "pdl/dal/fontkit/BasicFont.h"

#include <algorithm>

#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/fonts/Stream_FontFile.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/ReadableContent.h"
#include "pdl/dal/fontkit/CMaps.h"
#include "pdl/dal/fontkit/MetricsFace.h"
#include "pdl/dal/fontkit/ResourceFiles.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

typedef ADP::Dictionary_Font::Subtype Subtype;

struct Ligature {
    std::uint16_t code;
    const char16_t* letters;
};

const Ligature l_SingleToMultMap[] = {
    {0xFB00, u"ff"}, {0xFB01, u"fi"}, {0xFB02, u"fl"}, {0xFB03, u"ffi"}, {0xFB04, u"ffl"}, {0xFB06, u"st"},
};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool IsSymbolName(const std::string& name) { return Contains(name, "ZapfDingbats") || Contains(name, "Symbol"); }

// The descriptor's program for the subtype: Type 1 /FontFile, TrueType and
// CIDFonts /FontFile2, then /FontFile3 for all three; Type 3 has none.
ADP::Stream_FontFilePtr ProgramOf(const ADP::Dictionary_FontDescriptorPtr& descriptor, Subtype subtype)
{
    switch (subtype) {
    case Subtype::Type1:
    case Subtype::MMType1:
        return descriptor->FontFile.IsEmpty() ? descriptor->FontFile3 : descriptor->FontFile;
    case Subtype::TrueType:
    case Subtype::Type0:
        return descriptor->FontFile2.IsEmpty() ? descriptor->FontFile3 : descriptor->FontFile2;
    case Subtype::Type3:
        break;
    }
    return ADP::Stream_FontFilePtr();
}

// Whether the tables of a TrueType or OpenType program lie within its
// bytes: a program cut short is used only when nothing of its tables is
// lost. Other kinds of program are used when FreeType opens them.
bool TablesWithin(const std::string& bytes)
{
    auto number = [&bytes](std::size_t at, std::size_t size) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    if (bytes.size() < 12)
        return false;
    const std::uint64_t version = number(0, 4);
    if (version != 0x00010000u && version != 0x74727565u && version != 0x4F54544Fu) // 1.0, 'true', 'OTTO'
        return true;
    const std::uint64_t tables = number(4, 2);
    if (12 + 16 * tables > bytes.size())
        return false;
    for (std::uint64_t i = 0; i < tables; ++i) {
        const std::size_t record = static_cast<std::size_t>(12 + 16 * i);
        if (number(record + 8, 4) + number(record + 12, 4) > bytes.size())
            return false;
    }
    return true;
}

// The descriptor's /FontName; empty without one, or when the descriptor
// does not read (the font model reports that once).
std::string FontNameOf(const ADP::Dictionary_FontDescriptorPtr& descriptor)
{
    if (descriptor.IsEmpty())
        return std::string();
    try {
        const ADP::Memory::AutoLockPtr pin(descriptor);
        return descriptor->FontName;
    } catch (const CEL::Errors&) {
        return std::string();
    }
}

} // namespace

BasicFont::BasicFont(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
                     FreeType::Library::Ptr library, const SystemFontMatcher& systemFont)
    : m_Font(font), m_UseCounter(useCounter), m_Library(library), m_Matcher(systemFont)
{
    if (!m_UseCounter || m_Font.IsEmpty() || !m_Library || !m_Matcher)
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    const ADP::Memory::AutoLockPtr pin(m_Font);

    m_Descriptor = GetUsableDescriptor(m_Font);

    OpenEmbeddedProgram();
    // A composite font without its CIDFont has no glyphs to show.
    if (m_Font->subtype != Subtype::Type3 && !m_Face && !LacksDescendant(m_Font))
        OpenSystemFont();

    m_BaseFontName = GetBaseFontName(m_Font);
    if (m_BaseFontName.empty() && m_FaceFromEmbedded)
        m_BaseFontName = m_Face->GetPostScriptName();
    if (m_BaseFontName.empty())
        m_BaseFontName = "Times-Roman";

    m_ToUnicode = cmaps.CreateToUnicodeCMaps(m_Font);
}

BasicFont::~BasicFont() = default;

BasicFont::SystemFontMatcher BasicFont::FixedMatch(const std::string& name, const std::wstring& path)
{
    return [name, path](std::string& matchedName, std::wstring& matchedPath) {
        matchedName = name;
        matchedPath = path;
    };
}

FreeType::Face::Ptr BasicFont::OpenFace(std::string bytes) const
{
    const boost::shared_ptr<std::string> owned(new std::string(std::move(bytes)));
    FreeType::Face* face = new FreeType::Face(m_Library, owned->data(), owned->size());
    // The bytes go with the last copy of the face, never before it.
    return FreeType::Face::Ptr(face, [owned](FreeType::Face* f) { delete f; });
}

void BasicFont::OpenEmbeddedProgram()
{
    if (m_Descriptor.IsEmpty())
        return;
    const ADP::Memory::AutoLockPtr pin(m_Descriptor);
    const ADP::Stream_FontFilePtr program = ProgramOf(m_Descriptor, m_Font->subtype);
    if (program.IsEmpty())
        return;
    m_Embedded = true;
    try {
        const ADP::Memory::AutoLockPtr programPin(program);
        // Decoded as far as its data reads, as content is: a program whose
        // data breaks off after its tables still gives its glyphs and cmap.
        // The face holds the one decoded copy, for as long as the model
        // lives; the stream keeps its encoded bytes, so that a program is not
        // held twice, nor kept decoded after its model has gone.
        bool damaged = false;
        std::string bytes = ReadableContent(program->m_Data, program.GetObjID().objNo, false, &damaged);
        if (damaged && !TablesWithin(bytes))
            return;
        m_Face = OpenFace(std::move(bytes));
        m_FaceFromEmbedded = true;
    } catch (const CEL::Errors&) {
        // A program that does not decode or open: the installed font serves.
        m_Face.reset();
    }
}

void BasicFont::MatchSystemFont() const
{
    if (m_Matched)
        return;
    std::string name;
    std::wstring path;
    m_Matcher(name, path);
    m_SystemFontName = name;
    m_SystemFontPath = path;
    m_Matched = true;
}

void BasicFont::OpenSystemFont()
{
    try {
        MatchSystemFont();
        m_Face = OpenInstalledFace(m_SystemFontPath);
    } catch (CEL::Errors& errors) {
        // The codes, widths and box of a font need no face file where the
        // missing face is a shipped one: its metrics are kept in the library
        // (a composite font takes only the box of them). What draws says
        // that the face is missing.
        if (!(m_Metrics = MetricsFace::Of(MissingFile(errors))))
            throw;
        m_MissingFace = errors;
    }
}

FreeType::Face::Ptr BasicFont::OpenInstalledFace(const std::wstring& path) const
{
    {
        // Refused before FreeType sees it, as the reading of no bytes is.
        const IO::File file(path, false, true, IO::FileWindow::kTempFileSize);
        if (file.GetLength() <= 0)
            PDL_THROW(ERR_WRONG_PARAM);
    }
    // The face reads the file (a Type 1 program without a copy of its bytes
    // kept beside FreeType's parse of them).
    const FreeType::Face::Ptr face(new FreeType::Face(m_Library, path));
    if (!face->SetCharmap(FreeType::Face::Encoding::Unicode))
        face->SetCharmap(FreeType::Face::Encoding::Any);
    return face;
}

void BasicFont::UpdateTimeStamp() const { m_Stamp = ++*m_UseCounter; }

int BasicFont::GetFontType() const
{
    UpdateTimeStamp();
    const ADP::Memory::AutoLockPtr pin(m_Font);
    return static_cast<int>(m_Font->subtype);
}

std::string BasicFont::GetBaseFontName() const
{
    UpdateTimeStamp();
    return m_BaseFontName;
}

bool BasicFont::LacksDescendant(const ADP::Dictionary_FontPtr& font)
{
    const ADP::Memory::AutoLockPtr pin(font);
    return font->subtype == Subtype::Type0 &&
           (font->DescendantFonts.empty() || font->DescendantFonts.front().IsEmpty());
}

ADP::Dictionary_FontDescriptorPtr BasicFont::DescriptorHandle(ADP::Dictionary_FontPtr font)
{
    if (font.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ADP::Memory::AutoLockPtr pin(font);
    if (font->subtype == Subtype::Type0) {
        if (LacksDescendant(font))
            return ADP::Dictionary_FontDescriptorPtr();
        const auto& descendants = font->DescendantFonts;
        const ADP::Memory::AutoLockPtr descendantPin(descendants.front());
        return descendants.front()->FontDescriptor;
    }
    return font->FontDescriptor;
}

namespace {

// Reads the descriptor a handle names; one that does not read fails with
// its errors and "PDL::ERR_PDF_RESOURCE_DAMAGED".
void LoadDescriptor(const ADP::Dictionary_FontDescriptorPtr& descriptor)
{
    try {
        descriptor.operator->();
    } catch (CEL::Errors& errors) {
        PDL_ADD_BACK(errors, ERR_PDF_RESOURCE_DAMAGED);
        throw;
    }
}

} // namespace

ADP::Dictionary_FontDescriptorPtr BasicFont::GetDescriptor(ADP::Dictionary_FontPtr font)
{
    const ADP::Dictionary_FontDescriptorPtr descriptor = DescriptorHandle(font);
    if (!descriptor.IsEmpty())
        LoadDescriptor(descriptor);
    return descriptor;
}

ADP::Dictionary_FontDescriptorPtr BasicFont::GetUsableDescriptor(ADP::Dictionary_FontPtr font)
{
    const ADP::Dictionary_FontDescriptorPtr descriptor = DescriptorHandle(font);
    if (descriptor.IsEmpty())
        return descriptor;
    try {
        LoadDescriptor(descriptor);
    } catch (CEL::Errors& errors) {
        // Codes, widths and glyphs need no descriptor: without it the font
        // is read as one that has none, drawn with the installed face.
        COS::ReportWarning(errors);
        return ADP::Dictionary_FontDescriptorPtr();
    }
    return descriptor;
}

std::string BasicFont::GetBaseFontName(ADP::Dictionary_FontPtr font)
{
    if (font.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ADP::Memory::AutoLockPtr pin(font);
    if (font->subtype == Subtype::Type0 && !LacksDescendant(font)) {
        const ADP::Dictionary_CID_FontPtr descendant = font->DescendantFonts.front();
        const ADP::Memory::AutoLockPtr descendantPin(descendant);
        if (!descendant->BaseFont.empty())
            return descendant->BaseFont;
        const std::string name = FontNameOf(descendant->FontDescriptor);
        return name.empty() ? font->BaseFont : name;
    }
    if (!font->BaseFont.empty())
        return font->BaseFont;
    return FontNameOf(font->FontDescriptor);
}

bool BasicFont::IsFlagSet(std::uint32_t flag) const
{
    UpdateTimeStamp();
    const bool described = !m_Descriptor.IsEmpty();
    std::uint32_t flags = 0;
    if (described) {
        const ADP::Memory::AutoLockPtr pin(m_Descriptor);
        flags = m_Descriptor->Flags;
    }
    const std::string& name = m_BaseFontName;
    switch (flag) {
    case FixedPitch:
        if (described)
            return (flags & FixedPitch) != 0;
        return Contains(name, "Courier") || Contains(name, "Terminal") || Contains(name, "Console") ||
               Contains(name, "Consolas") || Contains(name, "Fixed");
    case Symbolic:
        // The Symbolic bit itself is never read: a descriptor that sets
        // neither bit counts as symbolic.
        if (IsSymbolName(name))
            return true;
        return described && (flags & Nonsymbolic) == 0;
    case Nonsymbolic:
        if (IsSymbolName(name))
            return false;
        return described && (flags & Nonsymbolic) != 0;
    case Italic:
        if (described)
            return (flags & Italic) != 0;
        return Contains(name, "Italic") || Contains(name, "Oblique");
    case Serif:
    case Script:
    case AllCap:
    case SmallCap:
    case ForceBold:
        return described && (flags & flag) != 0;
    default:
        PDL_THROW(ERR_WRONG_PARAM, flag);
    }
}

bool BasicFont::GetBoundingBox(RectAltTS& box) const
{
    if (m_Face) {
        try {
            box = m_Face->GetBoundingBox();
            return true;
        } catch (const CEL::Errors&) {
        }
    } else if (m_Metrics) {
        box = m_Metrics->GetBoundingBox();
        return true;
    }
    if (m_Descriptor.IsEmpty())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const ADP::Memory::AutoLockPtr pin(m_Descriptor);
    const ADP::Memory::SwapablePtr<ADP::Rectangle> fontBox = m_Descriptor->FontBBox;
    if (fontBox.IsEmpty())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const ADP::Memory::AutoLockPtr boxPin(fontBox);
    box = RectAltTS(fontBox->m_LowerLeftX.GetAsDouble() / 1000, fontBox->m_LowerLeftY.GetAsDouble() / 1000,
                    fontBox->m_UpperRightX.GetAsDouble() / 1000, fontBox->m_UpperRightY.GetAsDouble() / 1000);
    if (!(box.x1 < box.x2) || !(box.y1 < box.y2))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return false;
}

void BasicFont::GetSystemFontMatch(std::string& name, std::wstring& path) const
{
    UpdateTimeStamp();
    MatchSystemFont();
    name = m_SystemFontName;
    path = m_SystemFontPath;
}

std::string BasicFont::GetCharName(const std::string&) const { PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION); }

FreeType::GID BasicFont::GetFallbackGlyph(const std::string&, FreeType::Face::Ptr& face) const
{
    face.reset();
    return 0;
}

void BasicFont::GetVerticalOrigin(const std::string&, double& vx, double& vy) const
{
    vx = 0;
    vy = 0;
}

boost::shared_ptr<const ADP::Content::Operators> BasicFont::GetCharProc(const std::string&) const
{
    PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

namespace {

// What one step of GetU16Codes is shown of the codes left: a code is at most
// kMaxCodeLength bytes, so the step reads the same as over all of them.
const std::size_t kCodesLookahead = 16;
// What one step of GetCharCodes is shown of the text left: the longest text
// a code may stand for in a conforming file (a destination of 512 bytes).
const std::size_t kTextLookahead = 256;

} // namespace

// Each step is shown a bounded piece from the current place on, rather than
// the whole rest after erasing what the step before used: a run of a million
// codes costs a million steps, not a million erasures of the rest.
std::u16string BasicFont::GetU16Codes(std::string codes) const
{
    std::u16string text;
    std::u16string piece;
    std::string ahead;
    for (std::size_t at = 0; at < codes.size();) {
        ahead.assign(codes, at, kCodesLookahead);
        const std::size_t used = GetU16Code(ahead, piece);
        // At least one byte per step, so that the walk always ends.
        at += std::min(std::max<std::size_t>(used, 1), ahead.size());
        text += piece;
    }
    return text;
}

std::wstring UnicodeName(char32_t c)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring hex;
    for (std::uint32_t value = c; value != 0 || hex.size() < 4; value >>= 4)
        hex.insert(hex.begin(), digits[value & 0xF]);
    return L"U+" + hex;
}

std::string BasicFont::EncodeText(const std::u16string& text, bool ligatures) const
{
    std::string codes;
    std::string piece;
    std::u16string ahead;
    for (std::size_t at = 0; at < text.size();) {
        if (ligatures && EncodeLigature(text, at, piece)) {
            codes += piece;
            continue;
        }
        ahead.assign(text, at, kTextLookahead);
        std::size_t used = 0;
        try {
            used = GetCharCode(ahead, piece);
        } catch (CEL::Errors& errors) {
            // The caller learns which character the font cannot show.
            if (errors.empty() || errors.back().GetCode() != GetErrorCodeString(ERR_CANNOT_MAP_CHARACTER))
                throw;
            char32_t c = ahead[0];
            if (c >= 0xD800 && c <= 0xDBFF && ahead.size() > 1 && ahead[1] >= 0xDC00 && ahead[1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (ahead[1] - 0xDC00u);
            PDL_ADD_BACK(errors, ERR_CANNOT_MAP_CHARACTER, std::u32string(1, c), UnicodeName(c));
            throw;
        }
        at += std::min(std::max<std::size_t>(used, 1), ahead.size());
        codes += piece;
    }
    return codes;
}

bool BasicFont::EncodeLigature(const std::u16string& text, std::size_t& at, std::string& code) const
{
    // The longest letters first: "ffi" before "ff".
    static const std::uint16_t order[] = {0xFB03, 0xFB04, 0xFB00, 0xFB01, 0xFB02, 0xFB06};
    std::u16string letters;
    for (std::uint16_t ligature : order) {
        UnicodeSingleToMultiple(ligature, letters);
        if (text.compare(at, letters.size(), letters) != 0)
            continue;
        try {
            EncodeText(letters, false);
            return false; // the letters have codes of their own
        } catch (const CEL::Errors& errors) {
            if (errors.empty() || errors.back().GetCode() != GetErrorCodeString(ERR_CANNOT_MAP_CHARACTER))
                throw;
        }
        try {
            GetCharCode(std::u16string(1, static_cast<char16_t>(ligature)), code);
        } catch (const CEL::Errors& errors) {
            if (errors.empty() || errors.back().GetCode() != GetErrorCodeString(ERR_CANNOT_MAP_CHARACTER))
                throw;
            return false;
        }
        at += letters.size();
        return true;
    }
    return false;
}

std::string BasicFont::GetCharCodes(std::u16string text) const
{
    try {
        return EncodeText(text, false);
    } catch (const CEL::Errors& errors) {
        if (errors.empty() || errors.back().GetCode() != GetErrorCodeString(ERR_CANNOT_MAP_CHARACTER))
            throw;
    }
    // Text objects give a ligature spelt out: letters the font shows only as
    // their ligature glyph are written back as that glyph.
    return EncodeText(text, true);
}

bool BasicFont::GetSpaceCode(std::string& code) const
{
    if (m_SpaceKnown == 0) {
        ++m_SpaceLookups;
        try {
            std::string found;
            GetCharCode(u" ", found);
            m_SpaceCode = found;
            m_SpaceKnown = 1;
        } catch (const CEL::Errors& errors) {
            if (errors.empty() || errors.back().GetCode() != GetErrorCodeString(ERR_CANNOT_MAP_CHARACTER))
                throw;
            m_SpaceCode.clear();
            m_SpaceKnown = 2;
        }
    }
    code = m_SpaceCode;
    return m_SpaceKnown == 1;
}

bool BasicFont::UnicodeMultipleToSingle(const std::u16string& text, std::uint16_t& code)
{
    if (text.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    code = 0;
    for (const Ligature& ligature : l_SingleToMultMap) {
        if (text == ligature.letters) {
            code = ligature.code;
            return true;
        }
    }
    return false;
}

bool BasicFont::UnicodeSingleToMultiple(std::uint16_t code, std::u16string& text)
{
    if (code == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    text.clear();
    for (const Ligature& ligature : l_SingleToMultMap) {
        if (ligature.code == code) {
            text = ligature.letters;
            return true;
        }
    }
    return false;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
