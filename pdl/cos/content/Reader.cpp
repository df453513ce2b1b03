#include "pdl/cos/content/Reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/content/Decoder.h"
#include "pdl/cos/content/InlineImageSyntax.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

namespace {

// How the data of an inline image is encoded, as far as finding its end needs.
struct ImageLayout {
    bool ascii = false;   // ASCIIHex or ASCII85 first: the data is text
    bool ascii85 = false; // ASCII85 first: the data ends with "~>"
    bool dct = false;     // DCT first: the data ends with the JPEG end marker
    bool hasExpected = false;
    std::int64_t expected = 0; // bytes of an unfiltered image
    bool hasDecoded = false;
    std::int64_t decoded = 0; // bytes of the samples of a filtered image
};

// Candidate ends of a filtered image tried by decoding its data, at most.
const unsigned kMaxDecodedEnds = 8;

std::uint32_t Unsigned32(const Object& number) { return static_cast<std::uint32_t>(number.ToInt()); }

// Components of a colour space an inline image names by family, 0 for any
// other.
std::uint32_t DeviceComponents(const Object& space)
{
    if (space.type == Object::Name) {
        if (IsCSNameDeviceGray(space.text, true))
            return 1;
        if (IsCSNameDeviceRGB(space.text, true))
            return 3;
        if (IsCSNameDeviceCMYK(space.text, true))
            return 4;
    } else if (space.type == Object::Array && space.array.Size() >= 2 &&
               IsCSNameIndexed(space.array[0]->text, true)) {
        return 1;
    }
    return 0;
}

// The bytes of a filtered image's samples, when its entries tell them.
void DecodedLength(const Dictionary& dictionary, ImageLayout& layout)
{
    const ConstObjectPtr width = dictionary.GetAny("W", "Width", "");
    const ConstObjectPtr height = dictionary.GetAny("H", "Height", "");
    const ConstObjectPtr mask = dictionary.GetAny("IM", "ImageMask", "");
    std::int64_t w = 0, h = 0, bits = 1, components = 1;
    if (!width || !height || width->type != Object::Numeric || height->type != Object::Numeric ||
        !width->TryToInt(w) || !height->TryToInt(h) || w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX)
        return;
    if (!mask || mask->type != Object::Boolean || !mask->ToBoolean()) {
        const ConstObjectPtr depth = dictionary.GetAny("BPC", "BitsPerComponent", "");
        const ConstObjectPtr space = dictionary.GetAny("CS", "ColorSpace", "");
        if (!depth || depth->type != Object::Numeric || !depth->TryToInt(bits) || bits < 1 || bits > 16 || !space)
            return;
        components = DeviceComponents(*space);
        if (components == 0)
            return;
    }
    layout.hasDecoded = true;
    layout.decoded = (w * components * bits + 7) / 8 * h;
}

// The byte count of an unfiltered image, when its entries tell it.
void ExpectedLength(const Dictionary& dictionary, ImageLayout& layout)
{
    const ConstObjectPtr width = dictionary.GetAny("W", "Width", "");
    const ConstObjectPtr height = dictionary.GetAny("H", "Height", "");
    if (!width || width->type != Object::Numeric || !height || height->type != Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX);
    const ConstObjectPtr mask = dictionary.GetAny("IM", "ImageMask", "");
    if (mask && mask->type != Object::Boolean)
        PDL_THROW(ERR_PDF_SYNTAX);
    const std::uint32_t w = Unsigned32(*width);
    const std::uint32_t h = Unsigned32(*height);
    std::uint32_t bitsPerRow = 0;
    if (mask && mask->ToBoolean()) {
        bitsPerRow = w;
    } else {
        const ConstObjectPtr bits = dictionary.GetAny("BPC", "BitsPerComponent", "");
        const ConstObjectPtr space = dictionary.GetAny("CS", "ColorSpace", "");
        if (!bits || bits->type != Object::Numeric || !space ||
            (space->type != Object::Name && space->type != Object::Array))
            PDL_THROW(ERR_PDF_SYNTAX);
        const std::uint32_t components = DeviceComponents(*space);
        if (components == 0)
            return;
        // 32-bit arithmetic as the size entries are 32-bit quantities; the
        // row count then multiplies in double precision.
        bitsPerRow = w * Unsigned32(*bits) * components;
    }
    layout.hasExpected = true;
    layout.expected = static_cast<std::int64_t>(std::ceil(bitsPerRow / 8.0) * static_cast<double>(h));
}

ImageLayout Layout(const Dictionary& dictionary)
{
    ImageLayout layout;
    const ConstObjectPtr filter = dictionary.GetAny("F", "Filter", "");
    if (!filter) {
        ExpectedLength(dictionary, layout);
        return layout;
    }
    FirstFilterEncoding(filter, layout.ascii, layout.ascii85);
    if (!layout.ascii) {
        const ConstObjectPtr first =
            filter->type == Object::Array ? (filter->array.Empty() ? ConstObjectPtr() : filter->array[0]) : filter;
        layout.dct = first && first->type == Object::Name && IsFilterNameDCT(first->text, true);
        DecodedLength(dictionary, layout);
    }
    return layout;
}

// Finds the EI that ends the data starting at `dataStart`; -1 when there is
// none. With `lengthGate` an unfiltered image of known size ends only at or
// after its expected length, so that samples that happen to spell EI between
// white space do not cut it short. Binary data of a filtered image ends
// before white space and EI, or, when the size of its samples is known,
// right before an EI where `whole` finds it decodes to all of them.
template <class WholeTest>
std::int64_t FindEnd(const IO::InputStream& stream, std::int64_t dataStart, const ImageLayout& layout,
                     bool lengthGate, WholeTest&& whole)
{
    const std::int64_t length = stream.GetLength();
    std::int64_t from = dataStart;
    unsigned decodedEnds = 0;
    for (;;) {
        const std::int64_t e = stream.FindString("EI", from, -1, IO::InputStream::Forward);
        if (e < 0)
            return -1;
        from = e + 2;
        const std::int64_t n = e - dataStart;
        if (layout.hasExpected && n >= layout.expected)
            return e;
        if (lengthGate && layout.hasExpected)
            continue;
        const bool spaceAfter = e + 2 >= length || IsEIWhiteSpace(stream.GetChar(e + 2));
        if (!layout.ascii && !IsEIWhiteSpace(stream.GetChar(e - 1))) {
            // A JPEG ends with its end marker, which decoding would not
            // miss: it makes up samples for a cut stream.
            const bool marked = !layout.dct || (n >= 2 && static_cast<unsigned char>(stream.GetChar(e - 2)) == 0xFF &&
                                                static_cast<unsigned char>(stream.GetChar(e - 1)) == 0xD9);
            if (spaceAfter && layout.hasDecoded && marked && decodedEnds < kMaxDecodedEnds) {
                ++decodedEnds;
                if (whole(e))
                    return e;
            }
            continue;
        }
        if (!spaceAfter)
            continue;
        if (!layout.ascii85)
            return e;
        // "~>" directly before EI, or followed by one or two white-space bytes.
        for (std::int64_t gap = 0; gap <= 2; ++gap) {
            if (n < 2 + gap)
                break;
            bool white = true;
            for (std::int64_t i = 0; i < gap; ++i)
                white = white && IsEIWhiteSpace(stream.GetChar(e - 1 - i));
            if (white && stream.GetChar(e - gap - 2) == '~' && stream.GetChar(e - gap - 1) == '>')
                return e;
        }
    }
}

// Whether a bare token that is no number is read as an operator's keyword:
// a boolean and null are operands, and BI opens an inline image.
bool IsOperatorKeyword(const char* token, std::size_t length)
{
    switch (length) {
    case 2:
        return token[0] != 'B' || token[1] != 'I';
    case 4:
        return std::memcmp(token, "true", 4) != 0 && std::memcmp(token, "null", 4) != 0;
    case 5:
        return std::memcmp(token, "false", 5) != 0;
    default:
        return true;
    }
}

// The end of the regular token from `at` (its first white space or
// delimiter, or the data's end), and whether every byte of it may be part of
// a number.
std::size_t RegularTokenEnd(const char* data, std::size_t length, std::size_t at, bool& numeric)
{
    numeric = true;
    for (; at < length; ++at) {
        const unsigned char classes = ByteClassOf(data[at]);
        if (classes & (kWhiteSpaceByte | kDelimiterByte))
            break;
        numeric = numeric && (classes & kNumberByte);
    }
    return at;
}

} // namespace

