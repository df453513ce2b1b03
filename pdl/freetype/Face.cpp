#include "pdl/freetype/Face.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_TYPE1_TABLES_H

#include "CEL/Files.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace FreeType {

namespace {

// Names (advances) looked up one by one before a Type 1 face's names are
// indexed (its advances read at once).
const std::uint32_t kLookupsBeforeIndex = 8;
// Faces of more glyphs, and names longer than this, are not indexed (nor
// their advances read at once).
const FT_Long kMaxIndexedGlyphs = 65536;
const std::size_t kMaxIndexedName = 255;

bool IsKnownKind(Face::Encoding encoding)
{
    const std::int32_t value = static_cast<std::int32_t>(encoding);
    return value >= 0 && value <= 6;
}

bool IsOfKind(const FT_CharMap charmap, Face::Encoding encoding)
{
    switch (encoding) {
    case Face::Encoding::Any:
        return true;
    case Face::Encoding::Unicode:
        return charmap->encoding == FT_ENCODING_UNICODE;
    case Face::Encoding::AdobeStandard:
        return charmap->encoding == FT_ENCODING_ADOBE_STANDARD;
    case Face::Encoding::AdobeCustom:
        return charmap->encoding == FT_ENCODING_ADOBE_CUSTOM;
    case Face::Encoding::MacRoman:
        return charmap->platform_id == 1 && charmap->encoding_id == 0;
    case Face::Encoding::MSSymbol:
        return charmap->platform_id == 3 && charmap->encoding_id == 0;
    case Face::Encoding::MSUnicode:
        return charmap->platform_id == 3 && charmap->encoding_id == 1;
    }
    return false;
}

// FreeType's stream over an open file, which fails every read once its
// window is gone (the file closed). FreeType reads a face's tables in many
// small pieces, so small reads are served from a window of the file read
// 4 KiB at a time. A read of `count` bytes at `offset` gives the bytes
// read, 0 on failure; a read of no bytes is a seek and gives 0 on success.
const unsigned long kWindowSize = 4096;

struct FileWindow {
    const IO::File* file;
    unsigned long start;
    unsigned long length;
    char bytes[kWindowSize];
};

unsigned long ReadFromFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    FileWindow* const window = static_cast<FileWindow*>(stream->descriptor.pointer);
    // A face keeps its stream, yet reads no more once its file is closed.
    if (!window || offset > stream->size)
        return count == 0 ? 1 : 0;
    if (count == 0)
        return 0;
    const unsigned long available = std::min<unsigned long>(count, stream->size - offset);
    try {
        if (available > kWindowSize) {
            window->file->GetChars(static_cast<std::int64_t>(offset), available, reinterpret_cast<char*>(buffer));
            return available;
        }
        if (offset < window->start || offset - window->start + available > window->length) {
            window->length = 0;
            const unsigned long length = std::min<unsigned long>(kWindowSize, stream->size - offset);
            window->file->GetChars(static_cast<std::int64_t>(offset), length, window->bytes);
            window->start = offset;
            window->length = length;
        }
    } catch (...) {
        // FreeType is C: the failure is its read error.
        return 0;
    }
    std::memcpy(buffer, window->bytes + (offset - window->start), available);
    return available;
}

// Whether the bytes begin as a Type 1 program does: a PFB segment of clear
// text, or the clear text itself.
bool LooksLikeType1(const std::string& start)
{
    return (start.size() >= 2 && static_cast<unsigned char>(start[0]) == 0x80 && start[1] == 0x01) ||
           start.compare(0, 14, "%!PS-AdobeFont") == 0 || start.compare(0, 11, "%!FontType1") == 0;
}

} // namespace

// The stream of a Type 1 face that FreeType read from its file: the face
// holds it to its end, and reads nothing more through it.
struct Face::Stream {
    FT_StreamRec stream = {};
};

std::string Face::ReadPostScriptName(Library::ConstPtr library, const std::wstring& path)
{
    if (!library || path.empty() || !CEL::FileDirExists(path))
        PDL_THROW(ERR_WRONG_PARAM);
    const IO::File file(path, false, true);
    const std::int64_t length = file.GetLength();
    if (length <= 0 || static_cast<std::uint64_t>(length) > std::numeric_limits<unsigned long>::max())
        return std::string();
    FT_StreamRec stream = {};
    stream.size = static_cast<unsigned long>(length);
    FileWindow window;
    window.file = &file;
    window.start = 0;
    window.length = 0;
    stream.descriptor.pointer = &window;
    stream.read = ReadFromFile;
    FT_Open_Args args = {};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;
    FT_Face handle = nullptr;
    if (FT_Open_Face(library->GetHandle(), &args, 0, &handle) != 0)
        return std::string();
    const char* name = handle->num_faces < 1 ? nullptr : FT_Get_Postscript_Name(handle);
    const std::string result = name ? std::string(name) : std::string();
    FT_Done_Face(handle);
    return result;
}

