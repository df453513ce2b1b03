/*
 * Finds resource files by relative path in an ordered list of directories, then in folders kept
 * elsewhere. Create cleans the lists and builds the handle, whose lookups only read them. A lookup
 * checks the path, searches, and on a miss may ask the handler and search once more. Results are
 * not cached, so each call looks at the file system again.
 */
#include "CEL/DataDirs.h"

#include <algorithm>

#include "CEL/Error.h"
#include "CEL/Files.h"

namespace Talvorennick {
namespace CEL {

namespace {

// A relative path that cannot leave the directory it is joined to: not empty,
// neither beginning nor ending in "/", no ".." component, and no NUL (the
// system would cut the path there, possibly right after a "..").
bool IsContainedRelativePath(const std::wstring& path)
{
    if (path.empty() || IsDelimiter(path.front()) || IsDelimiter(path.back()))
        return false;
    if (path.find(L'\0') != std::wstring::npos)
        return false;
    std::size_t start = 0;
    // Components are compared whole: "a/../b" is refused at its second component, while "a/..b"
    // passes. The last component ends at the path's size, which puts start one past it and ends
    // the loop.
    while (start <= path.size()) {
        std::size_t end = path.find(L'/', start);
        if (end == std::wstring::npos)
            end = path.size();
        if (path.compare(start, end - start, L"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::wstring ResourceFolder::Find(const std::wstring& name) const
{
    if (name.empty() || name.find(L'/') != std::wstring::npos || name.find(L'\0') != std::wstring::npos ||
        name == L"." || name == L"..")
        return std::wstring();
    // An empty list of names takes every file; otherwise the name must match an entry exactly.
    if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end())
        return std::wstring();
    std::wstring candidate = path + name;
    return FileDirExists(candidate) ? candidate : std::wstring();
}

class DataDirsHandleImpl : public DataDirsHandle {
public:
    DataDirsHandleImpl(MissingResourceHandler* handler, std::vector<std::wstring> dirs,
                       std::vector<FolderElsewhere> elsewhere)
        : m_Handler(handler), m_Dirs(std::move(dirs)), m_Elsewhere(std::move(elsewhere))
    {
    }

    // The base destructor is protected, so callers release the handle through this call and must
    // not use it afterwards. The handler is not deleted.
    void CommitSuicide() override { delete this; }

    void GetDirPaths(std::vector<std::wstring>& out) const override { out = m_Dirs; }

    std::wstring GetResourceFullPath(const std::wstring& relativePath) const override
    {
        // Checked before the search, so the handler is never asked about a refused path.
        if (!IsContainedRelativePath(relativePath))
            CEL_THROW(wrongParam, relativePath);
        std::wstring found;
        if (Find(relativePath, found))
            return found;
        // The whole search runs again, so the handler may put the file in any of the places. If it
        // returns true but the file is still not found, the call fails like any other miss.
        if (m_Handler && m_Handler->OnMissingResource(relativePath) && Find(relativePath, found))
            return found;
        CEL_THROW(externalResourceNotFound, relativePath);
    }

    std::vector<ResourceFolder> GetFolders(const std::wstring& folder) const override
    {
        std::vector<ResourceFolder> folders;
        // Listed whether or not the folder exists there; the empty list of names lets all its
        // files be taken.
        for (const std::wstring& dir : m_Dirs)
            folders.push_back(ResourceFolder{DirAddDelimiter(dir + folder), {}});
        for (const FolderElsewhere& entry : m_Elsewhere)
            if (entry.folder == folder)
                folders.push_back(entry.place);
        return folders;
    }

private:
    bool Find(const std::wstring& relativePath, std::wstring& found) const
    {
        for (const std::wstring& dir : m_Dirs) {
            std::wstring candidate = dir + relativePath;
            if (FileDirExists(candidate)) {
                found.swap(candidate);
                return true;
            }
        }
        // "<folder>/<name>" in the places kept elsewhere.
        const std::size_t slash = relativePath.find(L'/');
        // Only the first slash splits folder from name. "Fonts/a/b.ttf" leaves the name "a/b.ttf",
        // which ResourceFolder::Find rejects because of its slash.
        if (slash == std::wstring::npos)
            return false;
        const std::wstring folder = relativePath.substr(0, slash);
        const std::wstring name = relativePath.substr(slash + 1);
        for (const FolderElsewhere& entry : m_Elsewhere) {
            if (entry.folder != folder)
                continue;
            std::wstring candidate = entry.place.Find(name);
            if (!candidate.empty()) {
                found.swap(candidate);
                return true;
            }
        }
        return false;
    }

    MissingResourceHandler* m_Handler;
    // Each entry went through DirAddDelimiter in Create, so paths are joined by plain
    // concatenation.
    std::vector<std::wstring> m_Dirs;
    std::vector<FolderElsewhere> m_Elsewhere;
};

DataDirsHandle* DataDirsHandle::Create(MissingResourceHandler* handler, const ResourceDirs& dirs)
{
    std::vector<std::wstring> list;
    list.reserve(dirs.dirs.size());
    for (const std::wstring& dir : dirs.dirs)
        if (!dir.empty())
            list.push_back(DirAddDelimiter(dir));
    if (list.empty())
        CEL_THROW(wrongParam);
    std::vector<FolderElsewhere> elsewhere;
    // Each entry is taken by value because its path is changed and it is then moved, while dirs is
    // const. Entries without a folder or a path are dropped silently, unlike an empty directory
    // list, which is an error.
    for (FolderElsewhere entry : dirs.elsewhere) {
        if (entry.folder.empty() || entry.place.path.empty())
            continue;
        entry.place.path = DirAddDelimiter(entry.place.path);
        elsewhere.push_back(std::move(entry));
    }
    return new DataDirsHandleImpl(handler, std::move(list), std::move(elsewhere));
}

} // namespace CEL
} // namespace Talvorennick
