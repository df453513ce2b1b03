#pragma once
// Range checks and the search loop shared by the stream classes. The checks
// only answer; each stream raises its own entry so that the entry names the
// failing operation.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace IO {
namespace StreamTools {

// True when [position, position + count - 1] is a non-empty range inside a
// stream of `length` bytes.
inline bool IsReadRangeValid(std::int64_t position, size_t count, std::int64_t length)
{
    if (position < 0 || count == 0 || position >= length)
        return false;
    return static_cast<std::uint64_t>(count) <= static_cast<std::uint64_t>(length - position);
}

// True when position + count is representable as a stream position.
inline bool IsWriteEndRepresentable(std::int64_t position, size_t count)
{
    const std::uint64_t room = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - position);
    return static_cast<std::uint64_t>(count) <= room;
}

inline bool IsSearchValid(const std::string& text, InputStream::Direction direction)
{
    return !text.empty() && (direction == InputStream::Forward || direction == InputStream::Backward);
}

// Tries the start positions of the clamped range [first, last] in the given
// direction; `matchesAt(p)` compares `size` stream bytes at p with the text.
// The arguments must have passed IsSearchValid.
template <class MatchesAt>
std::int64_t Search(size_t size, std::int64_t first, std::int64_t last, InputStream::Direction direction,
                    std::int64_t length, MatchesAt matchesAt)
{
    if (length < 0 || static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(length))
        return -1;
    const std::int64_t highest = length - static_cast<std::int64_t>(size);
    if (first < 0)
        first = 0;
    if (first > highest)
        return -1;
    std::int64_t end;
    if (last < 0 || last > highest)
        end = highest;
    else
        end = last > first ? last : first;

    if (direction == InputStream::Forward) {
        for (std::int64_t p = first; p <= end; ++p)
            if (matchesAt(p))
                return p;
    } else {
        for (std::int64_t p = end; p >= first; --p)
            if (matchesAt(p))
                return p;
    }
    return -1;
}

// FindString of a stream of `length` bytes read one byte at a time through
// its GetChar, as the file streams search.
inline std::int64_t SearchByChars(const InputStream& stream, const std::string& text, std::int64_t first,
                                  std::int64_t last, InputStream::Direction direction, std::int64_t length)
{
    return Search(text.size(), first, last, direction, length, [&](std::int64_t p) {
        for (size_t i = 0; i < text.size(); ++i)
            if (stream.GetChar(p + static_cast<std::int64_t>(i)) != text[i])
                return false;
        return true;
    });
}

} // namespace StreamTools
} // namespace IO
} // namespace PDL
} // namespace Talvorennick
