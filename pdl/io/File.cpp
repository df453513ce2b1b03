#include "pdl/io/File.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StreamTools.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

namespace {

// Names tried for a replacement before giving up, and the longest part of
// the original's name that goes into it (file names hold 255 bytes).
const int kReplacementAttempts = 100;
const std::size_t kReplacementNameBytes = 200;

std::string SysPath(const std::wstring& path)
{
    return std::string(CEL::ToU8Sys(path).c_str());
}

std::wstring WidePath(const std::string& path)
{
    std::wstring wide;
    CEL::U8SysToWStr(path, wide);
    return wide;
}

// The text up to and including the last "/" (empty when there is none).
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// `name` cut to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string CutName(const std::string& name, std::size_t bytes)
{
    if (name.size() <= bytes)
        return name;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// A name part that differs between calls and processes; O_EXCL settles the
// rare collision.
std::string UniquePart()
{
    static std::atomic<unsigned long> counter(0);
    const unsigned long long clock = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned long long value = clock ^ (static_cast<unsigned long long>(getpid()) << 32) ^
                                     (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuv";
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += digits[(value >> (5 * i)) & 31];
    return text;
}

// Whether `path` names the file of `device` and `inode` (links followed).
bool Names(const std::string& path, std::uint64_t device, std::uint64_t inode)
{
    struct stat named = {};
    return ::stat(path.c_str(), &named) == 0 && static_cast<std::uint64_t>(named.st_dev) == device &&
           static_cast<std::uint64_t>(named.st_ino) == inode;
}

// A file that cannot be opened or created: one entry of `code` with the
// path, the system's reason and the system's code text ("STD::2:ENOENT").
[[noreturn]] void FailFile(ErrorCode code, const std::wstring& path, int error, const char* function,
                           unsigned line)
{
    const CEL::CErrorInfo system(error);
    throw CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(code)), function, line, path, system.data[0], system.code);
}

std::atomic<std::uint64_t> g_FileSyncs(0);
std::atomic<std::uint64_t> g_FolderSyncs(0);

// The file's data and the metadata a read of it needs (its length), not its
// times: what makes the bytes durable.
int SyncData(int fd)
{
    g_FileSyncs.fetch_add(1, std::memory_order_relaxed);
#if defined(__linux__)
    return ::fdatasync(fd);
#else
    return ::fsync(fd);
#endif
}

// Syncs the folder of `path`, so that a name made or changed in it is on the
// disk. The name's file is complete by then: a folder that cannot be synced
// (a file system that does not take it) fails nothing.
void SyncFolder(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        g_FolderSyncs.fetch_add(1, std::memory_order_relaxed);
        ::fsync(dir);
        ::close(dir);
    }
}

// The file's bytes go straight to the system: the C library's buffer would
// keep a failed write and hand it over again at every later call.
std::FILE* Unbuffered(std::FILE* file)
{
    if (file)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

} // namespace

File::File(const std::wstring& path, bool create, bool readOnly, std::int64_t windowSize)
    : m_Path(path), m_Window(windowSize)
{
    if ((create && readOnly) || windowSize <= 0 || (windowSize & (windowSize - 1)) != 0)
        PDL_THROW(ERR_WRONG_PARAM);
    const wchar_t* mode = create ? L"w+b" : (readOnly ? L"rb" : L"r+b");
    m_File = Unbuffered(CEL::FileOpen(path, mode));
    if (!m_File)
        FailFile(create ? ERR_FILE_SAVE : ERR_FILE_OPEN, path, errno, __PRETTY_FUNCTION__, __LINE__);
    // A folder opens for reading, yet holds no bytes to read: it is refused
    // as the system refuses it for writing.
    struct stat opened = {};
    if (::fstat(fileno(m_File), &opened) == 0 && S_ISDIR(opened.st_mode)) {
        std::fclose(m_File);
        m_File = nullptr;
        FailFile(ERR_FILE_OPEN, path, EISDIR, __PRETTY_FUNCTION__, __LINE__);
    }
    m_ReadOnly = !create && readOnly;
    m_NameUnsynced = create;
    if (!create && !FileAccess::SeekEnd(m_File, m_Length)) {
        const int error = errno;
        std::fclose(m_File);
        m_File = nullptr;
        CEL_THROW(CEL::CErrorInfo(error));
    }
}

File::File(const std::wstring& path, std::FILE* file)
    : m_Path(path), m_File(Unbuffered(file)), m_Window(FileWindow::kFileSize)
{
}

