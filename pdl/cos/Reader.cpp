#include "pdl/cos/Reader.h"

#include <cstring>
#include <new>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/NumberParsing.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/ObjectPool.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const char kEndstream[] = "endstream";
const std::int64_t kEndstreamSize = 9;
// Literal strings are staged in blocks of this size before they join the text.
const size_t kStringBlockSize = 32768;
// Dictionary entries nested too deep that one read leaves out; one more
// fails the object.
const unsigned int kMaxEntriesLeftOut = 16;

// Stream lengths being resolved on this thread. A length is resolved through
// the document, which may parse another stream and resolve its length in
// turn; a length met again on the way is a cycle that would never end.
struct PendingLength {
    const ObjectSource* source;
    ObjID id;
};
thread_local std::vector<PendingLength> l_PendingLengths;

class PendingLengthGuard {
public:
    PendingLengthGuard(const ObjectSource* source, const ObjID& id) { l_PendingLengths.push_back({source, id}); }
    ~PendingLengthGuard() { l_PendingLengths.pop_back(); }
    PendingLengthGuard(const PendingLengthGuard&) = delete;
    PendingLengthGuard& operator=(const PendingLengthGuard&) = delete;
};

bool IsLengthPending(const ObjectSource* source, const ObjID& id)
{
    for (const PendingLength& pending : l_PendingLengths)
        if (pending.source == source && pending.id == id)
            return true;
    return false;
}

bool IsKeyword(const Object& object, const char* text)
{
    return object.type == Object::Keyword && object.text == text;
}

int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Counts a container open for the scope of its context.
class OpenScope {
public:
    explicit OpenScope(unsigned int& count) : m_Count(count) { ++m_Count; }
    ~OpenScope() { --m_Count; }
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;

private:
    unsigned int& m_Count;
};

// Digits a reference's number or generation is read from directly at most:
// up to there the value is exact in 64 bits, as the number parsers give it.
const std::size_t kDirectDigits = 18;

