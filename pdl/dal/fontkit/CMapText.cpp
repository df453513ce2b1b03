/*
 * Turns CMap text into code-space ranges and Unicode mappings, and finds that text by name among
 * built-in strings and resource files. Tokens supplies the words: it scans simple ones straight
 * from memory and hands the rest to a COS::Reader, with m_Position as the place both agree on.
 * ReadUnicodeText passes over words until a section operator appears, and the section readers then
 * take tokens from the same source until their end keyword. LoadNamed opens the text and passes it
 * to a callback, while a per-thread list of names stops CMaps that load each other in a circle.
 */
#include "pdl/dal/fontkit/CMapText.h"

#include <algorithm>
#include <cstring>

#include <boost/make_shared.hpp>

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/Reader.h"
#include "pdl/dal/fontkit/BFMappings.h"
#include "pdl/dal/fontkit/CMapRecords.h"
#include "pdl/dal/fontkit/ResourceFiles.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/File.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {
namespace CMapText {

// A string buffer is scanned in place, so its data must stay alive and unchanged while tokens are
// taken. Another stream is copied if it is no longer than kMaxCopied. In the remaining cases
// m_Data is not set here and the reader does the work.
Tokens::Tokens(IO::InputStream::ConstPtr stream, bool direct) : m_Reader(new COS::Reader(stream, nullptr, 7, false))
{
    if (!direct)
        return;
    if (const IO::ConstStringBuffer* buffer = dynamic_cast<const IO::ConstStringBuffer*>(stream.get())) {
        m_Data = buffer->GetData().data();
        m_Size = static_cast<std::int64_t>(buffer->GetData().size());
    } else if (stream->GetLength() > 0 && stream->GetLength() <= kMaxCopied) {
        m_Copy.resize(static_cast<std::size_t>(stream->GetLength()));
        stream->GetChars(0, m_Copy.size(), &m_Copy[0]);
        m_Data = m_Copy.data();
        m_Size = static_cast<std::int64_t>(m_Copy.size());
    }
}

Tokens::~Tokens() = default;

void Tokens::Seek(std::int64_t position)
{
    m_Reader->SetStreamPos(position);
    m_Position = position;
    // m_ReaderAt means that the reader needs no repositioning before its next read.
    m_ReaderAt = true;
}

// Hands out objects from a ring of kKept slots to save allocations. A use count of 1 means that
// only the ring holds the object, so it can be overwritten. A token that a caller still holds is
// left to that caller and its slot gets a new object.
COS::ObjectPtr Tokens::Recycled()
{
    m_NextKept = (m_NextKept + 1) % kKept;
    COS::ObjectPtr& kept = m_Kept[m_NextKept];
    if (kept && kept.use_count() == 1) {
        // Tokens taken directly hold text alone.
        if (!kept->array.Empty() || !kept->dictionary.Empty())
            kept->Clear();
        // Keyword is the type NextDirect leaves in place for a word that is no boolean, number or
        // null.
        kept->type = COS::Object::Keyword;
        kept->id = COS::ObjID();
        kept->text.clear();
    } else
        kept = boost::make_shared<COS::Object>();
    return kept;
}

namespace {

// For each byte: its value as a hexadecimal digit, or one of these.
constexpr signed char kSpaceByte = -1, kOtherByte = -2;

// Digits map to 0 to 15 and the two markers are negative, so one lookup both classifies a byte and
// gives its value.
struct HexTable {
    signed char of[256];
    static constexpr HexTable Make()
    {
        HexTable table{};
        for (int c = 0; c < 256; ++c)
            table.of[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                          : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                          : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                          : (COS::ByteClassTable::ClassesOf(c) & COS::kWhiteSpaceByte) ? kSpaceByte
                                                                                       : kOtherByte;
        return table;
    }
};

constexpr HexTable kHex = HexTable::Make();

// Bytes of a hexadecimal string taken directly at most; a longer one is
// the reader's.
const std::size_t kMaxDirectBytes = 64;

} // namespace

// Takes a hexadecimal string or a plain word from memory, or returns null to leave the token to
// the reader. It declines whatever needs more care: dictionaries, other delimiters, odd bytes,
// long strings and tokens that touch the end of the data. m_Position moves past a token only when
// that token is returned.
COS::ObjectPtr Tokens::NextDirect()
{
    const char* const data = m_Data;
    const std::int64_t size = m_Size;
    std::int64_t at = m_Position;
    // White space, comments and the closers the reader passes over between
    // objects.
    for (;;) {
        if (at >= size)
            return COS::ObjectPtr();
        const char c = data[at];
        if (COS::IsWhiteSpace(c) || c == ')' || c == '{' || c == '}') {
            ++at;
        } else if (c == '%') {
            ++at;
            while (at < size)
                if (COS::IsEOL(data[at++]))
                    break;
        } else {
            break;
        }
    }
    // Stored even if the token is declined below; the bytes passed so far are ones the reader
    // would skip as well.
    m_Position = at;
    const char first = data[at];
    if (first == '<') {
        if (at + 1 >= size || data[at + 1] == '<')
            return COS::ObjectPtr();
        char bytes[kMaxDirectBytes];
        std::size_t count = 0;
        int high = -1;
        std::int64_t end = at + 1;
        for (; end < size && data[end] != '>'; ++end) {
            const int value = kHex.of[static_cast<unsigned char>(data[end])];
            if (value == kSpaceByte)
                continue;
            // A byte the reader warns of.
            if (value == kOtherByte)
                return COS::ObjectPtr();
            if (high < 0) {
                // Holds the first digit of a pair until the second arrives; -1 means none is
                // waiting. White space may stand between the two.
                high = value;
            } else {
                if (count == kMaxDirectBytes)
                    return COS::ObjectPtr();
                bytes[count++] = static_cast<char>(high * 16 + value);
                high = -1;
            }
        }
        // A string that the data ends.
        if (end + 1 >= size)
            return COS::ObjectPtr();
        // An odd last digit counts as if a 0 followed it: <123> gives the bytes 12 30.
        if (high >= 0) {
            if (count == kMaxDirectBytes)
                return COS::ObjectPtr();
            bytes[count++] = static_cast<char>(high * 16);
        }
        const COS::ObjectPtr token = Recycled();
        token->type = COS::Object::String;
        token->text.assign(bytes, count);
        m_Position = end + 1;
        return token;
    }
    // Names, arrays and literal strings start with a delimiter, so they come from the reader.
    if (COS::IsDelimiter(first))
        return COS::ObjectPtr();
    std::int64_t end = at + 1;
    while (end < size && !COS::EndsToken(data[end]))
        ++end;
    // The word runs up to the end of the data, so nothing here shows that it is complete.
    if (end >= size)
        return COS::ObjectPtr();
    const COS::ObjectPtr token = Recycled();
    token->text.assign(data + at, static_cast<std::size_t>(end - at));
    if (COS::IsBoolean(token->text))
        token->type = COS::Object::Boolean;
    else if (COS::IsNumeric(token->text))
        token->type = COS::Object::Numeric;
    else if (token->text == "null") {
        token->type = COS::Object::Null;
        token->text.clear();
    }
    m_Position = end;
    return token;
}

// Tries the direct scan first and falls back to the reader at the same place. Both paths leave
// m_Position behind the token, which is what lets them alternate freely.
COS::ObjectPtr Tokens::Next()
{
    if (m_Data && m_Position < m_Size) {
        if (COS::ObjectPtr token = NextDirect()) {
            // The direct scan has moved on without the reader, which must be repositioned before
            // it reads again.
            m_ReaderAt = false;
            return token;
        }
    }
    // Skipped between consecutive reader tokens. If NextDirect has only passed white space or
    // comments, the reader stands before them and skips them itself.
    if (!m_ReaderAt)
        m_Reader->SetStreamPos(m_Position);
    m_ReaderAt = true;
    try {
        COS::ObjectPtr token = m_Reader->Read(false, false);
        m_Position = m_Reader->GetStreamPos();
        return token;
    } catch (...) {
        // A caller that reads on after a failed token reads from where the
        // reader stopped.
        m_Position = m_Reader->GetStreamPos();
        throw;
    }
}

bool SameLength(const COS::ObjectPtr& low, const COS::ObjectPtr& high)
{
    return low->text.size() == high->text.size();
}

// Reads pairs until the end keyword; the count written before the operator is not used. A pair of
// unequal lengths, such as <00> <FFFF>, ends the section without an error, and the caller goes on
// with the tokens that follow.
void ReadCodespaceSection(Tokens& tokens, std::vector<CSRange>& codespaces, bool skipReversed)
{
    for (;;) {
        const COS::ObjectPtr low = tokens.Next();
        if (low->text == "endcodespacerange")
            return;
        const COS::ObjectPtr high = tokens.Next();
        if (!SameLength(low, high))
            return;
        try {
            codespaces.push_back(CSRange(low->text, high->text));
        } catch (const CEL::Errors& errors) {
            // Only the syntax error is dropped, which CSRange throws for a reversed pair such as
            // <20> <10> and for codes that are too long. Two empty codes give another error and
            // still fail.
            if (!skipReversed || errors.back().GetCode() != GetErrorCodeString(ERR_PDF_SYNTAX))
                throw;
        }
    }
}

namespace {

// An empty destination (<>) gives its codes no text: no record is kept, so
// that the font's own encoding answers for them.
bool IsEmptyDestination(const COS::ObjectPtr& destination)
{
    return destination->type == COS::Object::String && destination->text.empty();
}

void ReadBFCharSection(Tokens& tokens, BFMappings& mappings)
{
    for (;;) {
        const COS::ObjectPtr code = tokens.Next();
        if (code->text == "endbfchar")
            return;
        // Both operands are taken before the destination is judged, so that a skipped entry does
        // not shift the pairs after it.
        const COS::ObjectPtr destination = tokens.Next();
        if (!IsEmptyDestination(destination))
            mappings.m_Chars.push_back(BFChar(code->text, destination->text));
    }
}

// Takes triples of low code, high code and destination. A single destination becomes one range
// record; an array becomes separate character records, one for each code that has text. Unequal
// code lengths end the section without an error.
void ReadBFRangeSection(Tokens& tokens, BFMappings& mappings)
{
    for (;;) {
        const COS::ObjectPtr low = tokens.Next();
        if (low->text == "endbfrange")
            return;
        const COS::ObjectPtr high = tokens.Next();
        const COS::ObjectPtr destination = tokens.Next();
        if (!SameLength(low, high))
            return;
        if (destination->type != COS::Object::Array) {
            if (!IsEmptyDestination(destination))
                mappings.m_Ranges.push_back(BFRange(low->text, high->text, destination->text));
            continue;
        }
        // One bfchar per element; the array's length bounds the expansion,
        // so a low code above the high code cannot run on.
        std::string code = low->text;
        // For <0005> <0007> [<0041> <> <0043>], code 0005 gets 0041 and 0007 gets 0043. The empty
        // element stores nothing, but the code still advances past 0006. Elements after the one
        // for the high code are ignored.
        for (std::size_t i = 0; i < destination->array.Size(); ++i) {
            if (!IsEmptyDestination(destination->array[i]))
                mappings.m_Chars.push_back(BFChar(code, destination->array[i]->text));
            if (code == high->text)
                break;
            Adjust(code, 1);
        }
    }
}

} // namespace

// Returns only at "endcmap"; otherwise it is left by an exception. Words it does not know, such as
// the dictionary entries of the header, are passed over. The index over the mappings is built at
// "endcmap", after the last section, so an exception before that leaves the new records without
// it.
void ReadUnicodeText(Tokens& tokens, std::vector<CSRange>& codespaces, BFMappings& mappings, bool skipReversed,
                     const UseCMapFunc& useCMap)
{
    COS::ObjectPtr previous;
    for (;;) {
        // Held during the whole step, so that Recycled cannot reuse the object that text refers to
        // while a section is read.
        const COS::ObjectPtr token = tokens.Next();
        const std::string& text = token->text;
        // The operand stands before the operator, as in "/Identity-H usecmap", hence the look back
        // at the previous token. With an empty useCMap the operator has no effect.
        if (text == "usecmap" && useCMap && previous && previous->type == COS::Object::Name)
            useCMap(previous->text);
        else if (text == "endcmap") {
            mappings.BuildIndex();
            return;
        } else if (text == "begincodespacerange")
            ReadCodespaceSection(tokens, codespaces, skipReversed);
        else if (text == "beginbfchar")
            ReadBFCharSection(tokens, mappings);
        else if (text == "beginbfrange")
            ReadBFRangeSection(tokens, mappings);
        previous = token;
    }
}

// Accepts a name only as a single path component that does not begin with a dot. The explicit
// length 3 is needed to include the NUL in the set of refused characters.
bool IsSafeName(const std::string& name)
{
    return !name.empty() && name[0] != '.' && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

namespace {

IO::Stream::Ptr OpenResource(const std::wstring& path, bool download)
{
    const std::wstring full = COS::GetResourceFullPath(path, download);
    return IO::Stream::Ptr(new IO::File(full, false, true));
}

} // namespace

// Tries the resource without download first and with download second. The errors of both attempts
// are dropped, so what the caller sees depends on the name alone: a predefined CMap is reported as
// missing, another name as not found.
IO::Stream::Ptr OpenNamed(const std::string& name)
{
    if (!IsSafeName(name))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const std::wstring path = CEL::DirAddDelimiter(L"CMaps") + CEL::ToWStr(name, L'?');
    try {
        return OpenResource(path, false);
    } catch (const CEL::Errors&) {
    }
    try {
        return OpenResource(path, true);
    } catch (const CEL::Errors&) {
    }
    // A predefined CMap is one the resources must hold: its codes are not
    // read through another.
    if (IsPredefinedCMap(name))
        FONTKIT_THROW_MISSING(L"CMaps", name);
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

void LoadNamed(const std::string& name, std::initializer_list<BuiltInText> builtIns,
               const std::function<void(IO::Stream::Ptr)>& load)
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Built-in texts come first, so a resource file of the same name is not consulted, and their
    // names do not enter the list of names being loaded.
    for (const BuiltInText& builtIn : builtIns)
        if (name == builtIn.name) {
            // The terminating NUL lies after "endcmap" and is never read.
            load(IO::Stream::Ptr(new IO::ConstMemBuffer(builtIn.text, std::strlen(builtIn.text) + 1)));
            return;
        }
    // Must live until load returns, because parsing may come back here for the CMap that a
    // "usecmap" names.
    const NamedLoadGuard guard(name);
    load(OpenNamed(name));
}

void FindNamed(const std::string& name, std::initializer_list<BuiltInText> builtIns)
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    for (const BuiltInText& builtIn : builtIns)
        if (name == builtIn.name)
            return;
    // Opens the resource and lets it go at once. This reports a name that cannot be found, but
    // damage in the text shows only when it is loaded.
    OpenNamed(name);
}

namespace {

// One list for each thread, so the same name loading on two threads at once is not taken for a
// circle.
std::vector<std::string>& NamesBeingLoaded()
{
    thread_local std::vector<std::string> names;
    return names;
}

} // namespace

// If A uses B and B uses A, the second request for A finds the name in the list and throws. The
// depth limit also ends long chains without a repeat. Throwing comes before the push, as the
// destructor does not run for a guard whose constructor failed.
NamedLoadGuard::NamedLoadGuard(const std::string& name)
{
    std::vector<std::string>& names = NamesBeingLoaded();
    if (names.size() >= kMaxNamedDepth || std::find(names.begin(), names.end(), name) != names.end())
        PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
    names.push_back(name);
}

// Removes the last name, which is this guard's own as long as guards are destroyed in reverse
// order of creation, as scoped locals are.
NamedLoadGuard::~NamedLoadGuard()
{
    NamesBeingLoaded().pop_back();
}

// The single range maps each two-byte code to the UTF-16 unit of the same value: the code 12 34
// gives 0x1234. ReadUnicodeText stops at "endcmap", so the lines after it have no effect there.
const char l_AdobeIdentityUCS2CMap[] =
    "%!PS-Adobe-3.0 Resource-CMap\n"
    "\n"
    "/CIDInit /ProcSet findresource begin\n"
    "\n"
    "12 dict begin\n"
    "\n"
    "begincmap\n"
    "\n"
    "/CIDSystemInfo 3 dict dup begin\n"
    "  /Registry (Adobe) def\n"
    "  /Ordering (Adobe_Identity_0) def\n"
    "  /Supplement 0 def\n"
    "end def\n"
    "\n"
    "/CMapName /Adobe-Identity-UCS2 def\n"
    "/CMapVersion 1.000 def\n"
    "/CMapType 1 def\n"
    "\n"
    "1 begincodespacerange\n"
    "  <0000>   <FFFF>\n"
    "endcodespacerange\n"
    "\n"
    "1 beginbfrange\n"
    "<0000> <FFFF> <0000>\n"
    "endbfrange\n"
    "\n"
    "endcmap\n"
    "\n"
    "CMapName currentdict /CMap defineresource pop\n"
    "\n"
    "end\n"
    "end\n"
    "\n"
    "%%EndResource\n"
    "%%EOF ";

// One code-space range and one CID range cover all two-byte codes from CID 0 up, so the CID equals
// the code: 12 34 gives CID 4660.
const char l_IdentityHCMap[] =
    "%!PS-Adobe-3.0 Resource-CMap\n"
    "/CIDInit /ProcSet findresource begin\n"
    "12 dict begin\n"
    "begincmap\n"
    "/CIDSystemInfo 3 dict dup begin\n"
    "  /Registry (Adobe) def\n"
    "  /Ordering (Identity) def\n"
    "  /Supplement 0 def\n"
    "end def\n"
    "/CMapName /Identity-H def\n"
    "/CMapVersion 1.000 def\n"
    "/CMapType 1 def\n"
    "/UIDOffset 0 def\n"
    "/XUID [1 10 25404 9999] def\n"
    "/WMode 0 def\n"
    "1 begincodespacerange\n"
    "<0000> <FFFF>\n"
    "endcodespacerange\n"
    "1 begincidrange\n"
    "<0000> <FFFF> 0\n"
    "endcidrange\n"
    "endcmap\n"
    "CMapName currentdict /CMap defineresource pop\n"
    "end\n"
    "end\n";

// Has no ranges of its own and takes them from Identity-H through "usecmap"; the name must stay
// directly before that operator. WMode 1 selects vertical writing.
const char l_IdentityVCMap[] =
    "%!PS-Adobe-3.0 Resource-CMap\n"
    "/CIDInit /ProcSet findresource begin\n"
    "12 dict begin\n"
    "begincmap\n"
    "/Identity-H usecmap\n"
    "/CIDSystemInfo 3 dict dup begin\n"
    "  /Registry (Adobe) def\n"
    "  /Ordering (Identity) def\n"
    "  /Supplement 0 def\n"
    "end def\n"
    "/CMapName /Identity-V def\n"
    "/CMapVersion 1.000 def\n"
    "/CMapType 1 def\n"
    "/UIDOffset 0 def\n"
    "/XUID [1 10 25404 9999] def\n"
    "/WMode 1 def\n"
    "endcmap\n"
    "CMapName currentdict /CMap defineresource pop\n"
    "end\n"
    "end\n";

} // namespace CMapText
} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
