#pragma once
// Resource directories: the first copy of a resource file in an ordered list of
// directories, with an optional handler that may fetch a missing resource.
// A resource folder whose files a distribution keeps in folders of its own
// (fonts, CMaps) is also looked for there, after the directories.
#include <initializer_list>
#include <string>
#include <vector>

namespace Talvorennick {
namespace CEL {

// A folder that holds resource files: `path` ends in "/"; when `names` is
// not empty, only the files of those names are taken from it.
struct ResourceFolder {
    std::wstring path;
    std::vector<std::wstring> names;

    // The full path of the file `name` (no "/" in it) when the folder holds
    // it and takes it; empty otherwise.
    std::wstring Find(const std::wstring& name) const;
};

// The files of the resource folder `folder` ("Fonts", "CMaps") kept by the
// distribution in `place`.
struct FolderElsewhere {
    std::wstring folder;
    ResourceFolder place;
};

// The resource directories in search order, and the folders kept elsewhere,
// searched after them.
struct ResourceDirs {
    ResourceDirs(std::vector<std::wstring> dirs = {}, std::vector<FolderElsewhere> elsewhere = {})
        : dirs(std::move(dirs)), elsewhere(std::move(elsewhere))
    {
    }
    ResourceDirs(std::initializer_list<std::wstring> dirs) : dirs(dirs) {}

    std::vector<std::wstring> dirs;
    std::vector<FolderElsewhere> elsewhere;
};

// Implemented by the library's user. Asked once for a resource that none of the
// directories holds; returns true when it may now be present.
class MissingResourceHandler {
public:
    virtual bool OnMissingResource(const std::wstring& relativePath) = 0;
    virtual ~MissingResourceHandler() = default;
};

class DataDirsHandle {
protected:
    virtual ~DataDirsHandle() = default;

public:
    // `handler` may be null and is not owned: it must outlive the handle. Empty
    // entries of `dirs.dirs` are skipped; at least one must remain. The caller
    // owns the result and releases it with CommitSuicide().
    static DataDirsHandle* Create(MissingResourceHandler* handler, const ResourceDirs& dirs);

    virtual void CommitSuicide() = 0;
    // The directories in search order, each ending in "/".
    virtual void GetDirPaths(std::vector<std::wstring>& out) const = 0;
    // The full path of the first existing copy of `relativePath`. The path must
    // stay inside the directories: absolute paths, ".." components and NUL
    // characters are refused, since resource names may come from documents.
    // A path "<folder>/<name>" that no directory holds is then looked for in
    // the places of that folder kept elsewhere.
    virtual std::wstring GetResourceFullPath(const std::wstring& relativePath) const = 0;
    // The places of the resource folder `folder` in search order: the folder
    // in each directory, then the places kept elsewhere.
    virtual std::vector<ResourceFolder> GetFolders(const std::wstring& folder) const = 0;

protected:
    DataDirsHandle() = default;

    DataDirsHandle(const DataDirsHandle&) = delete;
    DataDirsHandle& operator=(const DataDirsHandle&) = delete;
};

} // namespace CEL
} // namespace Talvorennick
