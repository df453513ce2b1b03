#pragma once
// Streams over a caller's fixed-size byte buffer. The stream owns nothing: the
// caller keeps the buffer alive, and in place, for the stream's whole life.
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

// Writable bytes; writes beyond the buffer fail, the size never changes.
class MemBuffer : public Stream {
public:
    MemBuffer(char* data, size_t count);

    char GetChar(std::int64_t position) const override;
    void GetChars(std::int64_t position, size_t count, std::string& out) const override;
    void GetChars(std::int64_t position, size_t count, char* out) const override;
    std::int64_t GetLength() const override;
    std::int64_t FindString(const std::string& text, std::int64_t first, std::int64_t last,
                            Direction direction) const override;

    void PutChar(std::int64_t position, char c) override;
    void PutChars(std::int64_t position, const std::string& text) override;
    void PutChars(std::int64_t position, const char* data, size_t count) override;
    bool IsReadOnly() const override;
    bool Resize(std::int64_t size, char fill) override;

private:
    char* m_Data;
    size_t m_Size;
};

// Read-only bytes; every write and resize is refused.
class ConstMemBuffer : public Stream {
public:
    ConstMemBuffer(const char* data, size_t count);

    char GetChar(std::int64_t position) const override;
    void GetChars(std::int64_t position, size_t count, std::string& out) const override;
    void GetChars(std::int64_t position, size_t count, char* out) const override;
    std::int64_t GetLength() const override;
    std::int64_t FindString(const std::string& text, std::int64_t first, std::int64_t last,
                            Direction direction) const override;

    void PutChar(std::int64_t position, char c) override;
    void PutChars(std::int64_t position, const std::string& text) override;
    void PutChars(std::int64_t position, const char* data, size_t count) override;
    bool IsReadOnly() const override;
    bool Resize(std::int64_t size, char fill) override;

private:
    const char* m_Data;
    size_t m_Size;
};

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
