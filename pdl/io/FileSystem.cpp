#include "pdl/io/FileSystem.h"

#include <mutex>

#include "CEL/Files.h"
#include "CEL/Init.h"
#include "CEL/TempDir.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {

namespace {

const char* const kAreaName = "PDL";
const int kAreaMajor = 3;
const int kAreaMinor = 0;

const char* const kLibraryName = "PDF Library";
// The release's numbers, given by the build from the project's version, so
// that the /Producer of a save, the version text, the soname and the
// package files name one release.
const unsigned kVersionMajor = QVT_VERSION_MAJOR;
const unsigned kVersionMinor = QVT_VERSION_MINOR;
const unsigned kVersionBuild = QVT_VERSION_PATCH;

// Guards l_TempDirHandle and every use of it; taken before the handle's own mutex.
std::mutex l_Lock;
CEL::TempDirHandle* l_TempDirHandle = nullptr;

} // namespace

void InitFileSystem(const std::wstring& tempDir)
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (l_TempDirHandle)
        PDL_THROW(ERR_INCONSISTENCY);
    l_TempDirHandle = CEL::TempDirHandle::Create(CEL::DirAddDelimiter(tempDir), CEL::ToWStr(std::string(kAreaName), L'?'),
                                                 kAreaMajor, kAreaMinor);
}

void UnInitFileSystem()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (!l_TempDirHandle)
        return;
    l_TempDirHandle->CommitSuicide();
    l_TempDirHandle = nullptr;
}

std::wstring GetTempDirPath()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (!l_TempDirHandle)
        PDL_THROW(ERR_NOT_INITIALIZED);
    return l_TempDirHandle->GetDirPath();
}

std::wstring GetTempFilePath(const std::wstring& name, const std::wstring& extension)
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (!l_TempDirHandle)
        PDL_THROW(ERR_NOT_INITIALIZED);
    return l_TempDirHandle->GetFilePath(name, extension);
}

std::string GetLibraryNameVersionString()
{
    try {
        return CEL::GetNameVersionString(kLibraryName, kVersionMajor, kVersionMinor, kVersionBuild);
    } catch (...) {
        return std::string();
    }
}

void GetLibraryVersionNums(unsigned& major, unsigned& minor, unsigned& build)
{
    major = kVersionMajor;
    minor = kVersionMinor;
    build = kVersionBuild;
}

} // namespace PDL
} // namespace Talvorennick