Reader::Reader(IO::InputStream::ConstPtr stream, PDFVersion version, bool strict)
    : m_Stream(stream), m_ObjectReader(stream, nullptr, version, strict), m_Version(version), m_Strict(strict)
{
    m_ObjectReader.SetPool(&m_Pool);
    if (const IO::ConstStringBuffer* buffer = dynamic_cast<const IO::ConstStringBuffer*>(m_Stream.get()))
        m_Bytes = &buffer->GetData();
}

std::int64_t Reader::TryShortcut(std::int64_t begin, bool& goOn)
{
    const char* const data = m_Bytes->data();
    const std::size_t length = m_Bytes->size();
    double numbers[kShortcutOperands];
    std::size_t count = 0;
    std::size_t at = static_cast<std::size_t>(begin);
    std::size_t start = at;
    for (;;) {
        while (at < length && IsWhiteSpace(data[at]))
            ++at;
        if (count == 0 && at < length && data[at] == '(')
            return TryStringShortcut(begin, at, goOn);
        // A comment, a string after numbers, a name, an array, a dictionary
        // or the end of the data: the tokenizer's.
        if (at >= length || IsDelimiter(data[at]))
            return begin;
        start = at;
        bool numeric;
        at = RegularTokenEnd(data, length, at, numeric);
        if (!numeric)
            break;
        PlainNumber number;
        if (count == kShortcutOperands || !ReadPlainNumber(data + start, at - start, number))
            return begin;
        numbers[count++] = PlainNumberValue(number);
    }
    if (!IsOperatorKeyword(data + start, at - start) ||
        !m_Shortcut->Take(data + start, at - start, numbers, count, begin, static_cast<std::int64_t>(at), goOn))
        return begin;
    return static_cast<std::int64_t>(at);
}