Face::Face(Library::ConstPtr library, const char* data, std::size_t size) : m_Library(library)
{
    if (size == 0 || data == nullptr || !m_Library)
        PDL_THROW(ERR_WRONG_PARAM);
    Open(data, size);
}

Face::Face(Library::ConstPtr library, const std::wstring& path) : m_Library(library)
{
    if (!m_Library || path.empty() || !CEL::FileDirExists(path))
        PDL_THROW(ERR_WRONG_PARAM);
    {
        IO::File file(path, false, true, kWindowSize);
        const std::int64_t length = file.GetLength();
        std::string start;
        if (length > 0)
            file.GetChars(0, static_cast<std::size_t>(std::min<std::int64_t>(length, 16)), start);
        // The Type 1 driver keeps what it parses of the whole program and
        // reads no more: such a face is read through a stream, so that the
        // file's bytes are not held beside FreeType's parse of them, and the
        // file is closed once the face is open. Other formats read their
        // glyphs from the bytes when asked, which stay in memory.
        const bool streamable = static_cast<std::uint64_t>(length) <= std::numeric_limits<unsigned long>::max();
        if (streamable && LooksLikeType1(start) && OpenType1(file))
            return;
        if (length > 0)
            file.GetChars(0, static_cast<std::size_t>(length), m_Bytes);
    }
    // An empty file reaches FreeType, which refuses it with its own error;
    // the caller learns which file is no font.
    try {
        Open(m_Bytes.data(), m_Bytes.size());
    } catch (CEL::Errors& errors) {
        PDL_ADD_BACK(errors, ERR_UNKNOWN, path).Said(L"the file is not a font the library reads: {1}");
        throw;
    }
}

bool Face::OpenType1(const IO::File& file)
{
    std::unique_ptr<Stream> stream(new Stream());
    FileWindow window;
    window.file = &file;
    window.start = 0;
    window.length = 0;
    stream->stream.size = static_cast<unsigned long>(file.GetLength());
    stream->stream.descriptor.pointer = &window;
    stream->stream.read = ReadFromFile;
    FT_Open_Args args = {};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream->stream;
    FT_Face handle = nullptr;
    const FT_Error error = FT_Open_Face(m_Library->GetHandle(), &args, 0, &handle);
    // The window goes with this call: later reads fail.
    stream->stream.descriptor.pointer = nullptr;
    if (error != 0)
        return false;
    const char* format = FT_Get_Font_Format(handle);
    if (!format || std::strcmp(format, "Type 1") != 0) {
        FT_Done_Face(handle);
        return false;
    }
    m_Handle = handle;
    m_Stream = std::move(stream);
    return true;
}

void Face::Open(const char* data, std::size_t size)
{
    FT_Face handle = nullptr;
    const FT_Error error = FT_New_Memory_Face(m_Library->GetHandle(), reinterpret_cast<const FT_Byte*>(data),
                                              static_cast<FT_Long>(size), 0, &handle);
    if (error != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<int>(error));
    m_Handle = handle;
}

Face::~Face()
{
    FT_Done_Face(m_Handle);
    m_Handle = nullptr;
}

std::string Face::GetPostScriptName() const
{
    const char* name = FT_Get_Postscript_Name(m_Handle);
    return name ? std::string(name) : std::string();
}

std::int32_t Face::GetCharmapsNum() const { return m_Handle->num_charmaps; }

std::int32_t Face::GetCharmapNo() const
{
    if (m_Handle->charmap == nullptr)
        return -1;
    for (FT_Int i = 0; i < m_Handle->num_charmaps; ++i)
        if (m_Handle->charmaps[i] == m_Handle->charmap)
            return i;
    PDL_THROW(ERR_INCONSISTENCY);
}

bool Face::CharmapEncodingIs(Encoding encoding) const
{
    if (m_Handle->charmap == nullptr)
        return false;
    if (!IsKnownKind(encoding))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(encoding));
    return IsOfKind(m_Handle->charmap, encoding);
}

bool Face::SetCharmapNo(std::int32_t index)
{
    if (index >= m_Handle->num_charmaps)
        PDL_THROW(ERR_WRONG_PARAM);
    if (index < 0) {
        // FreeType offers no call that clears the selection.
        m_Handle->charmap = nullptr;
        return true;
    }
    return FT_Set_Charmap(m_Handle, m_Handle->charmaps[index]) == 0;
}