std::uint64_t DigitsValue(const std::string& digits)
{
    std::uint64_t value = 0;
    for (const char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// The object number of a reference, from its digits: the value of the number
// object they make (which saturates past 64 bits).
ObjNo ReferenceNumber(const std::string& digits)
{
    if (digits.size() <= kDirectDigits)
        return DigitsValue(digits);
    Object number;
    number.type = Object::Numeric;
    number.text = digits;
    return static_cast<ObjNo>(number.ToInt());
}

// The generation of a reference, from its digits: the low 16 bits of the
// 32 the integer parser keeps.
std::uint16_t ReferenceGeneration(const std::string& digits)
{
    if (digits.size() <= kDirectDigits)
        return static_cast<std::uint16_t>(DigitsValue(digits));
    return static_cast<std::uint16_t>(CEL::Str2Int(digits, true, 10));
}

} // namespace

Reader::Reader(IO::InputStream::ConstPtr stream, const ObjectSource* document, PDFVersion version, bool strict)
    : m_Stream(stream), m_Bytes(nullptr), m_Position(0), m_Document(document), m_Version(version), m_Strict(strict)
{
    if (!m_Stream)
        PDL_THROW(ERR_WRONG_PARAM);
    if (const IO::ConstStringBuffer* buffer = dynamic_cast<const IO::ConstStringBuffer*>(m_Stream.get()))
        m_Bytes = &buffer->GetData();
}

Reader::~Reader() {}

ObjectPtr Reader::NewObject()
{
    return m_Pool ? m_Pool->Take() : boost::make_shared<Object>();
}

ObjectPtr Reader::MakeKeyword(const char* text)
{
    ObjectPtr object = NewObject();
    object->text = text;
    return object;
}

ObjectPtr Reader::TakeString(std::string& bytes)
{
    ObjectPtr object = NewObject();
    object->type = Object::String;
    object->text.swap(bytes);
    return object;
}

void Reader::SetStreamPos(std::int64_t position)
{
    if (position < 0 || position >= m_Stream->GetLength())
        PDL_THROW(ERR_OUT_OF_RANGE);
    m_Position = position;
}

char Reader::Fill(std::int64_t position) const
{
    m_BlockStart = m_BlockEnd = 0;
    if (position < 0 || position >= m_Stream->GetLength())
        return m_Stream->GetChar(position);
    const size_t count = m_Stream->GetCharsAtHand(position, kBlockSize, m_Block);
    m_BlockStart = position;
    m_BlockEnd = position + static_cast<std::int64_t>(count);
    return m_Block[0];
}

ObjectPtr Reader::Read(bool skeleton, bool foldReferences)
{
    const ObjectPtr object = TryRead(skeleton, foldReferences);
    if (!object)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return object;
}

ObjectPtr Reader::TryRead(bool skeleton, bool foldReferences)
{
    m_TooDeep = false;
    m_EntriesLeftOut = 0;
    m_BlockStart = m_BlockEnd = 0;
    try {
        return ReadRecursively(skeleton, foldReferences, 1);
    }
    catch (const CEL::Errors&) {
        throw;
    }
    catch (const std::bad_alloc&) {
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    }
    catch (...) {
        PDL_THROW(ERR_UNKNOWN);
    }
}

ObjectPtr Reader::ReadRecursively(bool skeleton, bool foldReferences, unsigned int depth)
{
    const std::int64_t length = m_Stream->GetLength();
    for (;;) {
        if (m_Position >= length)
            return ObjectPtr();
        const char c = At(m_Position++);
        if (IsWhiteSpace(c))
            continue;

        if (IsDelimiter(c)) {
            switch (c) {
            case '%':
                while (m_Position < length)
                    if (IsEOL(At(m_Position++)))
                        break;
                continue;
            case '(':
                return LiteralStringContext(skeleton);
            case '/':
                return NameContext();
            case '<':
                if (At(m_Position) != '<')
                    return HexStringContext(skeleton);
                ++m_Position;
                if (depth >= MaxNestingDepth) {
                    m_TooDeep = true;
                    m_TooDeepAt = m_Position;
                    PDL_THROW(ERR_PDF_SYNTAX);
                }
                return DictionaryOrStreamContext(skeleton, depth);
            case '>':
                if (At(m_Position) != '>')
                    PDL_THROW(ERR_PDF_SYNTAX);
                ++m_Position;
                return MakeKeyword(">>");
            case '[':
                if (depth >= MaxNestingDepth) {
                    m_TooDeep = true;
                    m_TooDeepAt = m_Position;
                    PDL_THROW(ERR_PDF_SYNTAX);
                }
                return ArrayContext(skeleton, depth);
            case ']':
                return MakeKeyword("]");
            default: // ")", "{" and "}" between objects are skipped
                continue;
            }
        }

        // A bare token runs up to the white space or delimiter that ends it,
        // which is left for the next read.
        std::string token(1, c);
        while (m_Position < length) {
            const char next = At(m_Position);
            if (EndsToken(next))
                break;
            token.push_back(next);
            ++m_Position;
        }

        if (foldReferences && IsUnsignedInteger(token) && m_Position < length &&
            IsWhiteSpace(At(m_Position))) {
            ObjectPtr reference = TryFoldReference(token);
            if (reference)
                return reference;
        }

        // One allocation for the object and its count, or one from the pool:
        // the lexer makes one object per token.
        ObjectPtr object = NewObject();
        if (IsBoolean(token))
            object->type = Object::Boolean;
        else if (IsNumeric(token))
            object->type = Object::Numeric;
        else if (token.size() == 4 && token == "null")
            object->type = Object::Null;
        if (object->type != Object::Null)
            object->text.swap(token);
        return object;
    }
}

ObjectPtr Reader::TryFoldReference(const std::string& number)
{
    const std::int64_t length = m_Stream->GetLength();
    const std::int64_t start = m_Position;
    std::string generation;
    if (ReadObjectAsUnsignedInt(generation) && m_Position < length && IsWhiteSpace(At(m_Position))) {
        while (m_Position < length && IsWhiteSpace(At(m_Position)))
            ++m_Position;
        if (length - m_Position >= 2 && At(m_Position) == 'R' &&
            EndsToken(At(m_Position + 1))) {
            const ObjID id(ReferenceNumber(number), ReferenceGeneration(generation));
            ++m_Position;
            ObjectPtr reference = NewObject();
            reference->type = Object::Reference;
            reference->id = id;
            return reference;
        }
    }
    m_Position = start;
    return ObjectPtr();
}

bool Reader::ReadObjectAsUnsignedInt(std::string& digits)
{
    const std::int64_t length = m_Stream->GetLength();
    while (m_Position < length && IsWhiteSpace(At(m_Position)))
        ++m_Position;
    digits.clear();
    while (m_Position < length && IsDigit(At(m_Position)))
        digits.push_back(At(m_Position++));
    return m_Position < length && !digits.empty() && EndsToken(At(m_Position));
}

ObjectPtr Reader::NameContext()
{
    const std::int64_t length = m_Stream->GetLength();
    std::string name;
    // The bytes the block holds up to the name's end or its first escape are
    // taken at once; the loop below reads on from there.
    if (m_Position >= m_BlockStart && m_Position < m_BlockEnd) {
        const char* const from = m_Block + (m_Position - m_BlockStart);
        const char* const end = m_Block + (m_BlockEnd - m_BlockStart);
        const char* at = from;
        while (at < end && !EndsToken(*at) && (*at != '#' || m_Version < 2))
            ++at;
        name.assign(from, at);
        m_Position += at - from;
    }
    while (m_Position < length) {
        const char c = At(m_Position);
        if (EndsToken(c))
            break;
        ++m_Position;
        if (c != '#' || m_Version < 2) {
            name.push_back(c);
            continue;
        }
        if (length - m_Position >= 2) {
            const char high = At(m_Position);
            const char low = At(m_Position + 1);
            // Byte 0 is never accepted, so a name never holds it.
            if (IsHex(high) && IsHex(low) && !(high == '0' && low == '0')) {
                name.push_back(static_cast<char>(CEL::Str2Int(std::string{high, low}, true, 16)));
                m_Position += 2;
                continue;
            }
        }
        // A bad escape: the bytes after "#" are read again as plain name bytes.
        if (m_Strict)
            PDL_THROW(ERR_PDF_SYNTAX);
        name.push_back('#');
    }
    if (!Object::IsValidName(name))
        return boost::make_shared<Object>(name, true); // refused there, as ever
    ObjectPtr object = NewObject();
    object->type = Object::Name;
    object->text.swap(name);
    return object;
}

ObjectPtr Reader::LiteralStringContext(bool skeleton)
{
    std::string text;
    char block[kStringBlockSize];
    size_t used = 0;
    auto append = [&](char c) {
        if (skeleton)
            return;
        if (used == kStringBlockSize) {
            text.append(block, used);
            used = 0;
        }
        block[used++] = c;
    };

    // Running past the end throws from the stream: an unterminated string
    // fails rather than giving a partial one.
    unsigned long long depth = 1;
    for (;;) {
        const char c = At(m_Position++);
        switch (c) {
        case '(':
            ++depth;
            append(c);
            break;
        case ')':
            if (--depth == 0) {
                text.append(block, used);
                return TakeString(text);
            }
            append(c);
            break;
        case '\r':
            if (At(m_Position) == '\n')
                ++m_Position;
            append('\n');
            break;
        case '\\': {
            const char e = At(m_Position++);
            switch (e) {
            case 'n': append('\n'); break;
            case 'r': append('\r'); break;
            case 't': append('\t'); break;
            case 'b': append('\b'); break;
            case 'f': append('\f'); break;
            case '\r': // line continuation
                if (At(m_Position) == '\n')
                    ++m_Position;
                break;
            case '\n':
                break;
            default:
                if (IsOctal(e)) {
                    unsigned value = static_cast<unsigned>(e - '0');
                    for (int i = 0; i < 2; ++i) {
                        const char next = At(m_Position);
                        if (!IsOctal(next))
                            break;
                        value = value * 8 + static_cast<unsigned>(next - '0');
                        ++m_Position;
                    }
                    append(static_cast<char>(value & 0xFF));
                }
                else { // "(", ")", backslash, and any other byte without its backslash
                    append(e);
                }
                break;
            }
            break;
        }
        default:
            append(c);
            break;
        }
    }
}

ObjectPtr Reader::HexStringContext(bool skeleton)
{
    const std::int64_t start = m_Position - 1;
    std::string text;
    int high = -1; // the first digit of a pair whose second is still to come
    std::int64_t skipped = 0;
    for (;;) {
        const char c = At(m_Position++);
        if (c == '>')
            break;
        if (skeleton || IsWhiteSpace(c))
            continue;
        if (!IsHex(c)) {
            // Skipped, as other readers do, with one warning for the string.
            if (m_Strict)
                CEL_THROW(CEL::wrongFormat, start);
            ++skipped;
            continue;
        }
        if (high < 0) {
            high = HexValue(c);
        }
        else {
            text.push_back(static_cast<char>(high * 16 + HexValue(c)));
            high = -1;
        }
    }
    if (high >= 0) // a lone last digit: its second digit is 0
        text.push_back(static_cast<char>(high * 16));
    if (skipped) {
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_SYNTAX, start, skipped);
        ReportWarning(warning);
        if (m_Document)
            m_Document->OnSyntaxRepaired();
    }
    return TakeString(text);
}

