/*
 * Gives a caller's std::string random access by absolute position, in one writable and one
 * read-only form. Both hold a reference to the string, so no length is cached and a change the
 * caller makes to it shows at the next call. Reads check their range against the current size, and
 * the writable form checks its writes against max_size, throwing before the string's bytes are
 * touched. Searches hand their start range to StreamTools::Search, which clamps it and calls back
 * into MatchesAt.
 */
#include "pdl/io/StringBuffer.h"

#include <cstring>

#include "pdl/ErrorCodes.h"
#include "pdl/io/StreamTools.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

namespace {

// Compares without a range check: position + text.size() must stay within data.
// StreamTools::Search ensures this by trying no start above length - text.size().
bool MatchesAt(const std::string& data, const std::string& text, std::int64_t position)
{
    return std::memcmp(data.data() + position, text.data(), text.size()) == 0;
}

} // namespace

// ------------------------------------------------------------- StringBuffer

StringBuffer::StringBuffer(std::string& data) : m_Data(data) {}

char StringBuffer::GetChar(std::int64_t position) const
{
    if (position < 0 || position >= GetLength())
        PDL_THROW(ERR_WRONG_PARAM);
    return m_Data[static_cast<size_t>(position)];
}

void StringBuffer::GetChars(std::int64_t position, size_t count, std::string& out) const
{
    // Cleared before the check, so a refused call leaves out empty instead of holding old bytes.
    out.clear();
    if (!StreamTools::IsReadRangeValid(position, count, GetLength()))
        PDL_THROW(ERR_WRONG_PARAM);
    out.assign(m_Data, static_cast<size_t>(position), count);
}

void StringBuffer::GetChars(std::int64_t position, size_t count, char* out) const
{
    if (!out || !StreamTools::IsReadRangeValid(position, count, GetLength()))
        PDL_THROW(ERR_WRONG_PARAM);
    std::memcpy(out, m_Data.data() + position, count);
}

std::int64_t StringBuffer::GetLength() const
{
    return static_cast<std::int64_t>(m_Data.size());
}

std::int64_t StringBuffer::FindString(const std::string& text, std::int64_t first, std::int64_t last,
                                      Direction direction) const
{
    if (!StreamTools::IsSearchValid(text, direction))
        PDL_THROW(ERR_WRONG_PARAM);
    // With 10 bytes and a 3-byte text the highest start is 7. A negative last also means 7, and a
    // non-negative last below first leaves first as the only start tried.
    return StreamTools::Search(text.size(), first, last, direction, GetLength(),
                               [&](std::int64_t p) { return MatchesAt(m_Data, text, p); });
}

void StringBuffer::PutChar(std::int64_t position, char c)
{
    if (position < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    const std::uint64_t pos = static_cast<std::uint64_t>(position);
    // A byte at pos needs a size of pos + 1, so pos equal to max_size is already too far.
    if (pos >= m_Data.max_size())
        PDL_THROW(ERR_SMALL_BUFFER);
    if (pos < m_Data.size()) {
        m_Data[pos] = c;
        return;
    }
    // On a 3-byte string, a byte put at 5 first makes the size 5, with zeros at 3 and 4, and is
    // then appended for a size of 6. When pos equals the size, the resize changes nothing.
    m_Data.resize(pos, '\0');
    m_Data.push_back(c);
}

void StringBuffer::PutChars(std::int64_t position, const std::string& text)
{
    PutChars(position, text.data(), text.size());
}

void StringBuffer::PutChars(std::int64_t position, const char* data, size_t count)
{
    if (position < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    const std::uint64_t pos = static_cast<std::uint64_t>(position);
    const std::uint64_t maxSize = m_Data.max_size();
    // Compared by subtraction because pos + count could wrap; the first test keeps maxSize - pos
    // from wrapping in its turn.
    if (pos > maxSize || count > maxSize - pos)
        PDL_THROW(ERR_SMALL_BUFFER);
    if (count != 0 && !data)
        PDL_THROW(ERR_WRONG_PARAM);
    // Writers mostly append: one copy, without filling the new room first.
    if (pos == m_Data.size()) {
        if (count != 0)
            m_Data.append(data, count);
        return;
    }
    // Four bytes put at 8 in a 10-byte string give an end of 12: the string grows to 12, then
    // bytes 8 to 11 are replaced. A count of 0 past the end still grows the string to pos.
    const size_t end = static_cast<size_t>(pos + count);
    if (m_Data.size() < end)
        m_Data.resize(end, '\0');
    if (count != 0)
        m_Data.replace(static_cast<size_t>(pos), count, data, count);
}

bool StringBuffer::IsReadOnly() const
{
    return false;
}

bool StringBuffer::Resize(std::int64_t size, char fill)
{
    if (size < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    const std::uint64_t newSize = static_cast<std::uint64_t>(size);
    if (newSize > m_Data.max_size())
        PDL_THROW(ERR_SMALL_BUFFER);
    if (newSize == m_Data.size())
        return false;
    // The fill is used only for growth; a smaller size drops the tail.
    m_Data.resize(static_cast<size_t>(newSize), fill);
    return true;
}

// -------------------------------------------------------- ConstStringBuffer

ConstStringBuffer::ConstStringBuffer(const std::string& data) : m_Data(data) {}

char ConstStringBuffer::GetChar(std::int64_t position) const
{
    if (position < 0 || position >= GetLength())
        PDL_THROW(ERR_WRONG_PARAM);
    return m_Data[static_cast<size_t>(position)];
}

void ConstStringBuffer::GetChars(std::int64_t position, size_t count, std::string& out) const
{
    out.clear();
    if (!StreamTools::IsReadRangeValid(position, count, GetLength()))
        PDL_THROW(ERR_WRONG_PARAM);
    out.assign(m_Data, static_cast<size_t>(position), count);
}

void ConstStringBuffer::GetChars(std::int64_t position, size_t count, char* out) const
{
    if (!out || !StreamTools::IsReadRangeValid(position, count, GetLength()))
        PDL_THROW(ERR_WRONG_PARAM);
    std::memcpy(out, m_Data.data() + position, count);
}

std::int64_t ConstStringBuffer::GetLength() const
{
    return static_cast<std::int64_t>(m_Data.size());
}

std::int64_t ConstStringBuffer::FindString(const std::string& text, std::int64_t first, std::int64_t last,
                                           Direction direction) const
{
    if (!StreamTools::IsSearchValid(text, direction))
        PDL_THROW(ERR_WRONG_PARAM);
    // A text longer than the string gives -1 without a single compare.
    return StreamTools::Search(text.size(), first, last, direction, GetLength(),
                               [&](std::int64_t p) { return MatchesAt(m_Data, text, p); });
}

void ConstStringBuffer::PutChar(std::int64_t, char)
{
    PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

void ConstStringBuffer::PutChars(std::int64_t position, const std::string& text)
{
    // Ends in the refusing overload, so even an empty text throws.
    PutChars(position, text.data(), text.size());
}

void ConstStringBuffer::PutChars(std::int64_t, const char*, size_t)
{
    PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

bool ConstStringBuffer::IsReadOnly() const
{
    return true;
}

// Refused even for the current size, where StringBuffer would return false.
bool ConstStringBuffer::Resize(std::int64_t, char)
{
    PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