std::int64_t Reader::TryStringShortcut(std::int64_t begin, std::size_t open, bool& goOn)
{
    const char* const data = m_Bytes->data();
    const std::size_t length = m_Bytes->size();
    std::size_t close = open + 1;
    for (; close < length; ++close) {
        const char c = data[close];
        if (c == ')')
            break;
        if (c == '(' || c == '\\' || c == '\r')
            return begin;
    }
    if (close >= length)
        return begin;
    std::size_t at = close + 1;
    while (at < length && IsWhiteSpace(data[at]))
        ++at;
    const std::size_t start = at;
    bool numeric;
    at = RegularTokenEnd(data, length, at, numeric);
    // A number (or nothing) after the string is an operand: the tokenizer's.
    if (at == start || numeric || !IsOperatorKeyword(data + start, at - start) ||
        !m_Shortcut->TakeString(data + start, at - start, data + open + 1, close - open - 1, begin,
                                static_cast<std::int64_t>(at), goOn))
        return begin;
    return static_cast<std::int64_t>(at);
}

ObjectPtr Reader::ReadObject(std::int64_t length)
{
    for (;;) {
        const std::int64_t start = m_ObjectReader.GetStreamPos();
        try {
            return m_ObjectReader.TryRead(false, false);
        } catch (const CEL::Errors& errors) {
            if (m_Strict || errors.empty() || errors.back().GetCode() == GetErrorCodeString(ERR_NOT_ENOUGH_MEMORY))
                throw;
            // Go on after what the parser consumed, at least one byte on, so
            // that every failure moves forward.
            m_SteppedOver = true;
            const std::int64_t next = std::max(start + 1, m_ObjectReader.GetStreamPos());
            if (next >= length)
                return ObjectPtr();
            m_ObjectReader.SetStreamPos(next);
        }
    }
}