ObjectPtr Reader::ArrayContext(bool skeleton, unsigned int depth)
{
    // A new object is the empty keyword already; MakeArray would also give
    // up the room a pooled one kept for its elements.
    ObjectPtr array = m_Pool ? m_Pool->TakeForArray() : boost::make_shared<Object>();
    array->type = Object::Array;
    const OpenScope open(m_OpenArrays);
    for (;;) {
        const ObjectPtr element = ReadRecursively(skeleton, true, depth + 1);
        if (!element)
            PDL_THROW(ERR_PDF_SYNTAX);
        if (element->type == Object::Keyword) {
            if (element->text == "]")
                return array;
            // A dictionary's end in the array: the array was left open when
            // it closes a dictionary around it, which then sees it; else it
            // closes nothing and is skipped.
            if (!m_Strict && element->text == ">>") {
                ReportStrayCloser(m_Position - 2);
                if (m_OpenDictionaries > 0) {
                    m_Position -= 2;
                    return array;
                }
                continue;
            }
        }
        array->array.PushBack(element);
    }
}

void Reader::ReportStrayCloser(std::int64_t position) const
{
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_PDF_SYNTAX, position);
    ReportWarning(warning);
    if (m_Document)
        m_Document->OnSyntaxRepaired();
}

bool Reader::EndsAtStrayArrayCloser()
{
    ReportStrayCloser(m_Position - 1);
    if (m_OpenArrays == 0)
        return false;
    // Given back, for the array around to close on it.
    --m_Position;
    return true;
}

