/*
 * Wraps file access and path handling for wide-string paths on Linux. Functions that touch the
 * disk refuse an empty path, convert it with ToSysPath and then call std::filesystem, stdio or
 * POSIX; most failures become a thrown Errors, but FileOpen and FileCreateExclusive return null
 * and leave the reason in errno. The whole-file readers and writers are built on FileOpen,
 * GetFileSize and FileRemove. The helpers for delimiters, extensions and parent names work on the
 * text alone. The cached module path is the one piece of shared state, guarded by a mutex.
 */
#include "CEL/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CEL/Error.h"
#include "CEL/TextConversion.h"

namespace fs = std::filesystem;

namespace Talvorennick {
namespace CEL {

// Cache of GetModuleFilePath(); filled once, never cleared.
static std::wstring l_ModuleFilePath;
// Held during the whole lookup in GetModuleFilePath, so threads that arrive during the first one
// wait and then get its result.
static std::mutex l_Mutex;

// Copies the converted text up to its first zero byte, which is also where the C calls stop
// reading. Callers run it outside their try blocks, so a conversion error passes through
// unchanged.
std::string ToSysPath(const std::wstring& path)
{
    const U8StringSys u8 = ToU8Sys(path);
    return std::string(u8.c_str());
}

namespace {

std::wstring FromSysPath(const std::string& path)
{
    std::wstring out;
    U8SysToWStr(path, out);
    return out;
}

struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
// The deleter ignores the result of fclose, which is enough for reading; FileWriteContent closes
// the file itself to check it.
typedef std::unique_ptr<FILE, FileCloser> FilePtr;

// The loader's file name for the image holding this function; empty when it
// gives none. For the main program glibc reports argv[0], which is neither
// reliable nor absolute, so the main program also gives an empty name.
std::string GetModulePathWithDLADDR()
{
    Dl_info info;
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&GetModulePathWithDLADDR), &info,
                reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return std::string();
    // An empty name in the link map marks the main program, even though dli_fname is set there.
    if (!info.dli_fname || !map || !map->l_name || map->l_name[0] == '\0')
        return std::string();
    return info.dli_fname;
}

} // namespace

bool FileDirExists(const std::wstring& path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::string sys = ToSysPath(path);
    try {
        // status follows links, so a link whose target is gone counts as absent. A missing path
        // gives false, not an exception.
        return fs::exists(fs::status(sys));
    } catch (const std::exception& e) {
        // A filesystem_error is not in the table of exception names, so its code text is
        // "std::unknown" and the details are in the what() text.
        CEL_THROW(CPPErrorInfo(e));
    }
}

bool IsDir(const std::wstring& path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::string sys = ToSysPath(path);
    try {
        return fs::is_directory(fs::status(sys));
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
}

bool IsFile(const std::wstring& path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::string sys = ToSysPath(path);
    try {
        return fs::is_regular_file(fs::status(sys));
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
}

void DirCreate(const std::wstring& path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::string sys = ToSysPath(path);
    try {
        // Creates missing parents too, and accepts a directory that is already there.
        fs::create_directories(sys);
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
}

void FileCopy(const std::wstring& from, const std::wstring& to)
{
    if (from.empty())
        CEL_THROW(wrongParam);
    if (to.empty())
        CEL_THROW(wrongParam);
    const std::string sysFrom = ToSysPath(from);
    const std::string sysTo = ToSysPath(to);
    try {
        // With no options set, an existing target makes the copy fail instead of being replaced.
        fs::copy_file(sysFrom, sysTo, fs::copy_options::none);
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
}

void FileMove(const std::wstring& from, const std::wstring& to)
{
    if (from.empty())
        CEL_THROW(wrongParam);
    if (to.empty())
        CEL_THROW(wrongParam);
    const std::string sysFrom = ToSysPath(from);
    const std::string sysTo = ToSysPath(to);
    try {
        // Unlike FileCopy, this replaces an existing target file. It fails across file systems, as
        // no copy is attempted.
        fs::rename(sysFrom, sysTo);
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
}

void FileRemove(const std::wstring& path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::string sys = ToSysPath(path);
    try {
        // A path that does not exist is no error: remove returns false and the result is ignored.
        // An empty directory is removed as well.
        fs::remove(sys);
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
}

void DirRemove(const std::wstring& path, bool recursive)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::string sys = ToSysPath(path);
    try {
        // Without recursive, a directory that still has entries makes the call throw. A missing
        // path passes quietly in both cases.
        if (recursive)
            fs::remove_all(sys);
        else
            fs::remove(sys);
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
}

std::uint64_t GetFileSize(const std::wstring& path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::string sys = ToSysPath(path);
    try {
        return fs::file_size(sys);
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
}

// The caller owns the returned handle. On null it must save errno before any other call can change
// it.
FILE* FileOpen(const std::wstring& path, const std::wstring& mode)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::string sys = ToSysPath(path);
    const std::string sysMode = ToSysPath(mode);
    return std::fopen(sys.c_str(), sysMode.c_str());
}

FILE* FileCreateExclusive(const std::wstring& path, unsigned mode)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::string sys = ToSysPath(path);
    // O_EXCL makes the call fail if the name exists in any form, even as a dangling link.
    // O_CLOEXEC keeps the descriptor out of programs started by exec. The permission bits in mode
    // are reduced by the process umask.
    const int fd = ::open(sys.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "w+b");
    if (!f) {
        // close and unlink may overwrite errno, so it is saved and restored for the caller. The
        // new file is deleted so that a failed call leaves nothing behind.
        const int err = errno;
        ::close(fd);
        ::unlink(sys.c_str());
        errno = err;
    }
    return f;
}

void FileReadContent(const std::wstring& path, std::string& out)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    // Cleared first, so a failed open does not leave the old content in place.
    out.clear();
    FilePtr file(FileOpen(path, L"rb"));
    if (!file) {
        const int err = errno;
        CEL_THROW(CErrorInfo(err), path);
    }
    // Taken from the path, not from the open handle, so the file must keep its size until the read
    // is done; a shorter read throws.
    const std::uint64_t size = GetFileSize(path);
    if (size == 0)
        return;
    out.resize(size);
    if (std::fread(&out[0], 1, size, file.get()) != size)
        CEL_THROW(fileSystem);
}

std::uint64_t FileReadContent(const std::wstring& path, std::uint8_t* buffer, const std::uint64_t capacity)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    if (!buffer)
        CEL_THROW(wrongParam);
    const std::uint64_t size = GetFileSize(path);
    if (size == 0)
        return 0;
    // Tested before anything is read, so the buffer is untouched: a 10-byte file with capacity 8
    // throws with "8" as its data value.
    if (size > capacity)
        CEL_THROW(wrongParam, capacity);
    FilePtr file(FileOpen(path, L"rb"));
    if (!file) {
        const int err = errno;
        CEL_THROW(CErrorInfo(err), path);
    }
    if (std::fread(buffer, 1, size, file.get()) != size)
        CEL_THROW(fileSystem);
    return size;
}

void FileWriteContent(const std::wstring& path, const std::uint8_t* data, const std::uint64_t size)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    if (FileDirExists(path))
        CEL_THROW(wrongParam);
    // "x" (O_EXCL) keeps the promise never to overwrite even when the path
    // appears between the test above and the open, and refuses a dangling
    // link that would otherwise create a file wherever it points.
    FilePtr file(FileOpen(path, L"wbx"));
    if (!file) {
        const int err = errno;
        CEL_THROW(CErrorInfo(err), path);
    }
    // With size 0 the data pointer is not used and may be null; the result is an empty file.
    bool written = size == 0 || std::fwrite(data, 1, size, file.get()) == size;
    // Buffered bytes reach the disk only at the flush; a full disk shows there.
    written = std::fflush(file.get()) == 0 && written;
    // release() gives up ownership so that the file is closed once, here, where the result counts.
    // The call stands left of && so that it runs even after a failed write.
    written = std::fclose(file.release()) == 0 && written;
    if (!written) {
        // Removes the partial file, which would otherwise make a retry fail the existence test
        // above.
        FileRemove(path);
        CEL_THROW(fileSystem);
    }
}

void FileWriteContent(const std::wstring& path, const std::string& content)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    FileWriteContent(path, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
}

std::wstring GetCurrentDirPath()
{
    std::string sys;
    try {
        sys = fs::current_path().string();
    } catch (const std::exception& e) {
        CEL_THROW(CPPErrorInfo(e));
    }
    return DirAddDelimiter(FromSysPath(sys));
}

std::wstring GetModuleFilePath()
{
    std::lock_guard<std::mutex> lock(l_Mutex);
    // An empty cache means not found yet. Failures throw before it is set, so the next call tries
    // again.
    if (!l_ModuleFilePath.empty())
        return l_ModuleFilePath;

    std::string name = GetModulePathWithDLADDR();
    if (name.empty()) {
        // The library is part of the main program: ask for the executable.
        std::vector<char> buffer(4096, '\0');
        for (;;) {
            const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (n < 0) {
                const int err = errno;
                CEL_THROW(system, err);
            }
            // readlink adds no terminator and does not report truncation. Only a count below the
            // buffer size proves that the text fitted; 4096 bytes in a 4096-byte buffer may be
            // cut, so the buffer doubles.
            if (static_cast<std::size_t>(n) < buffer.size()) {
                name.assign(buffer.data(), static_cast<std::size_t>(n));
                break;
            }
            // Possibly truncated; the kernel caps the link text at one page,
            // so this ends long before the bound.
            if (buffer.size() >= (std::size_t(1) << 20))
                CEL_THROW(system, n);
            buffer.assign(buffer.size() * 2, '\0');
        }
    }

    // Makes the name absolute and free of links. A relative name is resolved against the current
    // directory of this first call. The result is allocated with malloc, hence the copy and the
    // free below.
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (!resolved) {
        const int err = errno;
        CEL_THROW(CErrorInfo(err));
    }
    const std::string resolvedText(resolved);
    std::free(resolved);

    l_ModuleFilePath = FromSysPath(resolvedText);
    return l_ModuleFilePath;
}

std::wstring GetModuleDirPath()
{
    return GetParentDirPath(GetModuleFilePath());
}

int GetProcessID()
{
    return static_cast<int>(::getpid());
}

bool IsDelimiter(wchar_t c)
{
    return c == L'/';
}

std::wstring DirAddDelimiter(const std::wstring& path)
{
    // Empty stays empty, since adding a slash would turn it into the root directory.
    if (path.empty() || IsDelimiter(path.back()))
        return path;
    return path + L'/';
}

std::wstring DirRemoveDelimiter(const std::wstring& path)
{
    // Strips all trailing slashes, so "a//" becomes "a" and "/" becomes empty.
    std::size_t end = path.size();
    while (end > 0 && IsDelimiter(path[end - 1]))
        --end;
    return path.substr(0, end);
}

std::wstring ToNativeDelimiters(const std::wstring& path)
{
    std::wstring out(path);
    for (wchar_t& c : out)
        if (c == L'\\')
            c = L'/';
    return out;
}

std::wstring ExtAddDot(const std::wstring& ext)
{
    if (ext.empty() || ext[0] == L'.')
        return ext;
    return L'.' + ext;
}

std::wstring ExtRemoveDot(const std::wstring& ext)
{
    // Takes off one dot at most: "..x" becomes ".x".
    if (!ext.empty() && ext[0] == L'.')
        return ext.substr(1);
    return ext;
}

std::wstring GetParentDirPath(std::wstring path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    // Trailing slashes go first, so "/a/b/" gives "/a/" and not "/a/b/". The result keeps its
    // slash, ready for a name to be appended; "/a" gives "/", while a bare name and "/" give empty
    // text.
    path = DirRemoveDelimiter(path);
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return std::wstring();
    return path.substr(0, slash + 1);
}

std::wstring GetFileDirName(std::wstring path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    path = DirRemoveDelimiter(path);
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return path;
    return path.substr(slash + 1);
}

std::wstring GetFileDirStemName(const std::wstring& path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::wstring name = GetFileDirName(path);
    // The last dot splits the name, so "a.tar.gz" gives "a.tar"; a name like ".profile" has an
    // empty stem.
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return name;
    return name.substr(0, dot);
}

std::wstring GetFileDirExt(const std::wstring& path)
{
    if (path.empty())
        CEL_THROW(wrongParam);
    const std::wstring name = GetFileDirName(path);
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return std::wstring();
    // Keeps the dot, so stem and extension joined give the name again: "a.tar" and ".gz".
    return name.substr(dot);
}

} // namespace CEL
} // namespace Talvorennick
