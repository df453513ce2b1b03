// QVTInitialize and QVTUninitialize. The C layer keeps no start count of its
// own: the layers below count their starts, and a flag tells whether this
// layer's start is in effect.
#include "qvt/Init.h"

#include <algorithm>
#include <cstdlib>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "CEL/Error.h"
#include "CEL/Files.h"
#include "CEL/Init.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/dal/Init.h"
#include "qvt/Frame.h"
#include "qvt/include/qvt.h"

namespace Talvorennick {
namespace QVT {

namespace {

// Constructed when the library is loaded, before any C function can run.
boost::recursive_mutex l_InitLock;
bool l_Initialized = false;
// The resource folders of a start through Start, under the lock; null for
// those of GetResourceDirPaths.
const CEL::ResourceDirs* l_StartDirs = nullptr;

// The install layout the build was configured with (cmake/Install.cmake).
#ifndef QVT_INSTALL_LIBDIR
#define QVT_INSTALL_LIBDIR "lib"
#endif
#ifndef QVT_INSTALL_RESOURCEDIR
#define QVT_INSTALL_RESOURCEDIR "share/qvt"
#endif
#ifndef QVT_CONFIGURED_RESOURCE_DIR
#define QVT_CONFIGURED_RESOURCE_DIR ""
#endif
// The distribution's fonts and CMaps the build found (cmake/DistributionResources.cmake).
#ifndef QVT_DISTRIBUTION_FONTS
#define QVT_DISTRIBUTION_FONTS ""
#endif
#ifndef QVT_DISTRIBUTION_CMAPS
#define QVT_DISTRIBUTION_CMAPS ""
#endif

const char* const kResourceDirVariable = "QVT_RESOURCE_DIR";

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::wstring FromUTF8(const char* text)
{
    std::wstring out;
    CEL::U8SysToWStr(text, out);
    return out;
}

// A folder that cannot be tested counts as missing.
bool IsFolder(const std::wstring& path)
{
    try {
        return CEL::IsDir(path);
    } catch (const CEL::Errors&) {
        return false;
    }
}

// The non-empty parts of a list joined by ":".
std::vector<std::wstring> SplitList(const char* list)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (const wchar_t c : FromUTF8(list) + L":") {
        if (c != L':') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    return parts;
}

} // namespace

std::vector<CEL::FolderElsewhere> DistributionFolders(const char* fontFiles, const char* cmapFolders)
{
    std::vector<CEL::FolderElsewhere> folders;
    for (const std::wstring& file : SplitList(fontFiles)) {
        const std::size_t slash = file.rfind(L'/');
        if (slash == std::wstring::npos || slash + 1 == file.size())
            continue;
        const std::wstring path = file.substr(0, slash + 1);
        auto same = std::find_if(folders.begin(), folders.end(),
                                 [&](const CEL::FolderElsewhere& entry) { return entry.place.path == path; });
        if (same == folders.end())
            same = folders.insert(folders.end(), CEL::FolderElsewhere{L"Fonts", CEL::ResourceFolder{path, {}}});
        same->place.names.push_back(file.substr(slash + 1));
    }
    for (const std::wstring& folder : SplitList(cmapFolders))
        folders.push_back(CEL::FolderElsewhere{L"CMaps", CEL::ResourceFolder{CEL::DirAddDelimiter(folder), {}}});
    return folders;
}

std::wstring ChooseResourceDir(const ResourceDirSources& sources)
{
    if (sources.environment && *sources.environment) {
        const std::wstring folder = FromUTF8(sources.environment);
        if (folder[0] != L'/')
            CEL_THROW(CEL::wrongParam, std::string(kResourceDirVariable), folder);
        // Said at the start, not at the first resource some later call needs.
        if (!IsFolder(folder))
            PDL_THROW_SAID(L"the environment variable QVT_RESOURCE_DIR names no folder", PDL::ERR_MISSING_RESOURCE,
                           std::string(kResourceDirVariable), folder);
        return CEL::DirAddDelimiter(folder);
    }
    if (!sources.configured.empty())
        return CEL::DirAddDelimiter(sources.configured);
    if (!sources.dataDir.empty() && (sources.dataDir[0] == L'/' || !sources.libDir.empty())) {
        std::wstring installed;
        if (sources.dataDir[0] == L'/') {
            installed = sources.dataDir;
        } else {
            const std::wstring libDir = L"/" + CEL::DirAddDelimiter(sources.libDir);
            if (EndsWith(sources.moduleDir, libDir))
                installed = sources.moduleDir.substr(0, sources.moduleDir.size() - libDir.size() + 1) + sources.dataDir;
        }
        if (!installed.empty() && IsFolder(installed))
            return CEL::DirAddDelimiter(installed);
    }
    return CEL::GetParentDirPath(sources.moduleDir) + L"res/";
}

CEL::ResourceDirs GetResourceDirPaths()
{
    ResourceDirSources sources;
    sources.moduleDir = CEL::GetModuleDirPath();
    // Not taken from the environment of a program that runs with more
    // rights than its caller.
    sources.environment = secure_getenv(kResourceDirVariable);
    sources.configured = FromUTF8(QVT_CONFIGURED_RESOURCE_DIR);
    sources.libDir = FromUTF8(QVT_INSTALL_LIBDIR);
    sources.dataDir = FromUTF8(QVT_INSTALL_RESOURCEDIR);
    return CEL::ResourceDirs({ChooseResourceDir(sources)},
                             DistributionFolders(QVT_DISTRIBUTION_FONTS, QVT_DISTRIBUTION_CMAPS));
}

QVTError Start(const CEL::ResourceDirs& dirs)
{
    boost::lock_guard<boost::recursive_mutex> lock(l_InitLock);
    l_StartDirs = &dirs;
    const QVTError error = QVTInitialize();
    l_StartDirs = nullptr;
    return error;
}

} // namespace QVT
} // namespace Talvorennick