bool Reader::SkipNestedValue(std::int64_t start, std::int64_t reached)
{
    const std::int64_t length = m_Stream->GetLength();
    std::int64_t i = start;
    while (i < length && IsWhiteSpace(At(i)))
        ++i;
    if (i >= length || !(At(i) == '[' || (At(i) == '<' && i + 1 < length && At(i + 1) == '<')))
        return false;
    // One pass over the bytes, counting the containers opened and closed;
    // strings and comments are passed over whole.
    std::uint64_t open = 0;
    while (i < length) {
        const char c = At(i++);
        if (c == '[' || (c == '<' && i < length && At(i) == '<')) {
            i += c == '<';
            ++open;
        } else if (c == ']' || (c == '>' && i < length && At(i) == '>')) {
            i += c == '>';
            if (--open == 0) {
                if (i < reached)
                    return false;
                m_Position = i;
                return true;
            }
        } else if (c == '<') {
            while (i < length && At(i) != '>')
                ++i;
            ++i;
        } else if (c == '(') {
            for (std::uint64_t parentheses = 1; i < length && parentheses > 0;) {
                const char d = At(i++);
                if (d == '\\')
                    ++i;
                else if (d == '(')
                    ++parentheses;
                else if (d == ')')
                    --parentheses;
            }
        } else if (c == '%') {
            while (i < length && !IsEOL(At(i)))
                ++i;
        }
    }
    return false;
}

