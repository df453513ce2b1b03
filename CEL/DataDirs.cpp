#include "CEL/DataDirs.h"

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

class DataDirsHandleImpl : public DataDirsHandle {
public:
    DataDirsHandleImpl(MissingResourceHandler* handler, const std::vector<std::wstring>& dirs)
        : m_Handler(handler), m_Dirs(dirs)
    {
    }

    void CommitSuicide() override { delete this; }

    void GetDirPaths(std::vector<std::wstring>& out) const override { out = m_Dirs; }

    std::wstring GetResourceFullPath(const std::wstring& relativePath) const override
    {
        if (!IsContainedRelativePath(relativePath))
            CEL_THROW(wrongParam, relativePath);
        std::wstring found;
        if (Find(relativePath, found))
            return found;
        if (m_Handler && m_Handler->OnMissingResource(relativePath) && Find(relativePath, found))
            return found;
        CEL_THROW(externalResourceNotFound, relativePath);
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
        return false;
    }

    MissingResourceHandler* m_Handler;
    std::vector<std::wstring> m_Dirs;
};

DataDirsHandle* DataDirsHandle::Create(MissingResourceHandler* handler, const std::vector<std::wstring>& dirs)
{
    std::vector<std::wstring> list;
    list.reserve(dirs.size());
    for (const std::wstring& dir : dirs)
        if (!dir.empty())
            list.push_back(DirAddDelimiter(dir));
    if (list.empty())
        CEL_THROW(wrongParam);
    return new DataDirsHandleImpl(handler, list);
}

} // namespace CEL
} // namespace Talvorennick
