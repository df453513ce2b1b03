#pragma once
// Resource directories: the first copy of a resource file in an ordered list of
// directories, with an optional handler that may fetch a missing resource.
#include <string>
#include <vector>

namespace Talvorennick {
namespace CEL {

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
    // entries of `dirs` are skipped; at least one must remain. The caller owns
    // the result and releases it with CommitSuicide().
    static DataDirsHandle* Create(MissingResourceHandler* handler, const std::vector<std::wstring>& dirs);

    virtual void CommitSuicide() = 0;
    // The directories in search order, each ending in "/".
    virtual void GetDirPaths(std::vector<std::wstring>& out) const = 0;
    // The full path of the first existing copy of `relativePath`. The path must
    // stay inside the directories: absolute paths, ".." components and NUL
    // characters are refused, since resource names may come from documents.
    virtual std::wstring GetResourceFullPath(const std::wstring& relativePath) const = 0;

protected:
    DataDirsHandle() = default;

    DataDirsHandle(const DataDirsHandle&) = delete;
    DataDirsHandle& operator=(const DataDirsHandle&) = delete;
};

} // namespace CEL
} // namespace Talvorennick