ObjectPtr Reader::DictionaryOrStreamContext(bool skeleton, unsigned int depth)
{
    ObjectPtr dictionary = NewObject();
    dictionary->MakeDictionary();
    // Room grows geometrically: the dictionary by itself adds three entries at a
    // time, which makes a large dictionary cost quadratic time.
    size_t room = 0;
    const OpenScope open(m_OpenDictionaries);
    for (;;) {
        ObjectPtr key = ReadRecursively(skeleton, false, depth + 1);
        if (!key)
            PDL_THROW(ERR_PDF_SYNTAX);
        if (IsKeyword(*key, ">>"))
            break;
        // An array's end in the dictionary: the dictionary was left open
        // when it closes an array around it, which then sees it; else it
        // closes nothing and is skipped.
        if (!m_Strict && IsKeyword(*key, "]")) {
            if (EndsAtStrayArrayCloser())
                break;
            continue;
        }
        // CMap files write "/Key value def"; the keyword in key position is dropped.
        if (IsKeyword(*key, "def")) {
            key = ReadRecursively(skeleton, false, depth + 1);
            if (!key)
                PDL_THROW(ERR_PDF_SYNTAX);
        } else if (key->type != Object::Name && !m_Strict) {
            // A stray token where a key belongs is dropped alone: taking the
            // object after it as its value would pair every later key with
            // the wrong value and lose the dictionary.
            continue;
        }
        const std::int64_t valueStart = m_Position;
        ObjectPtr value;
        try {
            value = ReadRecursively(skeleton, true, depth + 1);
        } catch (CEL::Errors& errors) {
            // A value nested deeper than the bound costs its entry only: the
            // innermost dictionary holding it leaves it out, once it has
            // found where the value ends past the point the read reached.
            // When it cannot, the object fails: the dictionaries around it
            // do not try again, and a few entries left out end the repair,
            // so the work stays linear in the bytes.
            if (m_Strict || !m_TooDeep)
                throw;
            m_TooDeep = false;
            if (m_EntriesLeftOut == kMaxEntriesLeftOut || !SkipNestedValue(valueStart, m_TooDeepAt))
                throw;
            ++m_EntriesLeftOut;
            PDL_ADD_BACK(errors, ERR_PDF_OBJECT_DAMAGED, key->text);
            ReportWarning(errors);
            if (m_Document)
                m_Document->OnSyntaxRepaired();
            continue;
        }
        if (!value)
            PDL_THROW(ERR_PDF_SYNTAX);
        // The same where the value belongs; the key goes without one.
        if (!m_Strict && IsKeyword(*value, "]")) {
            if (EndsAtStrayArrayCloser())
                break;
            continue;
        }
        if (key->type != Object::Name)
            continue; // a key that is no name is dropped with its value
        if (value->type == Object::Null) {
            dictionary->dictionary.Erase(key->text);
            continue;
        }
        if (dictionary->dictionary.Size() == room) {
            room = room < 4 ? 6 : room * 2;
            dictionary->dictionary.Reserve(room);
        }
        dictionary->dictionary.Set(key->text, value);
    }

    // "stream" after the dictionary, past any white space and comments, makes
    // it a stream. The keyword ends at white space; lenient reading also
    // takes it when data or a comment follows at once.
    const std::int64_t length = m_Stream->GetLength();
    std::int64_t j = m_Position;
    for (;;) {
        while (j < length && IsWhiteSpace(At(j)))
            ++j;
        if (j >= length || At(j) != '%')
            break;
        while (j < length && !IsEOL(At(j)))
            ++j;
    }
    if (length - j >= 8) {
        // Byte by byte, from the stream's read window: a block read would go
        // to the file at every dictionary.
        static const char kKeyword[] = "stream";
        bool keyword = true;
        for (std::int64_t k = 0; keyword && k < 6; ++k)
            keyword = At(j + k) == kKeyword[k];
        if (keyword && (!m_Strict || IsWhiteSpace(At(j + 6)))) {
            m_Position = j + 6;
            StreamContext(*dictionary, skeleton);
        }
    }
    return dictionary;
}

