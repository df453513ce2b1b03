#include "pdl/cos/Writer.h"

#include <new>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Reader.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

std::string Decimal(unsigned long long value)
{
    char digits[24];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::string text;
    text.reserve(count + 1);
    while (count > 0)
        text.push_back(digits[--count]);
    return text;
}

// The text an array element that is a number is written with, as an
// unsigned integer may join others into a reference: null for any other
// element.
const std::string* IntegerText(const Object& element, std::string& repaired)
{
    if (element.type != Object::Numeric || !IsNumeric(element.text))
        return nullptr;
    repaired = WellFormedNumber(element.text);
    return IsUnsignedInteger(repaired) ? &repaired : nullptr;
}

bool IsKeywordR(const ConstObjectPtr& element)
{
    return element && element->type == Object::Keyword && element->text == "R";
}

// Whether array element `i`, a token taken for a number without being one
// ("4-", "-"), would, written as the unsigned integer it starts with, form a
// reference with its neighbours ("N G R") that the array does not hold.
bool RepairedNumberWouldFold(const Array& array, size_t i)
{
    const Object& element = *array[i];
    std::string text, other;
    if (element.type != Object::Numeric || IsWellFormedNumber(element.text) || !IntegerText(element, text))
        return false;
    const bool asNumber = i + 2 < array.Size() && array[i + 1] && IntegerText(*array[i + 1], other) &&
                          IsKeywordR(array[i + 2]);
    const bool asGeneration = i >= 1 && i + 1 < array.Size() && array[i - 1] && IntegerText(*array[i - 1], other) &&
                              IsKeywordR(array[i + 1]);
    return asNumber || asGeneration;
}

} // namespace

Writer::Writer(IO::Stream::Ptr stream, PDFVersion version) : m_Stream(stream), m_Position(0), m_Version(version)
{
    if (!m_Stream)
        PDL_THROW(ERR_WRONG_PARAM);
    m_Position = m_Stream->GetLength();
}

Writer::~Writer() {}

void Writer::SetStreamPos(std::int64_t position)
{
    if (position < 0)
        PDL_THROW(ERR_OUT_OF_RANGE);
    m_Position = position;
}

