#include "pdl/io/FileWindow.h"

#include <cerrno>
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

} // namespace

void FileWindow::ClearIfTouched(std::int64_t position, size_t count)
{
    if (m_Start < 0 || count == 0)
        return;
    const std::int64_t last = position + static_cast<std::int64_t>(count - 1);
    if (m_End >= position && last >= m_Start)
        Clear();
}

bool FileWindow::Refill(std::FILE* file, std::int64_t position)
{
    const std::int64_t start = position & ~(kBlockSize - 1);
    Clear();
    errno = 0;
    if (fseeko(file, static_cast<off_t>(start), SEEK_SET) != 0) {
        EnsureErrno();
        return false;
    }
    const size_t got = std::fread(m_Block, 1, static_cast<size_t>(kBlockSize), file);
    if (got == 0) {
        EnsureErrno();
        return false;
    }
    m_Start = start;
    m_End = start + static_cast<std::int64_t>(got);
    // The file may have shrunk since its length was taken: a position past
    // what was read is a short read, never a byte of the unfilled block.
    if (!Holds(position)) {
        errno = EIO;
        return false;
    }
    return true;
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
    if (!Seek(file, position))
        return false;
    errno = 0;
    if (std::fread(out, 1, count, file) == count)
        return true;
    EnsureErrno();
    return false;
}

bool Write(std::FILE* file, std::int64_t position, const char* data, size_t count)
{
    if (!Seek(file, position))
        return false;
    errno = 0;
    if (std::fwrite(data, 1, count, file) == count)
        return true;
    EnsureErrno();
    return false;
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