ObjectPtr Reader::ResolveLength(const ObjectPtr& length)
{
    if (length->type != Object::Reference)
        return length;
    if (!m_Document)
        PDL_THROW(ERR_INCONSISTENCY);
    if (l_PendingLengths.size() >= MaxLengthResolutionDepth || IsLengthPending(m_Document, length->id))
        PDL_THROW(ERR_PDF_STRUCTURE);
    PendingLengthGuard guard(m_Document, length->id);
    return m_Document->ReadIndirectObject(length->id);
}

void Reader::StreamContext(Object& object, bool skeleton)
{
    object.type = Object::Stream;
    if (skeleton)
        return;

    // A length that cannot be used (missing, no number, such as "4-" or a
    // name, negative, or a reference that does not resolve to one): lenient
    // reading takes the data up to "endstream", as for a wrong length.
    ObjectPtr lengthObject = object.dictionary.Get("Length");
    if (!lengthObject && m_Strict)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (lengthObject) {
        try {
            lengthObject = ResolveLength(lengthObject);
        } catch (const CEL::Errors& errors) {
            if (m_Strict || errors.empty() || errors.back().GetCode() == GetErrorCodeString(ERR_NOT_ENOUGH_MEMORY))
                throw;
            lengthObject.reset();
        }
    }
    if (m_Strict && (!lengthObject || lengthObject->type != Object::Numeric))
        PDL_THROW(ERR_PDF_SYNTAX);
    std::int64_t declared = 0;
    bool readable = lengthObject && lengthObject->type == Object::Numeric && lengthObject->TryToInt(declared);
    if (!readable && m_Strict)
        lengthObject->ToInt();
    // A signed 32-bit quantity: data is limited to 2,147,483,647 bytes.
    std::int32_t dataLength = readable ? static_cast<std::int32_t>(declared) : 0;
    if (dataLength < 0) {
        if (m_Strict)
            PDL_THROW(ERR_PDF_SYNTAX);
        readable = false;
        dataLength = 0;
    }

    // The keyword "stream" ends with a line feed or a carriage return and a
    // line feed. Lenient reading accepts the usual damaged forms with a
    // warning: the data starts after a carriage return alone, after a space
    // and the line end, or right after the keyword (a space, data or a
    // comment that follows it at once is data); the length says where it
    // ends.
    const std::int64_t p = m_Position;
    const char c0 = At(p);
    const char c1 = At(p + 1);
    const char c2 = At(p + 2);
    std::int64_t dataStart;
    if (c0 == '\n') {
        dataStart = p + 1;
    } else if (c0 == '\r' && c1 == '\n') {
        dataStart = p + 2;
    } else {
        if (m_Strict)
            PDL_THROW(ERR_PDF_SYNTAX);
        if (c0 == ' ' && c1 == '\r' && c2 == '\n')
            dataStart = p + 3;
        else if (c0 == '\r')
            dataStart = p + 1;
        else if (c0 == ' ' && c1 == '\n')
            dataStart = p + 2;
        else
            dataStart = p;
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_SYNTAX, static_cast<long long>(p));
        ReportWarning(warning);
    }

    if (!readable) {
        SearchEndstream(object, dataStart, -1);
        if (m_Document)
            m_Document->OnStreamLengthRepaired();
        return;
    }
    if (dataLength == 0) {
        SearchEndstream(object, dataStart, -1);
        // Data behind a length of 0 is damage; an empty stream is not.
        if (!object.text.empty() && m_Document)
            m_Document->OnStreamLengthRepaired();
        return;
    }

    const std::int64_t length = m_Stream->GetLength();
    if (dataLength > length - kEndstreamSize - dataStart) {
        if (m_Strict)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        SearchEndstream(object, dataStart, dataLength);
        if (m_Document)
            m_Document->OnStreamLengthRepaired();
        return;
    }
    std::int64_t k = dataStart + dataLength;
    for (int i = 0; i < 2 && IsEOL(At(k)); ++i)
        ++k;
    bool matches = true;
    for (std::int64_t i = 0; i < kEndstreamSize && matches; ++i)
        matches = At(k + i) == kEndstream[i];
    if (!matches) {
        if (m_Strict)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        SearchEndstream(object, dataStart, dataLength);
        if (m_Document)
            m_Document->OnStreamLengthRepaired();
        return;
    }
    m_Stream->GetChars(dataStart, static_cast<size_t>(dataLength), object.text);
    m_Position = k + kEndstreamSize;
}

