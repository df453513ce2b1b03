/*
 * Classifies and converts the small pieces of text that PDF parsing meets: number and keyword
 * tokens, name text, colour-space and filter names, and single PDFDocEncoding bytes. The two
 * well-formed-number functions share one scanner, so the test and the repair cannot disagree. The
 * colour-space tests build on one another, from single device families up to the wider groups, and
 * the abbreviated filter tests go through one helper. Nothing here changes shared state, so calls
 * may come in any order. The header has to precede the table, because its extern declaration gives
 * the const array external linkage.
 */
#include "pdl/cos/CharClasses.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

// PDFDocEncoding; every defined entry is unique, so the map inverts cleanly.
const std::uint16_t l_PDFDocEncoding_Map[256] = {
    // 0x00
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0009, 0x000A, 0x0000, 0x0000, 0x000D, 0x0000, 0x0000,
    // 0x10
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC,
    // 0x20
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    // 0x50
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    // 0x60
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    // 0x70
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x0000,
    // 0x80
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,
    0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,
    // 0x90
    0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,
    0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000,
    // 0xA0
    0x20AC, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x0000, 0x00AE, 0x00AF,
    // 0xB0
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    // 0xC0
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    // 0xD0
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    // 0xE0
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    // 0xF0
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Exact and case-sensitive: "True" or "true " with a trailing space fails. The length is checked
// first, so a longer word such as "trueish" cannot pass on its first four bytes.
bool IsBoolean(const std::string& text)
{
    return (text.size() == 4 && text.compare(0, 4, "true", 4) == 0) ||
           (text.size() == 5 && text.compare(0, 5, "false", 5) == 0);
}

bool IsNumeric(const std::string& text)
{
    // The loop below would accept an empty text, having no byte to reject.
    if (text.empty())
        return false;
    for (char c : text) {
        if (!IsDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

namespace {

// The end of the longest number at the start of the text (a sign, digits, a
// point, digits) and the count of its digits.
std::size_t NumberPrefix(const std::string& text, std::size_t& digits)
{
    // Traced on "-1.5.2": the sign moves end to 1, the digit 1 to 2, the point to 3 and the digit
    // 5 to 4. The second point stops the scan, giving end 4 and digits 2.
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    // Counts digits on both sides of the point, so ".5" and "5." each have one. A lone sign or
    // point still advances end but leaves this at 0, which is how callers recognise a prefix that
    // is no number.
    digits = 0;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
        ++digits;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && IsDigit(text[end])) {
            ++end;
            ++digits;
        }
    }
    return end;
}

} // namespace

bool IsWellFormedNumber(const std::string& text)
{
    std::size_t digits = 0;
    const std::size_t end = NumberPrefix(text, digits);
    // Both conditions are needed: "-." is consumed to its end but has no digit, while "1.2.3" has
    // digits but stops at the second point. Empty text fails on the digit count.
    return digits > 0 && end == text.size();
}

std::string WellFormedNumber(const std::string& text)
{
    std::size_t digits = 0;
    const std::size_t end = NumberPrefix(text, digits);
    // Tested before the length, because "+." is consumed whole and would otherwise be returned
    // unchanged. "--5" also ends here: the scan takes one sign and stops at the second.
    if (digits == 0)
        return "0";
    return end == text.size() ? text : text.substr(0, end);
}

// Signs and points are refused, so "+7" is false. The length is not limited: a true result does
// not mean that the value fits an integer type.
bool IsUnsignedInteger(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

NameString NameConvert(const std::string& text)
{
    NameString name;
    name.reserve(text.size());
    for (char c : text) {
        // A name may not hold byte 0, so the conversion stops here and no partial name is
        // returned.
        if (c == '\0')
            PDL_THROW(PDL::ERR_WRONG_PARAM, text);
        name.push_back(static_cast<NameChar>(static_cast<unsigned char>(c)));
    }
    return name;
}

// Reverses the other overload byte for byte, without looking for a zero byte.
std::string NameConvert(const NameString& name)
{
    std::string text;
    text.reserve(name.size());
    for (NameChar c : name)
        text.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    return text;
}

// Compares the family name only, case-sensitively. "Pattern" is not in the list and gives false.
bool IsCSName(const std::string& name, bool abbreviationsAllowed)
{
    if (name == "DeviceGray" || name == "DeviceRGB" || name == "DeviceCMYK" ||
        name == "CalGray" || name == "CalRGB" || name == "CalCMYK" ||
        name == "Lab" || name == "ICCBased" || name == "Indexed" ||
        name == "Separation" || name == "DeviceN")
        return true;
    return abbreviationsAllowed && (name == "G" || name == "RGB" || name == "CMYK" || name == "I");
}

bool IsCSNameDeviceGray(const std::string& name, bool abbreviationsAllowed)
{
    return name == "DeviceGray" || (abbreviationsAllowed && name == "G");
}

bool IsCSNameDeviceRGB(const std::string& name, bool abbreviationsAllowed)
{
    return name == "DeviceRGB" || (abbreviationsAllowed && name == "RGB");
}

// CalCMYK is treated as a device colour space, unlike CalGray and CalRGB.
bool IsCSNameDeviceCMYK(const std::string& name, bool abbreviationsAllowed)
{
    return name == "DeviceCMYK" || name == "CalCMYK" || (abbreviationsAllowed && name == "CMYK");
}

// Through the CMYK test this also accepts "CalCMYK", whereas "CalGray" and "CalRGB" give false.
bool IsCSNameDevice(const std::string& name, bool abbreviationsAllowed)
{
    return IsCSNameDeviceGray(name, abbreviationsAllowed) ||
           IsCSNameDeviceRGB(name, abbreviationsAllowed) ||
           IsCSNameDeviceCMYK(name, abbreviationsAllowed);
}

// Widens the device test by the calibrated family. "ICCBased" gives false whatever its component
// count, since only the name is seen.
bool IsCSNameGray(const std::string& name, bool abbreviationsAllowed)
{
    return name == "CalGray" || IsCSNameDeviceGray(name, abbreviationsAllowed);
}

bool IsCSNameRGB(const std::string& name, bool abbreviationsAllowed)
{
    return name == "CalRGB" || IsCSNameDeviceRGB(name, abbreviationsAllowed);
}

// Needs no calibrated name of its own, as the device test already takes "CalCMYK".
bool IsCSNameCMYK(const std::string& name, bool abbreviationsAllowed)
{
    return IsCSNameDeviceCMYK(name, abbreviationsAllowed);
}

bool IsCSNameIndexed(const std::string& name, bool abbreviationsAllowed)
{
    return name == "Indexed" || (abbreviationsAllowed && name == "I");
}

namespace {

// Compares whole strings, so with abbreviations allowed "Fl" matches Flate but "F" and "fl" do
// not. The short form is ignored when the flag is false.
bool IsFilterName(const std::string& name, const char* full, const char* abbreviation,
                  bool abbreviationsAllowed)
{
    return name == full || (abbreviationsAllowed && name == abbreviation);
}

} // namespace

bool IsFilterNameASCIIHex(const std::string& name, bool abbreviationsAllowed)
{
    return IsFilterName(name, "ASCIIHexDecode", "AHx", abbreviationsAllowed);
}

bool IsFilterNameASCII85(const std::string& name, bool abbreviationsAllowed)
{
    return IsFilterName(name, "ASCII85Decode", "A85", abbreviationsAllowed);
}

bool IsFilterNameLZW(const std::string& name, bool abbreviationsAllowed)
{
    return IsFilterName(name, "LZWDecode", "LZW", abbreviationsAllowed);
}

bool IsFilterNameFlate(const std::string& name, bool abbreviationsAllowed)
{
    return IsFilterName(name, "FlateDecode", "Fl", abbreviationsAllowed);
}

bool IsFilterNameRunLength(const std::string& name, bool abbreviationsAllowed)
{
    return IsFilterName(name, "RunLengthDecode", "RL", abbreviationsAllowed);
}

bool IsFilterNameCCITTFax(const std::string& name, bool abbreviationsAllowed)
{
    return IsFilterName(name, "CCITTFaxDecode", "CCF", abbreviationsAllowed);
}

bool IsFilterNameDCT(const std::string& name, bool abbreviationsAllowed)
{
    return IsFilterName(name, "DCTDecode", "DCT", abbreviationsAllowed);
}

// Has no abbreviation flag, as do the JPX and Crypt tests below: only the full name matches.
bool IsFilterNameJBIG2(const std::string& name)
{
    return name == "JBIG2Decode";
}

bool IsFilterNameJPX(const std::string& name)
{
    return name == "JPXDecode";
}

bool IsFilterNameCrypt(const std::string& name)
{
    return name == "Crypt";
}

bool PDFDocEncodingDecode(unsigned char byte, char16_t& code)
{
    // An unsigned char index cannot leave the 256 entries. Byte 0x80 gives 0x2022 and true; byte
    // 0x7F gives 0 and false.
    code = static_cast<char16_t>(l_PDFDocEncoding_Map[byte]);
    return code != 0;
}

bool PDFDocEncodingEncode(char16_t code, unsigned char& byte)
{
    // Zero marks undefined entries in the map, so without this check the search would match entry
    // 0 and report success.
    if (code == 0) {
        byte = 0;
        return false;
    }
    // Linear search for the inverse: 0x20AC is found at index 0xA0, which becomes the byte. Code
    // 0x00A0 is not found, because that slot holds 0x20AC. The counter is wider than a byte so
    // that it can reach 256 and end the loop.
    for (unsigned i = 0; i < 256; ++i) {
        if (l_PDFDocEncoding_Map[i] == code) {
            byte = static_cast<unsigned char>(i);
            return true;
        }
    }
    return false;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
