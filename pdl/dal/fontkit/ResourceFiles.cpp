/*
 * Builds and recognises the error for a missing resource file, and tells predefined CMap names
 * from others. AddMissingResource appends an error that carries the file name, the folder's places
 * and the package. IsMissingResource and MissingFile look only at the last error, so they
 * recognise it only until another is added behind it.
 */
#include "pdl/dal/fontkit/ResourceFiles.h"

#include <algorithm>
#include <vector>

#include "CEL/DataDirs.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/Common.h"

// The names of the predefined CMaps, joined by ":" (cmake/DistributionResources.cmake).
#ifndef QVT_PREDEFINED_CMAPS
#define QVT_PREDEFINED_CMAPS ""
#endif

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

bool EndsWith(const std::string& text, const char* end)
{
    const std::string tail(end);
    // The length test comes first: for a shorter text the subtraction would wrap and compare would
    // throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The places of the folder, joined by ", "; empty when the resource
// directories are not set up.
std::wstring Places(const std::wstring& folder)
{
    std::wstring joined;
    // A failure to list the folders is swallowed, so that the missing resource itself can still be
    // reported.
    try {
        for (const CEL::ResourceFolder& place : COS::GetResourceFolders(folder))
            joined += (joined.empty() ? L"" : L", ") + place.path;
    } catch (const CEL::Errors&) {
    }
    return joined;
}

std::vector<std::string> PredefinedCMaps()
{
    std::vector<std::string> names;
    const std::string list = QVT_PREDEFINED_CMAPS;
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        // Empty parts are skipped: "A::B:" gives A and B.
        if (end > start)
            names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string PackageOf(const std::wstring& folder, const std::string& name)
{
    if (folder == L"CMaps")
        return "poppler-data";
    // These two files are matched by name first; otherwise their extension would decide the
    // package.
    if (name == kHanFaceFile || name == kHangulFaceFile)
        return "fonts-droid-fallback";
    return EndsWith(name, ".ttf") ? "fonts-liberation2" : "fonts-urw-base35";
}

void AddMissingResource(CEL::Errors& errors, const char* function, unsigned line, const std::wstring& folder,
                        const std::string& name)
{
    // The name has to stay the first of the data arguments: MissingFile reads it back as data 0.
    errors.AddBack(CEL::ErrorInfo(GetErrorCodeString(ERR_MISSING_RESOURCE)), function, line, name, Places(folder),
                   PackageOf(folder, name));
}

bool IsMissingResource(const CEL::Errors& errors)
{
    return !errors.empty() && errors.back().GetCode() == GetErrorCodeString(ERR_MISSING_RESOURCE);
}

std::string MissingFile(const CEL::Errors& errors)
{
    if (!IsMissingResource(errors))
        return std::string();
    const std::wstring file = errors.back().GetData(0);
    return std::string(file.begin(), file.end());
}

bool IsPredefinedCMap(const std::string& name)
{
    // Built once, on the first call, and already sorted as binary_search needs.
    static const std::vector<std::string> names = PredefinedCMaps();
    return std::binary_search(names.begin(), names.end(), name);
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
