#include "pdl/dal/FileSpecificationText.h"

#include "CEL/Error.h"
#include "CEL/NumberParsing.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The bytes a URL cannot hold: controls, the space, bytes outside ASCII and
// the characters that are never part of a URL. A "%" is handled apart.
bool MustEscape(unsigned char c)
{
    if (c <= 0x20 || c >= 0x7F)
        return true;
    switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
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
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = bytes[i];
        // A URL is stored as given: its escapes stay escapes, and only a "%"
        // that starts none is escaped itself.
        const bool escape = c == '%' ? !(i + 2 < bytes.size() && IsHexDigit(static_cast<char>(bytes[i + 1])) &&
                                         IsHexDigit(static_cast<char>(bytes[i + 2])))
                                     : MustEscape(c);
        if (escape) {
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
    // The URL is given back as stored, escapes and all; decoding them would
    // make "%2F" a "/" and "%2520" a "%20" when the URL is written again.
    for (std::size_t j = 0; j < text.size(); ++j) {
        if (text[j] != '%')
            continue;
        if (j + 2 >= text.size())
            PDL_THROW(ERR_PDF_SYNTAX, text, static_cast<unsigned long long>(j));
        const std::string pair = text.substr(j + 1, 2);
        try {
            // The C parser alone would also take a sign or a leading space.
            if (!IsHexDigit(pair[0]) || !IsHexDigit(pair[1]))
                CEL_THROW(CEL::wrongFormat, pair);
            CEL::Str2Int(pair, true, 16);
        } catch (CEL::Errors& errors) {
            PDL_ADD_BACK(errors, ERR_PDF_SYNTAX, pair);
            throw;
        }
        j += 2;
    }
    const std::size_t nul = text.find('\0');
    const std::string kept = nul == std::string::npos ? text : text.substr(0, nul);
    return CEL::ToWStr(CEL::U8String(kept.begin(), kept.end()));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
