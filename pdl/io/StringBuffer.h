#pragma once
// Streams over a caller's byte string. The stream owns nothing: the caller
// keeps the string alive for the stream's whole life. The length is always
// the string's current size.
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

// Reads, overwrites and grows the string; a write past the end fills the gap
// with zero bytes.
class StringBuffer : public Stream {
public:
    explicit StringBuffer(std::string& data);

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
    std::string& m_Data;
};

// Read-only string; every write and resize is refused.
class ConstStringBuffer : public Stream {
public:
    explicit ConstStringBuffer(const std::string& data);

    // The string read, for readers that take its bytes directly.
    const std::string& GetData() const { return m_Data; }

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
    const std::string& m_Data;
};

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
