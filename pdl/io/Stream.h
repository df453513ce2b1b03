#pragma once
// Random-access byte streams. Bytes are addressed by absolute signed 64-bit
// positions; there is no cursor. Every failure throws CEL::Errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace IO {

class InputStream {
public:
    typedef boost::shared_ptr<const InputStream> ConstPtr;

    enum Direction { Forward = 0, Backward = 1 };

    virtual ~InputStream() {}

    // The byte at the position; a position outside 0..length-1 is refused.
    virtual char GetChar(std::int64_t position) const = 0;
    // Exactly `count` bytes from the position; a count of 0 or a range that
    // leaves the stream is refused.
    virtual void GetChars(std::int64_t position, size_t count, std::string& out) const = 0;
    virtual void GetChars(std::int64_t position, size_t count, char* out) const = 0;
    virtual std::int64_t GetLength() const = 0;
    // At least one and at most `count` bytes from the position, as many as
    // the stream holds at hand without another read of its source; returns
    // how many were copied. A position outside 0..length-1 is refused. The
    // default, for streams in memory, copies `count` bytes or up to the end.
    virtual size_t GetCharsAtHand(std::int64_t position, size_t count, char* out) const
    {
        const std::int64_t left = GetLength() - position;
        if (position < 0 || left <= 0 || count <= 1) {
            out[0] = GetChar(position);
            return 1;
        }
        const size_t copied = static_cast<std::uint64_t>(left) < count ? static_cast<size_t>(left) : count;
        GetChars(position, copied, out);
        return copied;
    }
    // Position of a match of `text` starting in [first, last] (clamped to the
    // stream), searched in the given direction; -1 when there is none.
    virtual std::int64_t FindString(const std::string& text, std::int64_t first, std::int64_t last,
                                    Direction direction) const = 0;
};

class Stream : public InputStream {
public:
    typedef boost::shared_ptr<Stream> Ptr;

    virtual void PutChar(std::int64_t position, char c) = 0;
    virtual void PutChars(std::int64_t position, const std::string& text) = 0;
    virtual void PutChars(std::int64_t position, const char* data, size_t count) = 0;
    virtual bool IsReadOnly() const = 0;
    // Sets the length, new bytes taking `fill`; false when nothing changed.
    virtual bool Resize(std::int64_t size, char fill) = 0;
};

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