QVTError QVTInitialize(void)
{
    namespace QVT = Talvorennick::QVT;
    namespace CEL = Talvorennick::CEL;
    namespace DAL = Talvorennick::PDL::DAL;

    // Set once the second-start test has passed: a failure after it undoes
    // what was started.
    bool starting = false;
    QVTError error = QVT_CALL({
        boost::lock_guard<boost::recursive_mutex> lock(QVT::l_InitLock);
        // A second start has a code of its own (public 4).
        if (QVT::l_Initialized)
            QVT_FAIL(QVT::ErrorCode::alreadyInitialized);
        starting = true;

        CEL::Errors errors = CEL::Initialize();
        if (!errors.empty())
            throw errors;
        QVT::l_Initialized = true;

        // DeviceGray colours are gray of gamma 2.2, as viewers paint them.
        errors = DAL::Initialize(QVT::l_StartDirs ? *QVT::l_StartDirs : QVT::GetResourceDirPaths(), std::wstring(),
                                 nullptr, nullptr,
                                 DAL::ColorSpace::Gray22, DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK, true);
        if (!errors.empty())
            throw errors;
    });
    if (error && starting)
        QVTUninitialize();
    return error;
}

void QVTUninitialize(void)
{
    namespace QVT = Talvorennick::QVT;
    namespace CEL = Talvorennick::CEL;
    namespace DAL = Talvorennick::PDL::DAL;

    QVT_CALL_SILENT({
        boost::lock_guard<boost::recursive_mutex> lock(QVT::l_InitLock);
        if (!QVT::l_Initialized)
            return;
        // A refusal (documents still open) leaves the document layer started;
        // it is dropped, as every result here.
        if (DAL::IsInitialized())
            DAL::UnInitialize();
        QVT::l_Initialized = false;
        if (CEL::IsInitialized())
            CEL::UnInitialize();
    });
}
