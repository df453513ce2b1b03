#include "pdl/dal/fontkit/SfntName.h"

#include <cstdint>
#include <functional>
#include <set>

#include "CEL/Error.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

// Tables a face is read with at most, and the most bytes of a 'name' table read.
const std::uint32_t kMaxTables = 256;
const std::uint64_t kMaxNameTable = std::uint64_t(1) << 20;
// The read window of a file whose name alone is read: the header and the
// table directory lie in its first bytes, the 'name' table is read whole.
const std::int64_t kSfntNameWindow = 4096;

std::uint32_t Number(const std::string& bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The characters FreeType keeps in a PostScript name: printable ASCII but
// the PostScript delimiters.
bool IsNameCharacter(unsigned c)
{
    return c >= 33 && c <= 126 && c != '[' && c != ']' && c != '(' && c != ')' && c != '{' && c != '}' &&
           c != '<' && c != '>' && c != '/' && c != '%';
}

// A record's string as FreeType takes it: UTF-16BE of name characters for
// Windows, bytes of name characters for the Macintosh; false for any other
// character, which makes FreeType pass over the record.
bool Decode(const std::string& text, bool wide, std::string& name)
{
    name.clear();
    if (wide) {
        for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
            if (text[at] != 0 || !IsNameCharacter(static_cast<unsigned char>(text[at + 1])))
                return false;
            name += text[at + 1];
        }
    } else {
        for (const char c : text) {
            if (!IsNameCharacter(static_cast<unsigned char>(c)))
                return false;
            name += c;
        }
    }
    return !name.empty();
}

// `read(offset, length, out)` gives the bytes of the file at an offset;
// false when they are not all there.
typedef std::function<bool(std::uint64_t, std::uint64_t, std::string&)> Read;

std::string NameOf(std::uint64_t fileLength, const Read& read)
{
    std::string header;
    if (!read(0, 12, header))
        return std::string();
    const std::uint32_t version = Number(header, 0, 4);
    // TrueType outlines (1.0 or 'true') or CFF ones ('OTTO'), whose name
    // FreeType takes from the 'name' table as well.
    const bool cff = version == 0x4F54544Fu;
    if (version != 0x00010000u && version != 0x74727565u && !cff)
        return std::string();
    const std::uint32_t tables = Number(header, 4, 2);
    if (tables == 0 || tables > kMaxTables)
        return std::string();
    std::string directory;
    if (!read(12, std::uint64_t(tables) * 16, directory))
        return std::string();
    std::set<std::uint32_t> tags;
    std::uint64_t nameOffset = 0, nameLength = 0;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t record = std::size_t(i) * 16;
        const std::uint32_t tag = Number(directory, record, 4);
        const std::uint64_t offset = Number(directory, record + 8, 4), length = Number(directory, record + 12, 4);
        if (offset + length > fileLength || !tags.insert(tag).second)
            return std::string();
        if (tag == 0x6E616D65u) { // 'name'
            nameOffset = offset;
            nameLength = length;
        }
    }
    // The tables FreeType loads to open the face; no variations.
    for (const char* needed : {"head", "hhea", "maxp", "hmtx", "cmap", "name"})
        if (tags.count(Number(std::string(needed), 0, 4)) == 0)
            return std::string();
    const bool outlines = cff ? tags.count(0x43464620u) != 0 // 'CFF '
                              : tags.count(0x6C6F6361u) != 0 && tags.count(0x676C7966u) != 0; // 'loca', 'glyf'
    if (!outlines)
        return std::string();
    for (const char* refused : {"fvar", "CFF2"})
        if (tags.count(Number(std::string(refused), 0, 4)) != 0)
            return std::string();
    if (nameLength < 6 || nameLength > kMaxNameTable)
        return std::string();
    std::string table;
    if (!read(nameOffset, nameLength, table))
        return std::string();
    // Format 0 only; records and strings within the table.
    const std::uint32_t format = Number(table, 0, 2), count = Number(table, 2, 2), storage = Number(table, 4, 2);
    if (format != 0 || 6 + std::uint64_t(count) * 12 > storage || storage > nameLength)
        return std::string();
    // The PostScript names of Windows (Unicode BMP or symbol) and of the
    // Macintosh (Roman), each of which must read one way.
    std::string windows, macintosh;
    bool windowsSeen = false, macintoshSeen = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t record = 6 + std::size_t(i) * 12;
        const std::uint32_t platform = Number(table, record, 2), encoding = Number(table, record + 2, 2);
        const std::uint32_t nameID = Number(table, record + 6, 2), length = Number(table, record + 8, 2);
        const std::uint64_t offset = std::uint64_t(storage) + Number(table, record + 10, 2);
        if (nameID != 6 || length == 0)
            continue;
        const bool isWindows = platform == 3 && (encoding == 0 || encoding == 1);
        const bool isMacintosh = platform == 1 && encoding == 0;
        if (!isWindows && !isMacintosh)
            continue;
        if (offset + length > nameLength)
            return std::string();
        std::string name;
        if (!Decode(table.substr(std::size_t(offset), length), isWindows, name))
            name = "(";
        std::string& kept = isWindows ? windows : macintosh;
        bool& seen = isWindows ? windowsSeen : macintoshSeen;
        if (seen && kept != name)
            return std::string();
        kept = name;
        seen = true;
    }
    // Windows first, then the Macintosh; "(" stands for a record passed over.
    if (windowsSeen && windows != "(")
        return windows;
    if (macintoshSeen && macintosh != "(")
        return macintosh;
    return std::string();
}

} // namespace

std::string SfntPostScriptNameOf(const std::string& bytes)
{
    return NameOf(bytes.size(), [&bytes](std::uint64_t offset, std::uint64_t length, std::string& out) {
        if (offset > bytes.size() || length > bytes.size() - offset)
            return false;
        out.assign(bytes, std::size_t(offset), std::size_t(length));
        return true;
    });
}

std::string SfntPostScriptName(const std::wstring& path)
{
    try {
        return SfntPostScriptName(IO::File(path, false, true, kSfntNameWindow));
    } catch (const CEL::Errors&) {
        return std::string();
    }
}

std::string SfntPostScriptName(const IO::File& file)
{
    try {
        const std::int64_t length = file.GetLength();
        if (length < 12)
            return std::string();
        const std::uint64_t size = static_cast<std::uint64_t>(length);
        return NameOf(size, [&file, size](std::uint64_t offset, std::uint64_t count, std::string& out) {
            if (offset > size || count > size - offset)
                return false;
            file.GetChars(static_cast<std::int64_t>(offset), static_cast<std::size_t>(count), out);
            return out.size() == count;
        });
    } catch (const CEL::Errors&) {
        return std::string();
    }
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
