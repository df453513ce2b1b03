#include "CEL/TempDir.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "CEL/Error.h"
#include "CEL/Files.h"
#include "CEL/Init.h"
#include "CEL/TextConversion.h"

namespace fs = std::filesystem;

namespace Talvorennick {
namespace CEL {

namespace {

std::wstring Hex8(std::uint32_t value)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text(8, L'0');
    for (int i = 7; i >= 0; --i) {
        text[i] = digits[value & 0xf];
        value >>= 4;
    }
    return text;
}

std::wstring Decimal(int value)
{
    std::wstring text;
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        text.insert(text.begin(), static_cast<wchar_t>(L'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        text.insert(text.begin(), L'-');
    return text;
}

// Whether anything, a dangling link included, occupies the path. A name taken
// by a link is not handed out: creating a file there would fail anyway.
bool EntryExists(const std::wstring& path)
{
    const std::string sys = ToSysPath(path);
    try {
        return fs::exists(fs::symlink_status(sys));
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
}

// Creates every directory of `dir` below `root` with mode 0700 and checks that
// each one, new or found, is a real directory (not a link) owned by the
// effective user, so that another user can neither read nor plant files in it.
// `dir` begins with `root`; both end in "/".
void EnsurePrivateDir(const std::wstring& root, const std::wstring& dir)
{
    const uid_t uid = ::geteuid();
    std::wstring current = root;
    std::size_t pos = root.size();
    while (pos < dir.size()) {
        std::size_t slash = dir.find(L'/', pos);
        if (slash == std::wstring::npos)
            slash = dir.size();
        const std::wstring component = dir.substr(pos, slash - pos);
        pos = slash + 1;
        if (component.empty())
            continue;
        current += component;
        current += L'/';

        const std::string sys = ToSysPath(current);
        if (::mkdir(sys.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            const int err = errno;
            CEL_THROW(CErrorInfo(err), current);
        }
        // lstat of the name without its "/" so that a link is seen as a link.
        const std::string entry = sys.substr(0, sys.size() - 1);
        struct stat st;
        if (::lstat(entry.c_str(), &st) != 0) {
            const int err = errno;
            CEL_THROW(CErrorInfo(err), current);
        }
        if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != uid)
            CEL_THROW(fileSystem, "Temporary directory is not private to the user", current);
        if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(entry.c_str(), S_IRWXU) != 0) {
            const int err = errno;
            CEL_THROW(CErrorInfo(err), current);
        }
    }
}

std::wstring GetLoginName()
{
    const uid_t uid = ::geteuid();
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry;
    passwd* found = nullptr;
    int rc = 0;
    for (;;) {
        rc = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        if (rc != ERANGE || buffer.size() >= (std::size_t(1) << 20))
            break;
        buffer.resize(buffer.size() * 2);
    }
    if (rc != 0 || !found || !found->pw_name)
        CEL_THROW(system, static_cast<unsigned long>(uid));
    return ToWStr(std::string(found->pw_name), L'\0');
}

} // namespace

class TempDirHandleImpl : public TempDirHandle {
public:
    // `privateRoot` is the system temporary directory below which `dir` is kept
    // private to the user; empty for a directory the caller gave.
    TempDirHandleImpl(const std::wstring& prefix, const std::wstring& dir, const std::wstring& privateRoot)
        : m_Prefix(prefix), m_Dir(dir), m_Counter(0), m_PrivateRoot(privateRoot)
    {
    }

    ~TempDirHandleImpl() override
    {
        try {
            RemoveOwnEntries();
        } catch (...) {
        }
    }

    void CommitSuicide() override { delete this; }

    std::wstring GetDirPath() const override { return m_Dir; }

    std::wstring GetFilePath(const std::wstring& name, const std::wstring& ext) const override
    {
        if (name.find_first_of(L"\\/") != std::wstring::npos)
            CEL_THROW(wrongParam, name);
        if (ext.find_first_of(L"\\/") != std::wstring::npos)
            CEL_THROW(wrongParam, ext);

        std::lock_guard<std::mutex> lock(m_Mutex);
        // The per-user directory is checked every time: had it been removed,
        // someone else could have put a directory of theirs in its place.
        if (!m_PrivateRoot.empty())
            EnsurePrivateDir(m_PrivateRoot, m_Dir);
        else if (!FileDirExists(m_Dir))
            DirCreate(m_Dir);

        const std::wstring head = OwnPathStart() + (name.empty() ? std::wstring() : name + L'_');
        const std::wstring tail = ExtAddDot(ext);
        while (m_Counter != UINT32_MAX) {
            std::wstring path = head + Hex8(m_Counter) + tail;
            ++m_Counter;
            if (!EntryExists(path))
                return path;
        }
        CEL_THROW(notEnoughResources, "Cannot generate unique temp file name");
    }

private:
    // dir, the prefix and "_", the process id and "_": every entry of this
    // process's names begins so.
    std::wstring OwnPathStart() const
    {
        std::wstring start = m_Dir;
        if (!m_Prefix.empty())
            start += m_Prefix + L'_';
        start += Hex8(static_cast<std::uint32_t>(GetProcessID()));
        start += L'_';
        return start;
    }

    // Removes every entry below dir whose full path begins with the own path
    // start. Such an entry lies in dir itself or below a directory of dir that
    // matches, so only those directories are walked. Links are not followed.
    // Errors end the walk quietly; removal failures are ignored.
    void RemoveOwnEntries()
    {
        const std::string start = ToSysPath(OwnPathStart());
        const std::string dir = ToSysPath(m_Dir);
        // dir ends with a delimiter, and the own path start begins with it.
        if (start.compare(0, dir.size(), dir) != 0)
            return;
        const std::string own = start.substr(dir.size());
        // Parents precede their children here; removal runs backwards. The
        // folder is shared with other processes and keeps what those left:
        // its names are read as they are, a path made only for a match.
        std::vector<fs::path> doomed;
        DIR* const folder = ::opendir(dir.c_str());
        if (!folder)
            return;
        std::vector<std::string> matches;
        while (const dirent* item = ::readdir(folder))
            if (std::strncmp(item->d_name, own.c_str(), own.size()) == 0)
                matches.push_back(dir + item->d_name);
        ::closedir(folder);
        for (const std::string& match : matches) {
            const fs::path entry(match);
            doomed.push_back(entry);
            std::error_code kindError;
            if (!fs::is_directory(fs::symlink_status(entry, kindError)))
                continue;
            std::error_code walkError;
            for (fs::recursive_directory_iterator sub(entry, walkError), subEnd; !walkError && sub != subEnd;
                 sub.increment(walkError))
                doomed.push_back(sub->path());
        }
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
            std::error_code removeError;
            fs::remove(*it, removeError);
        }
    }

    std::wstring m_Prefix;
    std::wstring m_Dir;
    mutable std::uint32_t m_Counter;
    mutable std::mutex m_Mutex;
    std::wstring m_PrivateRoot;
};

TempDirHandle* TempDirHandle::Create(std::wstring baseDir, const std::wstring& name, int majorVersion,
                                     int minorVersion)
{
    if (!baseDir.empty()) {
        if (!FileDirExists(baseDir))
            CEL_THROW(wrongParam, "Temporary directory does not exist");
        return new TempDirHandleImpl(name, DirAddDelimiter(baseDir), std::wstring());
    }

    std::string systemTemp;
    try {
        systemTemp = fs::temp_directory_path().string();
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
    const std::wstring login = GetLoginName();

    std::wstring root;
    U8SysToWStr(systemTemp, root);
    root = DirAddDelimiter(root);

    // Built without a stream: a stream would set up the C++ library's locale
    // facets at every start, code and tables no later call needs.
    const std::wstring dir = root + L"Talvorennick (" + login + L")/" + name + L'/' + Decimal(majorVersion) + L'.' +
                             Decimal(minorVersion) + L'/';

    EnsurePrivateDir(root, dir);
    return new TempDirHandleImpl(std::wstring(), dir, root);
}

} // namespace CEL
} // namespace Talvorennick