void Reader::Enumerate(Consumer& consumer)
{
    const std::int64_t length = m_Stream->GetLength();
    if (length == 0)
        return;
    Operator op;
    m_ObjectReader.SetStreamPos(0);
    m_SteppedOver = false;
    // Where the bytes of the next operator begin: the end of the one before.
    std::int64_t begin = 0;
    for (;;) {
        if (m_Shortcut && m_Bytes && op.Operands.empty() && !m_SteppedOver) {
            bool goOn = true;
            std::int64_t at = begin;
            for (std::int64_t end; (end = TryShortcut(at, goOn)) != at; at = end)
                if (!goOn)
                    return;
            if (at >= length)
                return;
            if (at != begin) {
                m_ObjectReader.SetStreamPos(at);
                begin = at;
            }
        }
        const ObjectPtr object = ReadObject(length);
        if (!object)
            return;
        if (object->type != Object::Keyword) {
            op.Operands.push_back(object);
            continue;
        }
        if (object->text.size() == 2 && object->text == "BI") {
            const std::int64_t after = ReadInlineImage(op);
            if (after >= length) {
                consumer.Consume(op);
                return;
            }
            m_ObjectReader.SetStreamPos(after);
        } else {
            op.Name.swap(object->text);
            if (!m_SteppedOver) {
                op.SourceBegin = begin;
                op.SourceEnd = m_ObjectReader.GetStreamPos();
            }
        }
        if (!consumer.Consume(op))
            return;
        for (ObjectPtr& operand : op.Operands)
            m_Pool.GiveBack(operand);
        op.Clear();
        begin = m_ObjectReader.GetStreamPos();
        m_SteppedOver = false;
    }
}

std::int64_t Reader::ReadInlineImage(Operator& op)
{
    if (!op.Operands.empty())
        PDL_THROW(ERR_PDF_SYNTAX);
    op.Name = kInlineImageName;
    const ObjectPtr image(new Object());
    image->MakeDictionary();
    op.Operands.push_back(image);

    std::int64_t keyStart;
    for (;;) {
        keyStart = m_ObjectReader.GetStreamPos();
        const ObjectPtr key = m_ObjectReader.Read(false, false);
        if (key->text == "ID")
            break;
        const ObjectPtr value = m_ObjectReader.Read(false, false);
        if (key->type == Object::Name && value->type != Object::Null)
            image->dictionary.Set(key->text, value);
    }
    // The I of ID: the object read last may have been preceded by white
    // space or comments, or spelled as a name.
    const std::int64_t idStart = m_Stream->FindString("I", keyStart, -1, IO::InputStream::Forward);

    const ImageLayout layout = Layout(image->dictionary);
    // Text data starts right after ID; binary data after the one byte that
    // separates it from ID, whatever that byte is.
    const std::int64_t dataStart = idStart + (layout.ascii ? 2 : 3);
    const auto whole = [&](std::int64_t end) {
        std::string data;
        m_Stream->GetChars(dataStart, static_cast<size_t>(end - dataStart), data);
        try {
            DecodeImageData(*image, data, m_Version, m_Strict);
        } catch (const CEL::Errors&) {
            return false;
        }
        return static_cast<std::int64_t>(data.size()) >= layout.decoded;
    };
    std::int64_t end = FindEnd(*m_Stream, dataStart, layout, true, whole);
    if (end < 0 && layout.hasExpected)
        end = FindEnd(*m_Stream, dataStart, layout, false, whole);
    if (end < 0)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);

    std::int64_t count = end - dataStart;
    // One end-of-line byte before EI belongs to the syntax, not to binary data.
    if (!layout.ascii && count > 0 && IsEIWhiteSpace(m_Stream->GetChar(end - 1)))
        --count;
    if (count <= 0)
        PDL_THROW(ERR_WRONG_PARAM);
    const ObjectPtr data(new Object());
    data->type = Object::String;
    m_Stream->GetChars(dataStart, static_cast<size_t>(count), data->text);
    op.Operands.push_back(data);
    return end + 2;
}

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