boost::shared_ptr<File> File::CreateNew(const std::wstring& path)
{
    // Whatever is at the path stays, a link included.
    std::FILE* file = CEL::FileCreateExclusive(path, 0666);
    if (!file) {
        const int error = errno;
        // Something there is the caller's refusal to make, not a failure.
        if (error == EEXIST)
            CEL_THROW(CEL::CErrorInfo(error), path);
        FailFile(ERR_FILE_SAVE, path, error, __PRETTY_FUNCTION__, __LINE__);
    }
    boost::shared_ptr<File> created(new File(path, file));
    created->m_NameUnsynced = true;
    return created;
}

File::~File()
{
    if (!m_File)
        return;
    if (m_Replaces.empty()) {
        try {
            WritePending();
        } catch (...) {
            // A destructor cannot report it; callers that must know call Flush.
        }
    }
    std::fclose(m_File);
    // A replacement that never replaced anything leaves nothing behind.
    if (!m_Replaces.empty()) {
        try {
            ::unlink(SysPath(m_Path).c_str());
        } catch (...) {
            // The path came from the system: it converts back.
        }
    }
}

void File::Remove()
{
    const std::string sys = SysPath(m_Path);
    struct stat open = {};
    struct stat named = {};
    if (::fstat(fileno(m_File), &open) != 0)
        CEL_THROW(CEL::CErrorInfo(errno), m_Path);
    if (::lstat(sys.c_str(), &named) != 0) {
        if (errno == ENOENT)
            return;
        CEL_THROW(CEL::CErrorInfo(errno), m_Path);
    }
    if (named.st_dev != open.st_dev || named.st_ino != open.st_ino)
        return;
    if (::unlink(sys.c_str()) != 0 && errno != ENOENT)
        CEL_THROW(CEL::CErrorInfo(errno), m_Path);
}

