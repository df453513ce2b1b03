#pragma once
// Byte classes and token tests of the PDF lexer, name text, colour-space and
// filter-name tests, and the PDFDocEncoding map. All functions are stateless.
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

// Byte classes; a byte of 0x80 or above belongs to none of them. Inline:
// the lexers ask them of every byte.
inline bool IsDelimiter(char c)
{
    switch (c) {
    case '%': case '(': case ')': case '/': case '<':
    case '>': case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}

inline bool IsEOL(char c) { return c == '\n' || c == '\r'; }

inline bool IsWhiteSpace(char c)
{
    switch (c) {
    case '\0': case '\t': case '\n': case '\f': case '\r': case ' ':
        return true;
    default:
        return false;
    }
}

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