void Writer::Write(const Object& object, Tracker* tracker)
{
    try {
        WriteRecursively(object, tracker, 1);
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

void Writer::Put(const char* data, size_t count)
{
    if (count == 0)
        return;
    m_Stream->PutChars(m_Position, data, count);
    m_Position += static_cast<std::int64_t>(count);
}

void Writer::Put(const std::string& piece)
{
    Put(piece.data(), piece.size());
}

void Writer::WriteRecursively(const Object& object, Tracker* tracker, unsigned int depth)
{
    // Nothing is nested deeper than the parser accepts, so that everything
    // written reads back; this also stops an object that contains itself.
    const bool container =
        object.type == Object::Array || object.type == Object::Dictionary || object.type == Object::Stream;
    if (container && depth >= Reader::MaxNestingDepth)
        PDL_THROW(ERR_PDF_SYNTAX);

    const std::int64_t start = m_Position;
    switch (object.type) {
    case Object::Numeric: {
        // Only digits, signs and points read back as a number; this refuses
        // the texts of infinities and NaN. A token the reader took for a
        // number without being one ("4-") is written as the number it
        // starts with, which reads back.
        if (!IsNumeric(object.text))
            PDL_THROW(ERR_WRONG_PARAM, object.text);
        std::string piece = WellFormedNumber(object.text);
        piece.push_back(' ');
        Put(piece);
        break;
    }
    case Object::Keyword:
    case Object::Boolean: {
        std::string piece;
        piece.reserve(object.text.size() + 1);
        piece.append(object.text).push_back(' ');
        Put(piece);
        break;
    }
    case Object::Reference:
        if (NamesNothing(object))
            Put("null ", 5);
        else
            Put(Decimal(object.id.objNo) + ' ' + Decimal(object.id.genNo) + " R ");
        break;
    case Object::String:
        WriteString(object.text);
        break;
    case Object::Name:
        WriteName(object.text);
        break;
    case Object::Array:
        Put("[ ", 2);
        for (size_t i = 0; i < object.array.Size(); ++i) {
            const ConstObjectPtr element = object.array[i];
            if (!element)
                Put("null ", 5);
            else if (RepairedNumberWouldFold(object.array, i)) {
                // Written as a real, which never joins a reference.
                const std::int64_t at = m_Position;
                Put(WellFormedNumber(element->text) + ".0 ");
                if (tracker)
                    tracker->Track(*element, at, m_Position - at - 1);
            }
            else
                WriteRecursively(*element, tracker, depth + 1);
        }
        Put("] ", 2);
        break;
    case Object::Dictionary:
        Put("<< ", 3);
        WriteEntries(object.dictionary, tracker, depth, false);
        Put(">> ", 3);
        break;
    case Object::Stream:
        // The true data length comes first, whatever the dictionary says.
        Put("<< /Length " + Decimal(object.text.size()) + ' ');
        WriteEntries(object.dictionary, tracker, depth, true);
        Put(">> stream\n", 10);
        Put(object.text);
        Put("\nendstream ", 11);
        break;
    case Object::Null:
        Put("null ", 5);
        break;
    default:
        PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(object.type));
    }

    if (tracker)
        tracker->Track(object, start, m_Position - start - 1);
}

void Writer::WriteEntries(const Dictionary& dictionary, Tracker* tracker, unsigned int depth, bool skipLength)
{
    for (size_t i = 0; i < dictionary.Size(); ++i) {
        const Dictionary::DicItem& item = dictionary[i];
        if (!item.value)
            PDL_THROW(ERR_INCONSISTENCY);
        if (item.value->type == Object::Null || (skipLength && item.key == "Length") || NamesNothing(*item.value))
            continue;
        WriteName(item.key);
        WriteRecursively(*item.value, tracker, depth + 1);
    }
}

void Writer::WriteName(const std::string& name)
{
    static const char kHexDigits[] = "0123456789abcdef";
    std::string piece;
    piece.reserve(name.size() + 2);
    piece.push_back('/');
    for (const char c : name) {
        if (c == '\0')
            PDL_THROW(ERR_PDF_SYNTAX);
        const unsigned char byte = static_cast<unsigned char>(c);
        // Escapes exist only from PDF 1.2 on: before, white space and
        // delimiters cannot be written and every other byte goes raw. From
        // 1.2 on every byte outside "!" to "~" is escaped as well as the
        // delimiters and "#": readers differ on raw control and high bytes
        // (one takes a vertical tab for white space), never on an escape.
        if (m_Version < 2) {
            if (IsWhiteSpace(c) || IsDelimiter(c))
                PDL_THROW(ERR_PDF_SYNTAX);
            piece.push_back(c);
            continue;
        }
        if (byte >= 0x21 && byte <= 0x7E && !IsDelimiter(c) && c != '#') {
            piece.push_back(c);
            continue;
        }
        piece.push_back('#');
        piece.push_back(kHexDigits[byte >> 4]);
        piece.push_back(kHexDigits[byte & 0x0F]);
    }
    piece.push_back(' ');
    Put(piece);
}

void Writer::WriteString(const std::string& bytes)
{
    std::string piece;
    piece.reserve(bytes.size() + 3);
    piece.push_back('(');
    for (const char c : bytes) {
        switch (c) {
        case '(':
        case ')':
        case '\\':
            piece.push_back('\\');
            piece.push_back(c);
            break;
        case '\n':
            piece.append("\\n");
            break;
        case '\r':
            piece.append("\\r");
            break;
        default:
            piece.push_back(c);
            break;
        }
    }
    piece.append(") ");
    Put(piece);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