boost::shared_ptr<File> File::CreateReplacement() const
{
    if (m_ReadOnly)
        PDL_THROW(ERR_FILE_READ_ONLY);
    // Through a link the file it leads to is replaced, so the link stays.
    std::string target = SysPath(m_Path);
    if (char* resolved = ::realpath(target.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    struct stat original = {};
    if (::fstat(fileno(m_File), &original) != 0)
        CEL_THROW(CEL::CErrorInfo(errno), m_Path);
    // A file moved or replaced since it was opened is not put back there.
    if (!Names(target, original.st_dev, original.st_ino))
        PDL_THROW(ERR_FILE_IO, m_Path);
    const std::string folder = FolderOf(target);
    const std::string stem = "." + CutName(target.substr(folder.size()), kReplacementNameBytes) + ".";

    for (int attempt = 0; attempt < kReplacementAttempts; ++attempt) {
        const std::wstring candidate = WidePath(folder + stem + UniquePart() + ".tmp");
        std::FILE* file = CEL::FileCreateExclusive(candidate);
        if (!file) {
            if (errno == EEXIST)
                continue;
            FailFile(ERR_FILE_SAVE, candidate, errno, __PRETTY_FUNCTION__, __LINE__);
        }
        // Owned by the replacement from here on, which removes it on failure.
        boost::shared_ptr<File> replacement(new File(candidate, file));
        replacement->m_Replaces = WidePath(target);
        // The new file takes the original's permissions and, where the
        // system lets us, its owner.
        const int fd = fileno(file);
        if (::fchown(fd, original.st_uid, original.st_gid) != 0) {
            // Only the owner's group or a privileged process may change them.
        }
        if (::fchmod(fd, original.st_mode & 07777) != 0)
            CEL_THROW(CEL::CErrorInfo(errno), candidate);
        replacement->m_ReplacesDevice = static_cast<std::uint64_t>(original.st_dev);
        replacement->m_ReplacesInode = static_cast<std::uint64_t>(original.st_ino);
        return replacement;
    }
    CEL_THROW(CEL::CErrorInfo(EEXIST), m_Path);
}

void File::ReplaceOriginal()
{
    if (m_Replaces.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    Flush();
    const std::string target = SysPath(m_Replaces);
    if (!Names(target, m_ReplacesDevice, m_ReplacesInode))
        PDL_THROW(ERR_FILE_IO, m_Replaces);
    if (::rename(SysPath(m_Path).c_str(), target.c_str()) != 0)
        CEL_THROW(CEL::CErrorInfo(errno), m_Replaces);
    m_Path = m_Replaces;
    m_Replaces.clear();
    // The new name reaches the disk with the folder. The file is replaced
    // already, so a failure here is not the caller's failure.
    SyncFolder(target);
}

void File::WritePending() const
{
    if (m_Pending.empty())
        return;
    const std::int64_t start = m_Length - static_cast<std::int64_t>(m_Pending.size());
    m_Unsynced = true;
    if (!FileAccess::Write(m_File, start, m_Pending.data(), m_Pending.size()))
        CEL_THROW(CEL::CErrorInfo(errno));
    m_Pending.clear();
}

char File::GetChar(std::int64_t position) const
{
    if (position < 0 || position >= m_Length)
        PDL_THROW(ERR_WRONG_PARAM);
    const std::int64_t onDisk = m_Length - static_cast<std::int64_t>(m_Pending.size());
    if (position >= onDisk)
        return m_Pending[static_cast<size_t>(position - onDisk)];
    if (m_LastKnown && position == m_Length - 1)
        return m_LastByte;
    if (!m_Window.Holds(position) && !m_Window.Refill(m_File, position))
        CEL_THROW(CEL::CErrorInfo(errno));
    return m_Window.At(position);
}

size_t File::GetCharsAtHand(std::int64_t position, size_t count, char* out) const
{
    if (position < 0 || position >= m_Length || count == 0 || !out)
        PDL_THROW(ERR_WRONG_PARAM);
    // Bytes still to be written, and the last byte when it is kept apart,
    // come one at a time as GetChar gives them.
    std::int64_t end = m_Length - static_cast<std::int64_t>(m_Pending.size());
    if (m_LastKnown)
        end = std::min(end, m_Length - 1);
    if (position >= end) {
        out[0] = GetChar(position);
        return 1;
    }
    if (!m_Window.Holds(position) && !m_Window.Refill(m_File, position))
        CEL_THROW(CEL::CErrorInfo(errno));
    end = std::min(end, m_Window.End());
    const size_t available = static_cast<size_t>(std::min<std::int64_t>(end - position, static_cast<std::int64_t>(count)));
    std::memcpy(out, m_Window.From(position), available);
    return available;
}

void File::GetChars(std::int64_t position, size_t count, std::string& out) const
{
    // The range is checked before the string is sized, so that a count taken
    // from a damaged file never allocates beyond the stream.
    if (!StreamTools::IsReadRangeValid(position, count, m_Length)) {
        out.clear();
        PDL_THROW(ERR_WRONG_PARAM);
    }
    // Bytes the window holds are copied once, not over a filled string.
    if (position + static_cast<std::int64_t>(count) <= m_Length - static_cast<std::int64_t>(m_Pending.size())) {
        if (const char* const held = m_Window.Reach(m_File, position, count)) {
            out.assign(held, count);
            return;
        }
    }
    out.assign(count, '\0');
    GetChars(position, count, &out[0]);
}

void File::GetChars(std::int64_t position, size_t count, char* out) const
{
    if (!out || !StreamTools::IsReadRangeValid(position, count, m_Length))
        PDL_THROW(ERR_WRONG_PARAM);
    const std::int64_t end = position + static_cast<std::int64_t>(count);
    if (end > m_Length - static_cast<std::int64_t>(m_Pending.size()))
        WritePending();
    else if (m_Window.Copy(m_File, position, count, out))
        return;
    if (!FileAccess::Read(m_File, position, out, count))
        CEL_THROW(CEL::CErrorInfo(errno));
}

std::int64_t File::GetLength() const
{
    return m_Length;
}

std::int64_t File::FindString(const std::string& text, std::int64_t first, std::int64_t last,
                              Direction direction) const
{
    if (m_Length == -1)
        PDL_THROW(ERR_FILE_NOT_OPEN);
    if (!StreamTools::IsSearchValid(text, direction))
        PDL_THROW(ERR_WRONG_PARAM);
    return StreamTools::SearchByBlocks(*this, text, first, last, direction, m_Length);
}

void File::PutChar(std::int64_t position, char c)
{
    if (m_ReadOnly)
        PDL_THROW(ERR_FILE_READ_ONLY);
    if (position < 0 || position == INT64_MAX)
        PDL_THROW(ERR_WRONG_PARAM);
    PutChars(position, &c, 1);
}

void File::PutChars(std::int64_t position, const std::string& text)
{
    PutChars(position, text.data(), text.size());
}

void File::PutChars(std::int64_t position, const char* data, size_t count)
{
    if (m_ReadOnly)
        PDL_THROW(ERR_FILE_READ_ONLY);
    if (count == 0)
        return;
    if (!data || position < 0 || !StreamTools::IsWriteEndRepresentable(position, count))
        PDL_THROW(ERR_WRONG_PARAM);
    // A long run (a stream's data) goes to the file as it is, after what
    // waits: copied into the buffer, it would only be handed on.
    if (position == m_Length && count < kDirectWrite && m_Pending.size() + count <= kAppendLimit) {
        // Sized once for all it collects, so that its bytes are not moved
        // again as it fills.
        if (m_Pending.capacity() < kAppendLimit)
            m_Pending.reserve(kAppendLimit);
        // The read window ends at the file's bytes, before this.
        m_Pending.append(data, count);
        m_Length += static_cast<std::int64_t>(count);
    } else {
        WriteThrough(position, data, count);
    }
    // m_Length > position here: the write reached the last byte or not.
    const std::int64_t last = m_Length - 1;
    if (last - position < static_cast<std::int64_t>(count)) {
        m_LastByte = data[last - position];
        m_LastKnown = true;
    }
}

void File::WriteThrough(std::int64_t position, const char* data, size_t count)
{
    WritePending();
    m_Window.ClearIfTouched(position, count);
    m_Unsynced = true;
    if (!FileAccess::Write(m_File, position, data, count)) {
        const int error = errno;
        // Part of a write past the end may have reached the file: the file
        // ends where the stream does.
        if (position + static_cast<std::int64_t>(count) > m_Length)
            FileAccess::Truncate(m_File, m_Length);
        CEL_THROW(CEL::CErrorInfo(error));
    }
    const std::int64_t end = position + static_cast<std::int64_t>(count);
    if (end > m_Length) {
        m_Length = end;
        m_LastKnown = false;
    }
}

void File::Flush()
{
    if (m_ReadOnly)
        return;
    WritePending();
    SyncBytes();
    // A replacement's name is synced when it takes the original's place.
    if (m_NameUnsynced && m_Replaces.empty()) {
        SyncFolder(SysPath(m_Path));
        m_NameUnsynced = false;
    }
}

void File::SyncBytes() const
{
    if (!m_Unsynced)
        return;
    errno = 0;
    if (std::fflush(m_File) != 0 || SyncData(fileno(m_File)) != 0) {
        const int error = errno != 0 ? errno : EIO;
        CEL_THROW(CEL::CErrorInfo(error));
    }
    m_Unsynced = false;
}

File::Syncs File::SyncsMade()
{
    Syncs made;
    made.files = g_FileSyncs.load(std::memory_order_relaxed);
    made.folders = g_FolderSyncs.load(std::memory_order_relaxed);
    return made;
}

void FlushIfFile(Stream& stream)
{
    if (File* file = dynamic_cast<File*>(&stream))
        file->Flush();
}

bool File::IsReadOnly() const
{
    return m_ReadOnly;
}

bool File::Resize(std::int64_t size, char fill)
{
    if (m_ReadOnly)
        PDL_THROW(ERR_FILE_READ_ONLY);
    if (size < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    if (size == m_Length)
        return false;
    m_LastKnown = false;
    const std::int64_t oldLength = m_Length;
    if (size < m_Length) {
        // Bytes cut off are dropped unwritten: a write of them that failed
        // (a full disk) must not stand in the way of the cut.
        const std::int64_t onDisk = m_Length - static_cast<std::int64_t>(m_Pending.size());
        m_Pending.resize(size > onDisk ? static_cast<size_t>(size - onDisk) : 0);
        m_Length = onDisk + static_cast<std::int64_t>(m_Pending.size());
    }
    WritePending();
    // Also cuts what a failed write left past the stream's end.
    m_Unsynced = true;
    if (!FileAccess::Truncate(m_File, size))
        CEL_THROW(CEL::CErrorInfo(errno));
    m_Length = size;
    if (size < oldLength) {
        m_Window.Clear();
        return true;
    }
    const std::vector<char> block(kFillBlock, fill);
    for (std::int64_t position = oldLength; position < size;) {
        const std::int64_t left = size - position;
        const size_t count = left < static_cast<std::int64_t>(kFillBlock) ? static_cast<size_t>(left) : kFillBlock;
        PutChars(position, block.data(), count);
        position += static_cast<std::int64_t>(count);
    }
    return true;
}

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
