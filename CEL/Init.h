#pragma once
// Start-up and shut-down of the common elements, the process-wide "C" locale
// handle, and the library's name-and-version text.
#include <ios>
#include <locale.h>
#include <string>

#include "CEL/Error.h"

namespace Talvorennick {
namespace CEL {

// Reference-counted; never throw, return the failure instead.
Errors Initialize();
Errors UnInitialize();
bool IsInitialized();

// The "C" locale handle; throws "CEL::notInitialized" while stopped.
locale_t GetStdLocale();

// Puts the "C" locale into a stream so numbers are written and read the same
// whatever locale the host has set.
void InitStreamStdLocale(std::basic_ios<char>& stream);
void InitStreamStdLocale(std::basic_ios<wchar_t>& stream);

std::string GetNameVersionString(const char* name, int major, int minor, int build);
std::string GetLibraryNameVersionString();
void GetLibraryVersionNums(unsigned int& major, unsigned int& minor, unsigned int& build);

} // namespace CEL
} // namespace Talvorennick
