#include "pdl/dal/FileSpecificationText.h"

#include "CEL/Error.h"
#include "CEL/NumberParsing.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

bool MustEscape(unsigned char c)
{
    if (c <= 0x1F || c >= 0x7B)
        return true;
    switch (c) {
    case 0x22: case 0x23: case 0x25: case 0x2A: case 0x3C: case 0x3E:
    case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x60:
        return true;
    default:
        return false;
    }
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::wstring URI2FileSpecificationString(const std::wstring& uri)
{
    const std::size_t last = uri.find_last_of(L":/\\");
    if (last == std::wstring::npos)
        return uri;
    return uri.substr(last + 1);
}

std::wstring FileSpecificationString2URI(const std::wstring& text)
{
    std::wstring result = text;
    for (std::size_t at = result.find(L"\\\\"); at != std::wstring::npos; at = result.find(L"\\\\"))
        result.erase(at, 2);
    return result;
}

std::string URI2FileSpecificationStringURL(const std::wstring& url)
{
    static const char kHex[] = "0123456789abcdef";
    const CEL::U8String bytes = CEL::ToU8(url);
    std::string result;
    result.reserve(bytes.size());
    for (const unsigned char c : bytes) {
        if (MustEscape(c)) {
            result += '%';
            result += kHex[c >> 4];
            result += kHex[c & 0x0F];
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

std::wstring FileSpecificationStringURL2URI(const std::string& text)
{
    std::string decoded = text;
    for (std::size_t j = 0; j < decoded.size(); ++j) {
        if (decoded[j] != '%')
            continue;
        if (j + 2 >= decoded.size())
            PDL_THROW(ERR_PDF_SYNTAX, text, static_cast<unsigned long long>(j));
        const std::string pair = decoded.substr(j + 1, 2);
        int value = 0;
        try {
            // The C parser alone would also take a sign or a leading space.
            if (!IsHexDigit(pair[0]) || !IsHexDigit(pair[1]))
                CEL_THROW(CEL::wrongFormat, pair);
            value = CEL::Str2Int(pair, true, 16);
        } catch (CEL::Errors& errors) {
            PDL_ADD_BACK(errors, ERR_PDF_SYNTAX, pair);
            throw;
        }
        decoded.replace(j, 3, 1, static_cast<char>(value & 0xFF));
    }
    const std::size_t nul = decoded.find('\0');
    if (nul != std::string::npos)
        decoded.resize(nul);
    return CEL::ToWStr(CEL::U8String(decoded.begin(), decoded.end()));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