bool Face::SetCharmap(Encoding encoding)
{
    if (!IsKnownKind(encoding))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(encoding));
    for (FT_Int i = 0; i < m_Handle->num_charmaps; ++i) {
        const FT_CharMap charmap = m_Handle->charmaps[i];
        if (encoding == Encoding::Any) {
            if (FT_Set_Charmap(m_Handle, charmap) == 0)
                return true;
        } else if (IsOfKind(charmap, encoding)) {
            return FT_Set_Charmap(m_Handle, charmap) == 0;
        }
    }
    return false;
}

GID Face::GetGID(const std::string& name) const
{
    // FreeType reads the name up to its first NUL; a name with one inside
    // names no glyph.
    if (name.find('\0') != std::string::npos)
        return 0;
    if (m_NameLookups <= kLookupsBeforeIndex && ++m_NameLookups > kLookupsBeforeIndex)
        IndexNames();
    if (!m_NameIndex)
        return FT_Get_Name_Index(m_Handle, name.c_str());
    return m_NameIndex->Find(name.c_str());
}

std::size_t Face::NameIndex::SlotOf(const char* name) const
{
    // FNV-1a over the name's bytes.
    std::uint32_t hash = 2166136261u;
    for (const char* c = name; *c; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    const std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    while (slots[at] != 0 && std::strcmp(names.data() + entries[slots[at] - 1].first, name) != 0)
        at = (at + 1) & mask;
    return at;
}

GID Face::NameIndex::Find(const char* name) const
{
    const std::uint32_t slot = slots[SlotOf(name)];
    return slot == 0 ? 0 : entries[slot - 1].second;
}

void Face::IndexNames() const
{
    // The Type 1 and CFF drivers find a name by comparing it with every
    // glyph's name in glyph order, passing over glyphs without a name, and
    // give the names they compare: the first glyph of each name is the one
    // they find. A glyph without a name reads as an empty name, which is
    // left to FreeType, as are other drivers.
    const char* format = FT_Get_Font_Format(m_Handle);
    if (!format || (std::strcmp(format, "Type 1") != 0 && std::strcmp(format, "CFF") != 0) ||
        !FT_HAS_GLYPH_NAMES(m_Handle) || m_Handle->num_glyphs <= 0 || m_Handle->num_glyphs > kMaxIndexedGlyphs)
        return;
    std::unique_ptr<NameIndex> index(new NameIndex());
    const std::size_t glyphs = static_cast<std::size_t>(m_Handle->num_glyphs);
    std::size_t slots = 2;
    while (slots < 2 * glyphs)
        slots *= 2;
    index->slots.assign(slots, 0);
    index->entries.reserve(glyphs);
    char buffer[kMaxIndexedName + 2];
    for (std::size_t gid = 0; gid < glyphs; ++gid) {
        buffer[0] = '\0';
        if (FT_Get_Glyph_Name(m_Handle, static_cast<FT_UInt>(gid), buffer, sizeof buffer) != 0)
            return;
        buffer[sizeof buffer - 1] = '\0';
        const std::size_t length = std::strlen(buffer);
        // A name that may have been cut short is looked up by FreeType.
        if (length == 0 || length > kMaxIndexedName)
            return;
        // The first glyph of a name keeps it.
        std::uint32_t& slot = index->slots[index->SlotOf(buffer)];
        if (slot != 0)
            continue;
        // At most 65,536 names of 256 bytes: offsets fit in 32 bits.
        index->entries.emplace_back(static_cast<std::uint32_t>(index->names.size()), static_cast<GID>(gid));
        index->names.append(buffer, length + 1);
        slot = static_cast<std::uint32_t>(index->entries.size());
    }
    index->entries.shrink_to_fit();
    index->names.shrink_to_fit();
    m_NameIndex = std::move(index);
}

std::vector<std::uint32_t> Face::GetUnicodeOfGlyphs() const
{
    std::vector<std::uint32_t> unicode;
    const FT_CharMap active = m_Handle->charmap;
    FT_CharMap chosen = nullptr;
    for (FT_Int i = 0; i < m_Handle->num_charmaps && !chosen; ++i)
        if (m_Handle->charmaps[i]->encoding == FT_ENCODING_UNICODE)
            chosen = m_Handle->charmaps[i];
    if (!chosen || m_Handle->num_glyphs <= 0 || FT_Set_Charmap(m_Handle, chosen) != 0)
        return unicode;
    unicode.assign(static_cast<std::size_t>(m_Handle->num_glyphs), 0);
    FT_UInt glyph = 0;
    // Codes come in ascending order, at most one step per code: the walk is
    // bounded by the Unicode range.
    for (FT_ULong code = FT_Get_First_Char(m_Handle, &glyph); glyph != 0 && code <= 0x10FFFF;
         code = FT_Get_Next_Char(m_Handle, code, &glyph)) {
        if (glyph < unicode.size() && unicode[glyph] == 0)
            unicode[glyph] = static_cast<std::uint32_t>(code);
    }
    // The face had no charmap active, or another one.
    if (active)
        FT_Set_Charmap(m_Handle, active);
    else
        m_Handle->charmap = nullptr;
    return unicode;
}

GID Face::GetGID(unsigned long code) const
{
    if (m_Handle->charmap == nullptr)
        return 0;
    return FT_Get_Char_Index(m_Handle, code);
}

std::string Face::GetGlyphName(GID gid) const
{
    if (gid == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    char buffer[1024];
    if (FT_Get_Glyph_Name(m_Handle, gid, buffer, sizeof buffer) != 0)
        return std::string();
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer);
}

double Face::GetGlyphHorAdvance(GID gid, std::int32_t loadFlags) const
{
    const FT_Error error = FT_Load_Glyph(m_Handle, gid, loadFlags);
    if (m_Handle->glyph == nullptr)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (error != 0 || m_Handle->units_per_EM == 0)
        return 0;
    return static_cast<double>(m_Handle->glyph->advance.x) / m_Handle->units_per_EM;
}

double Face::GetUnscaledAdvance(GID gid) const
{
    if (m_PlainType1 < 0) {
        // The driver's advance leaves out the font matrix that a glyph load
        // applies: only a matrix that FreeType normalised to the identity
        // gives the same advance both ways.
        bool plain = false;
        const char* format = FT_Get_Font_Format(m_Handle);
        if (format && std::strcmp(format, "Type 1") == 0) {
            FT_Fixed matrix[4] = {0, 0, 0, 0};
            plain = true;
            for (FT_UInt i = 0; i < 4 && plain; ++i)
                plain = FT_Get_PS_Font_Value(m_Handle, PS_DICT_FONT_MATRIX, i, &matrix[i], sizeof(FT_Fixed)) ==
                        static_cast<FT_Long>(sizeof(FT_Fixed));
            plain = plain && matrix[0] == 0x10000 && matrix[1] == 0 && matrix[2] == 0 && matrix[3] == 0x10000;
        }
        m_PlainType1 = plain ? 1 : 0;
    }
    if (m_PlainType1 == 0)
        return GetGlyphHorAdvance(gid, FT_LOAD_NO_SCALE);
    if (m_AdvanceLookups <= kLookupsBeforeIndex && ++m_AdvanceLookups > kLookupsBeforeIndex)
        ReadAllAdvances();
    if (gid < m_Advances.size())
        return m_Advances[gid];
    FT_Fixed advance = 0;
    if (FT_Get_Advance(m_Handle, gid, FT_LOAD_NO_SCALE, &advance) != 0 || m_Handle->units_per_EM == 0)
        return 0;
    return static_cast<double>(advance) / m_Handle->units_per_EM;
}

void Face::ReadAllAdvances() const
{
    // The driver reads a run of advances through one decoder, where each
    // lookup of one sets a decoder up (most of its cost); a glyph it cannot
    // read gives 0 in the run, as alone.
    const FT_Long count = m_Handle->num_glyphs;
    if (count <= 0 || count > kMaxIndexedGlyphs || m_Handle->units_per_EM == 0)
        return;
    std::vector<FT_Fixed> advances(static_cast<std::size_t>(count));
    if (FT_Get_Advances(m_Handle, 0, static_cast<FT_UInt>(count), FT_LOAD_NO_SCALE, advances.data()) != 0)
        return;
    m_Advances.reserve(advances.size());
    for (const FT_Fixed advance : advances)
        m_Advances.push_back(static_cast<double>(advance) / m_Handle->units_per_EM);
}

RectAltTS Face::GetBoundingBox() const
{
    if (m_Handle->units_per_EM == 0)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const double units = m_Handle->units_per_EM;
    const FT_BBox& box = m_Handle->bbox;
    const RectAltTS result(box.xMin / units, box.yMin / units, box.xMax / units, box.yMax / units);
    if (!(result.x1 < result.x2) || !(result.y1 < result.y2))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return result;
}

} // namespace FreeType
} // namespace PDL
} // namespace Talvorennick
