#pragma once
// Numbers read from text with the C library's parsers. The number must fill
// the whole text. With stdLocale set the text is read in the "C" locale of the
// common elements (they must be started), otherwise in the current C locale.
// An empty text throws "CEL::wrongParam" in every form.
#include <string>

namespace Talvorennick {
namespace CEL {

// Trying forms: true when the number fills the text. The parsed value (its
// low 32 bits for integers) is stored in value either way.
bool Str2Int(const std::string& text, bool stdLocale, const int base, int& value);
bool Str2Int(const std::wstring& text, bool stdLocale, const int base, int& value);
bool Str2Double(const std::string& text, bool stdLocale, double& value);
bool Str2Double(const std::wstring& text, bool stdLocale, double& value);

// Value forms: throw "CEL::wrongFormat" where the trying form gives false.
int Str2Int(const std::string& text, bool stdLocale, const int base);
int Str2Int(const std::wstring& text, bool stdLocale, const int base);
double Str2Double(const std::string& text, bool stdLocale);
double Str2Double(const std::wstring& text, bool stdLocale);

} // namespace CEL
} // namespace Talvorennick
