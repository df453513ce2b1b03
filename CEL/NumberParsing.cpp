#include "CEL/NumberParsing.h"

#include <cstdint>
#include <stdlib.h>
#include <wchar.h>

#include "CEL/Error.h"
#include "CEL/Init.h"

namespace Talvorennick {
namespace CEL {

namespace {

// The text followed by a sentinel, with inner NULs turned into the sentinel:
// the parser then stops at the end of the text at the latest, and it has
// consumed the whole text exactly when it stops at the appended sentinel.
template <typename Char>
std::basic_string<Char> WorkCopy(const std::basic_string<Char>& text)
{
    std::basic_string<Char> work;
    work.reserve(text.size() + 1);
    for (const Char c : text)
        work.push_back(c == Char(0) ? Char('@') : c);
    work.push_back(Char('@'));
    return work;
}

long ParseLong(const char* s, char** end, int base, bool stdLocale)
{
    return stdLocale ? strtol_l(s, end, base, GetStdLocale()) : strtol(s, end, base);
}

long ParseLong(const wchar_t* s, wchar_t** end, int base, bool stdLocale)
{
    return stdLocale ? wcstol_l(s, end, base, GetStdLocale()) : wcstol(s, end, base);
}

double ParseDouble(const char* s, char** end, bool stdLocale)
{
    return stdLocale ? strtod_l(s, end, GetStdLocale()) : strtod(s, end);
}

double ParseDouble(const wchar_t* s, wchar_t** end, bool stdLocale)
{
    return stdLocale ? wcstod_l(s, end, GetStdLocale()) : wcstod(s, end);
}

template <typename Char>
bool TryInt(const std::basic_string<Char>& text, bool stdLocale, int base, int& value)
{
    value = 0;
    const std::basic_string<Char> work = WorkCopy(text);
    Char* end = nullptr;
    const long parsed = ParseLong(work.c_str(), &end, base, stdLocale);
    // Only the low 32 bits are kept; the parser's range error is not looked at.
    value = static_cast<int>(static_cast<uint32_t>(parsed));
    return end == work.c_str() + text.size();
}

template <typename Char>
bool TryDouble(const std::basic_string<Char>& text, bool stdLocale, double& value)
{
    value = 0;
    const std::basic_string<Char> work = WorkCopy(text);
    Char* end = nullptr;
    value = ParseDouble(work.c_str(), &end, stdLocale);
    return end == work.c_str() + text.size();
}

} // namespace

bool Str2Int(const std::string& text, bool stdLocale, const int base, int& value)
{
    if (text.empty())
        CEL_THROW(CEL::wrongParam);
    return TryInt(text, stdLocale, base, value);
}

bool Str2Int(const std::wstring& text, bool stdLocale, const int base, int& value)
{
    if (text.empty())
        CEL_THROW(CEL::wrongParam);
    return TryInt(text, stdLocale, base, value);
}

bool Str2Double(const std::string& text, bool stdLocale, double& value)
{
    if (text.empty())
        CEL_THROW(CEL::wrongParam);
    return TryDouble(text, stdLocale, value);
}

bool Str2Double(const std::wstring& text, bool stdLocale, double& value)
{
    if (text.empty())
        CEL_THROW(CEL::wrongParam);
    return TryDouble(text, stdLocale, value);
}

int Str2Int(const std::string& text, bool stdLocale, const int base)
{
    int value = 0;
    if (!Str2Int(text, stdLocale, base, value))
        CEL_THROW(CEL::wrongFormat);
    return value;
}

int Str2Int(const std::wstring& text, bool stdLocale, const int base)
{
    int value = 0;
    if (!Str2Int(text, stdLocale, base, value))
        CEL_THROW(CEL::wrongFormat);
    return value;
}

double Str2Double(const std::string& text, bool stdLocale)
{
    double value = 0;
    if (!Str2Double(text, stdLocale, value))
        CEL_THROW(CEL::wrongFormat);
    return value;
}

double Str2Double(const std::wstring& text, bool stdLocale)
{
    double value = 0;
    if (!Str2Double(text, stdLocale, value))
        CEL_THROW(CEL::wrongFormat);
    return value;
}

} // namespace CEL
} // namespace Talvorennick
