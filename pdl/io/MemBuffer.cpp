/*
 * Gives stream access to a block of memory whose size is fixed at construction, one class allowing
 * writes within it and the other refusing them. Both keep the pointer they are given and copy
 * nothing at construction, so the memory must outlive the stream. Reads, searches and writes check
 * their arguments against the length first and throw before any byte is copied, so a refused write
 * leaves the block as it was. There is no growth: a write past the end fails, and so does every
 * resize.
 */
#include "pdl/io/MemBuffer.h"

#include <cstring>
#include <limits>

#include "pdl/ErrorCodes.h"
#include "pdl/io/StreamTools.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

namespace {

// A buffer larger than the largest stream position cannot be addressed.
bool IsBufferValid(const char* data, size_t count)
{
    // Null and zero length are both refused, so a constructed buffer has at least one byte. The
    // upper bound keeps the cast in GetLength from turning negative.
    return data && count != 0 &&
           static_cast<std::uint64_t>(count) <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
}

bool MatchesAt(const char* data, const std::string& text, std::int64_t position)
{
    // There is no bounds check here: the whole text must fit between the position and the end of
    // the data. The callers hand the text's size and the buffer's length to the search for that
    // reason. Zero bytes compare like any others.
    return std::memcmp(data + position, text.data(), text.size()) == 0;
}

} // namespace

// ---------------------------------------------------------------- MemBuffer

MemBuffer::MemBuffer(char* data, size_t count) : m_Data(data), m_Size(count)
{
    if (!IsBufferValid(data, count))
        PDL_THROW(ERR_WRONG_PARAM);
}

char MemBuffer::GetChar(std::int64_t position) const
{
    // With 10 bytes the valid positions are 0 to 9; the length itself is refused.
    if (position < 0 || position >= GetLength())
        PDL_THROW(ERR_WRONG_PARAM);
    return m_Data[position];
}

void MemBuffer::GetChars(std::int64_t position, size_t count, std::string& out) const
{
    // Emptied before the check, so after a refused read the caller holds an empty string and not
    // its earlier content.
    out.clear();
    if (!StreamTools::IsReadRangeValid(position, count, GetLength()))
        PDL_THROW(ERR_WRONG_PARAM);
    out.assign(m_Data + position, count);
}

void MemBuffer::GetChars(std::int64_t position, size_t count, char* out) const
{
    // A null target is refused even when the count is 0.
    if (!out || !StreamTools::IsReadRangeValid(position, count, GetLength()))
        PDL_THROW(ERR_WRONG_PARAM);
    std::memcpy(out, m_Data + position, count);
}

std::int64_t MemBuffer::GetLength() const
{
    return static_cast<std::int64_t>(m_Size);
}

std::int64_t MemBuffer::FindString(const std::string& text, std::int64_t first, std::int64_t last,
                                   Direction direction) const
{
    if (!StreamTools::IsSearchValid(text, direction))
        PDL_THROW(ERR_WRONG_PARAM);
    return StreamTools::Search(text.size(), first, last, direction, GetLength(),
                               [&](std::int64_t p) { return MatchesAt(m_Data, text, p); });
}

void MemBuffer::PutChar(std::int64_t position, char c)
{
    if (position < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    // A position past the end has its own error, distinct from a negative one, because the block
    // cannot grow to take the byte.
    if (position >= GetLength())
        PDL_THROW(ERR_SMALL_BUFFER);
    m_Data[position] = c;
}

void MemBuffer::PutChars(std::int64_t position, const std::string& text)
{
    if (position < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    // The position is tested first, so the subtraction cannot go below zero, and comparing with
    // the room left avoids a sum that could overflow. With length 10 and position 8 there is room
    // for 2 bytes, so 3 are refused; position 10 takes only an empty text.
    if (position > GetLength() || text.size() > static_cast<std::uint64_t>(GetLength() - position))
        PDL_THROW(ERR_SMALL_BUFFER);
    if (!text.empty())
        std::memcpy(m_Data + position, text.data(), text.size());
}

void MemBuffer::PutChars(std::int64_t position, const char* data, size_t count)
{
    if (position < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    if (position > GetLength() || count > static_cast<std::uint64_t>(GetLength() - position))
        PDL_THROW(ERR_SMALL_BUFFER);
    // A null pointer is accepted with a count of 0, but only after the position has passed the
    // range check.
    if (count == 0)
        return;
    if (!data)
        PDL_THROW(ERR_WRONG_PARAM);
    // The source must not overlap the target range, as memcpy does not allow it.
    std::memcpy(m_Data + position, data, count);
}

bool MemBuffer::IsReadOnly() const
{
    // Writable does not mean resizable: Resize still throws.
    return false;
}

bool MemBuffer::Resize(std::int64_t, char)
{
    PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

// ----------------------------------------------------------- ConstMemBuffer

ConstMemBuffer::ConstMemBuffer(const char* data, size_t count) : m_Data(data), m_Size(count)
{
    if (!IsBufferValid(data, count))
        PDL_THROW(ERR_WRONG_PARAM);
}

char ConstMemBuffer::GetChar(std::int64_t position) const
{
    if (position < 0 || position >= GetLength())
        PDL_THROW(ERR_WRONG_PARAM);
    return m_Data[position];
}

void ConstMemBuffer::GetChars(std::int64_t position, size_t count, std::string& out) const
{
    out.clear();
    if (!StreamTools::IsReadRangeValid(position, count, GetLength()))
        PDL_THROW(ERR_WRONG_PARAM);
    out.assign(m_Data + position, count);
}

void ConstMemBuffer::GetChars(std::int64_t position, size_t count, char* out) const
{
    if (!out || !StreamTools::IsReadRangeValid(position, count, GetLength()))
        PDL_THROW(ERR_WRONG_PARAM);
    std::memcpy(out, m_Data + position, count);
}

std::int64_t ConstMemBuffer::GetLength() const
{
    return static_cast<std::int64_t>(m_Size);
}

std::int64_t ConstMemBuffer::FindString(const std::string& text, std::int64_t first, std::int64_t last,
                                        Direction direction) const
{
    if (!StreamTools::IsSearchValid(text, direction))
        PDL_THROW(ERR_WRONG_PARAM);
    return StreamTools::Search(text.size(), first, last, direction, GetLength(),
                               [&](std::int64_t p) { return MatchesAt(m_Data, text, p); });
}

void ConstMemBuffer::PutChar(std::int64_t, char)
{
    PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

void ConstMemBuffer::PutChars(std::int64_t position, const std::string& text)
{
    // Ends in the overload that throws, so even an empty text is refused.
    PutChars(position, text.data(), text.size());
}

void ConstMemBuffer::PutChars(std::int64_t, const char*, size_t)
{
    PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

bool ConstMemBuffer::IsReadOnly() const
{
    return true;
}

bool ConstMemBuffer::Resize(std::int64_t, char)
{
    // Throws and never returns false, so testing the result is not enough to handle a refusal.
    PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
