#include "pdl/io/FileWindow.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/types.h>
#include <unistd.h>

namespace Talvorennick {
namespace PDL {
namespace IO {

namespace {

// A short read at the end of a file leaves errno at 0; report an I/O error
// rather than "success".
void EnsureErrno()
{
    if (errno == 0)
        errno = EIO;
}

// Reads up to `count` bytes at `position` with one positioned read a call
// (a seek and a read would be two), after handing over what the C library
// still holds of earlier writes; returns the bytes read, fewer at the end of
// the file or on an error (errno then set).
size_t ReadAt(std::FILE* file, std::int64_t position, char* out, size_t count)
{
    errno = 0;
    if (std::fflush(file) != 0)
        return 0;
    const int fd = fileno(file);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, out + got, count - got, static_cast<off_t>(position) + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}

} // namespace

void FileWindow::ClearIfTouched(std::int64_t position, size_t count)
{
    if (count == 0)
        return;
    const std::int64_t last = position + static_cast<std::int64_t>(count - 1);
    for (Block& block : m_Blocks)
        if (block.start >= 0 && block.end >= position && last >= block.start)
            block.Clear();
}

bool FileWindow::Refill(std::FILE* file, std::int64_t position, size_t count)
{
    std::int64_t start = position & ~(m_Size - 1);
    if (count > static_cast<std::uint64_t>(start + m_Size - position))
        start = position;
    // The block not used last goes, unless it is the one that holds the
    // position already (a refill for a range that crosses its end).
    if (!m_Blocks[m_Current].Holds(position))
        m_Current = 1 - m_Current;
    Block& block = m_Blocks[m_Current];
    block.Clear();
    if (!block.data) {
        block.data.reset(new (std::nothrow) char[static_cast<size_t>(m_Size)]);
        if (!block.data) {
            errno = ENOMEM;
            return false;
        }
    }
    const size_t got = ReadAt(file, start, block.data.get(), static_cast<size_t>(m_Size));
    if (got == 0) {
        EnsureErrno();
        return false;
    }
    block.start = start;
    block.end = start + static_cast<std::int64_t>(got);
    // The file may have shrunk since its length was taken: a position past
    // what was read is a short read, never a byte of the unfilled block.
    if (!block.Holds(position)) {
        errno = EIO;
        return false;
    }
    return true;
}

bool FileWindow::Copy(std::FILE* file, std::int64_t position, size_t count, char* out)
{
    const char* const held = Reach(file, position, count);
    if (!held)
        return false;
    std::memcpy(out, held, count);
    return true;
}

const char* FileWindow::Reach(std::FILE* file, std::int64_t position, size_t count)
{
    if (count == 0 || position < 0)
        return nullptr;
    if (!HoldsRange(position, count)) {
        // A long read gains nothing from passing through the window; one that
        // the refill cannot hold fails as the file's own read fails.
        if (count > static_cast<std::uint64_t>(m_Size / 4) || !Refill(file, position, count) ||
            !HoldsRange(position, count))
            return nullptr;
    }
    return From(position);
}

namespace FileAccess {

bool Seek(std::FILE* file, std::int64_t position)
{
    errno = 0;
    if (fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0)
        return true;
    EnsureErrno();
    return false;
}

bool SeekEnd(std::FILE* file, std::int64_t& length)
{
    errno = 0;
    if (fseeko(file, 0, SEEK_END) != 0) {
        EnsureErrno();
        return false;
    }
    const off_t end = ftello(file);
    if (end < 0) {
        EnsureErrno();
        return false;
    }
    length = static_cast<std::int64_t>(end);
    return true;
}

bool Read(std::FILE* file, std::int64_t position, char* out, size_t count)
{
    if (position < 0) {
        errno = EINVAL;
        return false;
    }
    if (ReadAt(file, position, out, count) == count)
        return true;
    EnsureErrno();
    return false;
}

bool Write(std::FILE* file, std::int64_t position, const char* data, size_t count)
{
    if (position < 0) {
        errno = EINVAL;
        return false;
    }
    errno = 0;
    // One positioned write a call, after what the C library still holds.
    if (std::fflush(file) != 0) {
        EnsureErrno();
        return false;
    }
    const int fd = fileno(file);
    size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pwrite(fd, data + done, count - done, static_cast<off_t>(position) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            EnsureErrno();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Truncate(std::FILE* file, std::int64_t size)
{
    errno = 0;
    // Buffered bytes written after the cut would bring the old content back.
    if (std::fflush(file) != 0 || ftruncate(fileno(file), static_cast<off_t>(size)) != 0) {
        EnsureErrno();
        return false;
    }
    return true;
}

} // namespace FileAccess

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
