#pragma once
// Byte classes and token tests of the PDF lexers (one table of classes, one
// plain number for every shortcut), name text, colour-space and filter-name
// tests, and the PDFDocEncoding map. All functions are stateless.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Talvorennick {
namespace PDL {
namespace COS {

// A byte of a PDF name. A type of its own so that name text and ordinary text
// cannot be mixed by accident; convert with NameConvert.
enum class NameChar : unsigned char {};

// Text of a PDF name without the leading slash and without "#xx" escapes.
// Holds any byte except 0.
typedef std::basic_string<NameChar> NameString;

// Entry b is the UTF-16 code unit of PDFDocEncoding byte b; 0 for undefined bytes.
extern const std::uint16_t l_PDFDocEncoding_Map[256];

// The byte classes of the lexers, as bits of one table entry a byte: a lexer
// asks one lookup of each byte, whatever it wants to know of it. A byte of
// 0x80 or above belongs to none of them.
enum ByteClass : unsigned char {
    kWhiteSpaceByte = 1,
    kDelimiterByte = 2,
    // A digit, "+", "-" or ".": the bytes of a numeric token.
    kNumberByte = 4,
    // A printable byte other than a delimiter and "#": a name holds it as
    // written.
    kPlainNameByte = 8,
};

struct ByteClassTable {
    unsigned char of[256];

    static constexpr unsigned char ClassesOf(int c)
    {
        switch (c) {
        case '%': case '(': case ')': case '/': case '<':
        case '>': case '[': case ']': case '{': case '}':
            return kDelimiterByte;
        case '\0': case '\t': case '\n': case '\f': case '\r': case ' ':
            return kWhiteSpaceByte;
        case '#':
            return 0;
        case '+': case '-': case '.':
            return kNumberByte | kPlainNameByte;
        default:
            if (c >= '0' && c <= '9')
                return kNumberByte | kPlainNameByte;
            return c >= 0x21 && c <= 0x7e ? kPlainNameByte : 0;
        }
    }

