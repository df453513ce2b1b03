/*
 * Keeps a byte stream in a temporary file that lives as long as the object. Reads go through
 * m_Window, which holds a block of the file in memory, and writes go to the file while keeping
 * that window in step. The length is tracked in m_Length and not asked of the file, so whatever
 * changes the file's size must update it too. Reads are const yet may change the mutable window,
 * so threads sharing a stream need a lock of their own.
 */
#include "pdl/io/TempFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CEL/Files.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/FileSystem.h"
#include "pdl/io/StreamTools.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

TempFile::TempFile(const std::wstring& name, const std::wstring& extension)
    : m_Path(GetTempFilePath(name, extension))
{
    m_File = CEL::FileCreateExclusive(m_Path);
    if (!m_File) {
        // Saved at once, because a later library call may overwrite errno.
        const int error = errno;
        CEL_THROW(CEL::CErrorInfo(error), m_Path);
    }
    // Every read and write names its position, so the C library's buffer
    // would only read a block at each seek.
    std::setvbuf(m_File, nullptr, _IONBF, 0);
}

TempFile::~TempFile()
{
    if (m_File)
        std::fclose(m_File);
    // An exception leaving a destructor would end the program, so a failed removal is swallowed.
    try {
        CEL::FileRemove(m_Path);
    } catch (...) {
        // A file left behind is removed with the area's other files.
    }
}

char TempFile::GetChar(std::int64_t position) const
{
    if (position < 0 || position >= m_Length)
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_Window.Holds(position) && !m_Window.Refill(m_File, position))
        PDL_THROW(ERR_FILE_IO);
    return m_Window.At(position);
}

void TempFile::GetChars(std::int64_t position, size_t count, std::string& out) const
{
    // The range is checked before the string is sized, so that a count taken
    // from a damaged file never allocates beyond the stream.
    if (!StreamTools::IsReadRangeValid(position, count, m_Length)) {
        out.clear();
        PDL_THROW(ERR_WRONG_PARAM);
    }
    // The range check has ensured a count of at least 1, so &out[0] is a real byte to read into.
    out.assign(count, '\0');
    GetChars(position, count, &out[0]);
}

void TempFile::GetChars(std::int64_t position, size_t count, char* out) const
{
    if (!out || !StreamTools::IsReadRangeValid(position, count, m_Length))
        PDL_THROW(ERR_WRONG_PARAM);
    // The window is tried first; a range it does not serve is read from the file straight into
    // out.
    if (m_Window.Copy(m_File, position, count, out))
        return;
    if (!FileAccess::Read(m_File, position, out, count))
        PDL_THROW(ERR_FILE_IO);
}

size_t TempFile::GetCharsAtHand(std::int64_t position, size_t count, char* out) const
{
    if (position < 0 || position >= m_Length || count == 0 || !out)
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_Window.Holds(position) && !m_Window.Refill(m_File, position))
        PDL_THROW(ERR_FILE_IO);
    // The window may end past the stream, so the shorter end counts: at position 100 with a length
    // of 120 and a window reaching further, a count of 50 copies 20 bytes. At least one byte is
    // copied, which the loop in SearchByBlocks needs in order to advance.
    const std::int64_t end = std::min(m_Window.End(), m_Length);
    const size_t copied = static_cast<size_t>(std::min<std::int64_t>(end - position, static_cast<std::int64_t>(count)));
    std::memcpy(out, m_Window.From(position), copied);
    return copied;
}

std::int64_t TempFile::GetLength() const
{
    return m_Length;
}

std::int64_t TempFile::FindString(const std::string& text, std::int64_t first, std::int64_t last,
                                  Direction direction) const
{
    if (m_Length == -1)
        PDL_THROW(ERR_FILE_NOT_OPEN);
    if (!StreamTools::IsSearchValid(text, direction))
        PDL_THROW(ERR_WRONG_PARAM);
    // The search reads back through GetCharsAtHand, so it moves the window. An empty file gives
    // -1.
    return StreamTools::SearchByBlocks(*this, text, first, last, direction, m_Length);
}

void TempFile::PutChar(std::int64_t position, char c)
{
    // The highest position is refused because the length, position + 1, would overflow.
    if (position < 0 || position == INT64_MAX)
        PDL_THROW(ERR_WRONG_PARAM);
    if (!FileAccess::Write(m_File, position, &c, 1))
        PDL_THROW(ERR_FILE_IO);
    // Window and length follow only after the write has succeeded, so a failed write changes
    // neither.
    m_Window.Patch(position, c);
    if (position >= m_Length)
        m_Length = position + 1;
}

void TempFile::PutChars(std::int64_t position, const std::string& text)
{
    PutChars(position, text.data(), text.size());
}

void TempFile::PutChars(std::int64_t position, const char* data, size_t count)
{
    // Returns before the other checks, so an empty write accepts a null pointer and does not
    // extend the file.
    if (count == 0)
        return;
    // The sign test must come before IsWriteEndRepresentable, whose subtraction would overflow for
    // a negative position.
    if (!data || position < 0 || !StreamTools::IsWriteEndRepresentable(position, count))
        PDL_THROW(ERR_WRONG_PARAM);
    // Dropped before the write, so that a write failing halfway cannot leave the window with bytes
    // the file no longer has.
    m_Window.ClearIfTouched(position, count);
    if (!FileAccess::Write(m_File, position, data, count))
        PDL_THROW(ERR_FILE_IO);
    const std::int64_t end = position + static_cast<std::int64_t>(count);
    if (end > m_Length)
        m_Length = end;
}

bool TempFile::IsReadOnly() const
{
    return false;
}

bool TempFile::Resize(std::int64_t size, char fill)
{
    if (size < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    if (size == m_Length)
        return false;
    if (!FileAccess::Truncate(m_File, size))
        PDL_THROW(ERR_FILE_IO);
    const std::int64_t oldLength = m_Length;
    m_Length = size;
    if (size < oldLength) {
        // The window may hold bytes past the new end, which would reappear if the stream grew
        // again.
        m_Window.Clear();
        return true;
    }
    // New bytes are written explicitly so that they take fill. PutChars keeps the window in step
    // and leaves m_Length alone, as no piece ends beyond size.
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
