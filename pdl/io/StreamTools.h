#pragma once
// Range checks and the search loop shared by the stream classes. The checks
// only answer; each stream raises its own entry so that the entry names the
// failing operation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Clamps the start positions [first, last] of a search for `size` bytes in
// a stream of `length` bytes to [first, end]; false when none is left.
inline bool ClampStarts(size_t size, std::int64_t& first, std::int64_t last, std::int64_t length, std::int64_t& end)
{
    if (length < 0 || static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(length))
        return false;
    const std::int64_t highest = length - static_cast<std::int64_t>(size);
    if (first < 0)
        first = 0;
    if (first > highest)
        return false;
    if (last < 0 || last > highest)
        end = highest;
    else
        end = last > first ? last : first;
    return true;
}

// Tries the start positions of the clamped range [first, last] in the given
// direction; `matchesAt(p)` compares `size` stream bytes at p with the text.
// The arguments must have passed IsSearchValid.
template <class MatchesAt>
std::int64_t Search(size_t size, std::int64_t first, std::int64_t last, InputStream::Direction direction,
                    std::int64_t length, MatchesAt matchesAt)
{
    std::int64_t end = 0;
    if (!ClampStarts(size, first, last, length, end))
        return -1;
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
// its GetChar.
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

// The last place of `text` in `bytes` (not shorter than it), or npos: the
// first byte found by memrchr, then compared (std::string::rfind compares
// at every place).
inline size_t LastMatch(const std::string& bytes, const std::string& text)
{
    const char* const base = bytes.data();
    for (size_t starts = bytes.size() - text.size() + 1; starts > 0;) {
        const void* const hit = memrchr(base, text[0], starts);
        if (!hit)
            break;
        starts = static_cast<size_t>(static_cast<const char*>(hit) - base);
        if (std::memcmp(base + starts, text.data(), text.size()) == 0)
            return starts;
    }
    return std::string::npos;
}

// The same answer as SearchByChars, from bytes copied a block of start
// positions at a time through the stream's GetCharsAtHand (with the bytes
// of a match that begins at the block's last start), as the file streams
// search: a backward search for a trailer keyword crosses the whole file.
inline std::int64_t SearchByBlocks(const InputStream& stream, const std::string& text, std::int64_t first,
                                   std::int64_t last, InputStream::Direction direction, std::int64_t length)
{
    std::int64_t end = 0;
    if (!ClampStarts(text.size(), first, last, length, end))
        return -1;
    const std::int64_t kStarts = 0x4000;
    std::string bytes;
    // The starts [from, from + starts - 1]; the bytes read end at most at
    // end + size - 1, the stream's last byte.
    const auto find = [&](std::int64_t from, std::int64_t starts) {
        bytes.resize(static_cast<size_t>(starts) + text.size() - 1);
        for (size_t at = 0; at < bytes.size();)
            at += stream.GetCharsAtHand(from + static_cast<std::int64_t>(at), bytes.size() - at, &bytes[at]);
        const size_t found = direction == InputStream::Forward ? bytes.find(text) : LastMatch(bytes, text);
        return found == std::string::npos ? -1 : from + static_cast<std::int64_t>(found);
    };
    if (direction == InputStream::Forward) {
        for (std::int64_t from = first; from <= end; from += kStarts) {
            const std::int64_t found = find(from, std::min(kStarts, end - from + 1));
            if (found >= 0)
                return found;
        }
    } else {
        for (std::int64_t to = end; to >= first; to -= kStarts) {
            const std::int64_t starts = std::min(kStarts, to - first + 1);
            const std::int64_t found = find(to - starts + 1, starts);
            if (found >= 0)
                return found;
        }
    }
    return -1;
}

} // namespace StreamTools
} // namespace IO
} // namespace PDL
} // namespace Talvorennick
