#include "pdl/io/File.h"

#include <cerrno>
#include <vector>

#include <unistd.h>

#include "CEL/Files.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StreamTools.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

namespace {

// Fill bytes of a growing Resize are written in blocks of this size.
const size_t kFillBlock = 0x10000;

} // namespace

File::File(const std::wstring& path, bool create, bool readOnly) : m_Path(path)
{
    if (create && readOnly)
        PDL_THROW(ERR_WRONG_PARAM);
    const wchar_t* mode = create ? L"w+b" : (readOnly ? L"rb" : L"r+b");
    m_File = CEL::FileOpen(path, mode);
    if (!m_File) {
        const int error = errno;
        CEL_THROW(CEL::CErrorInfo(error), path);
    }
    m_ReadOnly = !create && readOnly;
    if (!create && !FileAccess::SeekEnd(m_File, m_Length)) {
        const int error = errno;
        std::fclose(m_File);
        m_File = nullptr;
        CEL_THROW(CEL::CErrorInfo(error));
    }
}

File::~File()
{
    if (!m_File)
        return;
    try {
        WritePending();
    } catch (...) {
        // A destructor cannot report it; callers that must know call Flush.
    }
    std::fclose(m_File);
}

void File::WritePending() const
{
    if (m_Pending.empty())
        return;
    const std::int64_t start = m_Length - static_cast<std::int64_t>(m_Pending.size());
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

void File::GetChars(std::int64_t position, size_t count, std::string& out) const
{
    // The range is checked before the string is sized, so that a count taken
    // from a damaged file never allocates beyond the stream.
    if (!StreamTools::IsReadRangeValid(position, count, m_Length)) {
        out.clear();
        PDL_THROW(ERR_WRONG_PARAM);
    }
    out.assign(count, '\0');
    GetChars(position, count, &out[0]);
}

void File::GetChars(std::int64_t position, size_t count, char* out) const
{
    if (!out || !StreamTools::IsReadRangeValid(position, count, m_Length))
        PDL_THROW(ERR_WRONG_PARAM);
    if (position + static_cast<std::int64_t>(count) > m_Length - static_cast<std::int64_t>(m_Pending.size()))
        WritePending();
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
    return StreamTools::Search(text.size(), first, last, direction, m_Length, [&](std::int64_t p) {
        for (size_t i = 0; i < text.size(); ++i)
            if (GetChar(p + static_cast<std::int64_t>(i)) != text[i])
                return false;
        return true;
    });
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
    if (position == m_Length && m_Pending.size() + count <= kAppendLimit) {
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
    if (!FileAccess::Write(m_File, position, data, count))
        CEL_THROW(CEL::CErrorInfo(errno));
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
    errno = 0;
    if (std::fflush(m_File) != 0 || fsync(fileno(m_File)) != 0) {
        const int error = errno != 0 ? errno : EIO;
        CEL_THROW(CEL::CErrorInfo(error));
    }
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
    WritePending();
    m_LastKnown = false;
    if (!FileAccess::Truncate(m_File, size))
        CEL_THROW(CEL::CErrorInfo(errno));
    const std::int64_t oldLength = m_Length;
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