    static constexpr ByteClassTable Make()
    {
        ByteClassTable table{};
        for (int c = 0; c < 256; ++c)
            table.of[c] = ClassesOf(c);
        return table;
    }
};

inline constexpr ByteClassTable kByteClasses = ByteClassTable::Make();

// The ByteClass bits of a byte.
inline unsigned char ByteClassOf(char c) { return kByteClasses.of[static_cast<unsigned char>(c)]; }

inline bool IsDelimiter(char c) { return (ByteClassOf(c) & kDelimiterByte) != 0; }

inline bool IsEOL(char c) { return c == '\n' || c == '\r'; }

inline bool IsWhiteSpace(char c) { return (ByteClassOf(c) & kWhiteSpaceByte) != 0; }

// White space or a delimiter: what ends a bare token.
inline bool EndsToken(char c) { return (ByteClassOf(c) & (kWhiteSpaceByte | kDelimiterByte)) != 0; }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsOctal(char c) { return c >= '0' && c <= '7'; }
inline bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Token tests.
bool IsBoolean(const std::string& text);
// Alphabet only (digits, "+", "-", "."), not the shape: "1-2" and "-" pass.
bool IsNumeric(const std::string& text);
// A numeric token as a number: its longest start of the form sign, digits,
// point, digits ("4-" gives "4"), "0" when that holds no digit. A well-formed
// number is returned as it is.
std::string WellFormedNumber(const std::string& text);
// True when WellFormedNumber would return the text as it is.
bool IsWellFormedNumber(const std::string& text);
bool IsUnsignedInteger(const std::string& text);

// A plain number: a well-formed number (above) of at most
// kMaxPlainNumberDigits digits. Its digits as one integer and the power of
// ten of its fraction are exact doubles, so its value is their quotient,
// rounded once: what the C library's parser gives. This is the one number
// the lexers' shortcuts take as they stand (a copy's plain text, the
// operands of a content operator read without objects), and the value
// Object::ToDouble gives for it.
constexpr unsigned kMaxPlainNumberDigits = 15;

struct PlainNumber {
    // Every digit, as one integer.
    std::uint64_t digits = 0;
    // How many digits follow the point.
    unsigned fraction = 0;
    bool negative = false;
    bool point = false;
};

// True, with its parts in `number`, when the bytes are a plain number;
// `number` is undefined otherwise.
inline bool ReadPlainNumber(const char* text, std::size_t size, PlainNumber& number)
{
    std::size_t i = 0;
    number = PlainNumber();
    if (size > 0 && (text[0] == '+' || text[0] == '-')) {
        number.negative = text[0] == '-';
        i = 1;
    }
    unsigned count = 0;
    for (; i < size; ++i) {
        const char c = text[i];
        if (c == '.' && !number.point) {
            number.point = true;
            continue;
        }
        if (!IsDigit(c) || ++count > kMaxPlainNumberDigits)
            return false;
        number.digits = number.digits * 10 + static_cast<std::uint64_t>(c - '0');
        number.fraction += number.point;
    }
    return count > 0;
}

inline bool IsPlainNumber(const char* text, std::size_t size)
{
    PlainNumber number;
    return ReadPlainNumber(text, size, number);
}

inline constexpr double kPlainNumberScales[kMaxPlainNumberDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The value of a plain number. One without a point is read as an integer and
// then widened, as Object::ToInt reads it: "-0" is 0, where "-0.0" is -0.
inline double PlainNumberValue(const PlainNumber& number)
{
    if (!number.point) {
        const std::int64_t magnitude = static_cast<std::int64_t>(number.digits);
        return static_cast<double>(number.negative ? -magnitude : magnitude);
    }
    const double magnitude = static_cast<double>(number.digits) / kPlainNumberScales[number.fraction];
    return number.negative ? -magnitude : magnitude;
}

// Same bytes as a name; a byte 0 anywhere throws "PDL::ERR_WRONG_PARAM".
NameString NameConvert(const std::string& text);
std::string NameConvert(const NameString& name);

// The short names of the device colour spaces in inline images.
const char* const CS_NAME_DEVICE_GRAY_SHORT = "G";
const char* const CS_NAME_DEVICE_RGB_SHORT = "RGB";
const char* const CS_NAME_DEVICE_CMYK_SHORT = "CMYK";

// Colour-space family names; abbreviations are the inline-image short forms.
bool IsCSName(const std::string& name, bool abbreviationsAllowed);
bool IsCSNameDeviceGray(const std::string& name, bool abbreviationsAllowed);
bool IsCSNameDeviceRGB(const std::string& name, bool abbreviationsAllowed);
bool IsCSNameDeviceCMYK(const std::string& name, bool abbreviationsAllowed);
bool IsCSNameDevice(const std::string& name, bool abbreviationsAllowed);
bool IsCSNameGray(const std::string& name, bool abbreviationsAllowed);
bool IsCSNameRGB(const std::string& name, bool abbreviationsAllowed);
bool IsCSNameCMYK(const std::string& name, bool abbreviationsAllowed);
bool IsCSNameIndexed(const std::string& name, bool abbreviationsAllowed);

// Stream-filter names.
bool IsFilterNameASCIIHex(const std::string& name, bool abbreviationsAllowed);
bool IsFilterNameASCII85(const std::string& name, bool abbreviationsAllowed);
bool IsFilterNameLZW(const std::string& name, bool abbreviationsAllowed);
bool IsFilterNameFlate(const std::string& name, bool abbreviationsAllowed);
bool IsFilterNameRunLength(const std::string& name, bool abbreviationsAllowed);
bool IsFilterNameCCITTFax(const std::string& name, bool abbreviationsAllowed);
bool IsFilterNameDCT(const std::string& name, bool abbreviationsAllowed);
bool IsFilterNameJBIG2(const std::string& name);
bool IsFilterNameJPX(const std::string& name);
bool IsFilterNameCrypt(const std::string& name);

// Sets code to the map entry (0 when undefined); true when defined.
bool PDFDocEncodingDecode(unsigned char byte, char16_t& code);
// True and sets byte when the code has a PDFDocEncoding byte. Code 0 sets byte
// to 0 and gives false; another unmapped code leaves byte unchanged.
bool PDFDocEncodingEncode(char16_t code, unsigned char& byte);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
