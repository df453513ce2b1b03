#include "CEL/Init.h"

#include <cerrno>
#include <cstdint>
#include <locale>
#include <mutex>
#include <new>
#include <sstream>

namespace Talvorennick {
namespace CEL {

namespace {

const char* const kCompany = "Talvorennick";
const char* const kLibraryName = "Common Elements Library";
const int kVersionMajor = 2;
const int kVersionMinor = 0;
const int kVersionBuild = 6;

// std::mutex retries interrupted lock calls itself.
std::mutex l_CommonLock;
std::uint64_t l_InitCount = 0;
locale_t l_StdLocale = nullptr;

Errors FromException(const char* function, unsigned line)
{
    try {
        throw;
    } catch (const Errors& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Errors(notEnoughMemory, function, line);
    } catch (...) {
        return Errors(unknown, function, line);
    }
}

} // namespace

Errors Initialize()
{
    try {
        std::unique_lock<std::mutex> lock(l_CommonLock);
        if (l_InitCount > 0) {
            ++l_InitCount;
            return Errors();
        }
        locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (!loc) {
            int err = errno;
            return Errors(CErrorInfo(err), __PRETTY_FUNCTION__, __LINE__);
        }
        l_StdLocale = loc;
        l_InitCount = 1;
        return Errors();
    } catch (...) {
        Errors result = FromException(__PRETTY_FUNCTION__, __LINE__);
        UnInitialize();
        return result;
    }
}

Errors UnInitialize()
{
    try {
        std::unique_lock<std::mutex> lock(l_CommonLock);
        if (l_InitCount == 0)
            return Errors(notInitialized, __PRETTY_FUNCTION__, __LINE__);
        if (l_InitCount == 1) {
            freelocale(l_StdLocale);
            l_StdLocale = nullptr;
        }
        --l_InitCount;
        return Errors();
    } catch (...) {
        return FromException(__PRETTY_FUNCTION__, __LINE__);
    }
}

bool IsInitialized()
{
    try {
        std::unique_lock<std::mutex> lock(l_CommonLock);
        return l_InitCount != 0;
    } catch (...) {
        return false;
    }
}

locale_t GetStdLocale()
{
    locale_t loc = l_StdLocale;
    if (!loc)
        CEL_THROW(notInitialized);
    return loc;
}

void InitStreamStdLocale(std::basic_ios<char>& stream)
{
    stream.imbue(std::locale::classic());
}

void InitStreamStdLocale(std::basic_ios<wchar_t>& stream)
{
    stream.imbue(std::locale::classic());
}

std::string GetNameVersionString(const char* name, int major, int minor, int build)
{
    std::ostringstream out;
    InitStreamStdLocale(out);
    out << kCompany << ' ' << (name ? name : "") << ' ' << major << '.' << minor << '.' << build;
    return out.str();
}

std::string GetLibraryNameVersionString()
{
    return GetNameVersionString(kLibraryName, kVersionMajor, kVersionMinor, kVersionBuild);
}

void GetLibraryVersionNums(unsigned int& major, unsigned int& minor, unsigned int& build)
{
    major = kVersionMajor;
    minor = kVersionMinor;
    build = kVersionBuild;
}

} // namespace CEL
} // namespace Talvorennick