void Reader::SearchEndstream(Object& object, std::int64_t dataStart, std::int64_t declared)
{
    const std::int64_t found = m_Stream->FindString(kEndstream, dataStart, -1, IO::InputStream::Forward);
    if (found < 0) {
        if (m_Strict)
            PDL_THROW(ERR_PDF_STRUCTURE);
        TakeUnendedData(object, dataStart, declared);
        return;
    }
    // The end-of-line bytes before "endstream" are not data.
    std::int64_t dataEnd = found;
    for (int i = 0; i < 2 && dataEnd > 0 && IsEOL(At(dataEnd - 1)); ++i)
        --dataEnd;
    object.text.clear();
    if (dataEnd > dataStart)
        m_Stream->GetChars(dataStart, static_cast<size_t>(dataEnd - dataStart), object.text);
    m_Position = found + kEndstreamSize;
}

void Reader::TakeUnendedData(Object& object, std::int64_t dataStart, std::int64_t declared)
{
    // The declared length where the input holds it, else the bytes up to the
    // "endobj" that closes the object, else up to the end of the input.
    const std::int64_t length = m_Stream->GetLength();
    std::int64_t dataEnd;
    std::int64_t next;
    if (declared > 0 && declared <= length - dataStart) {
        dataEnd = next = dataStart + declared;
    } else {
        const std::int64_t endobj = dataStart < length ? m_Stream->FindString("endobj", dataStart, -1,
                                                                             IO::InputStream::Forward)
                                                       : -1;
        dataEnd = next = endobj < 0 ? length : endobj;
        for (int i = 0; i < 2 && endobj >= 0 && dataEnd > dataStart && IsEOL(At(dataEnd - 1)); ++i)
            --dataEnd;
    }
    object.text.clear();
    if (dataEnd > dataStart)
        m_Stream->GetChars(dataStart, static_cast<size_t>(dataEnd - dataStart), object.text);
    m_Position = next;
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE, static_cast<long long>(dataStart));
    ReportWarning(warning);
    if (m_Document)
        m_Document->OnStreamLengthRepaired();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
