#pragma once
// Read window and positioned file access shared by the file streams. Single
// bytes and block reads of up to a quarter of the window are served from one
// block of the file, aligned to its size where the range allows; longer
// reads and all writes go straight to the file. A document's objects are
// mostly read in the order they lie in the file, so a named file reads
// through a large window; a temporary file, read at scattered places, through
// a small one. The functions answer with a status and leave errno set, so
// each stream reports failures in its own way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace Talvorennick {
namespace PDL {
namespace IO {

class FileWindow {
public:
    // The window of a named file and of a temporary file, in bytes.
    static const std::int64_t kFileSize = 0x10000;
    static const std::int64_t kTempFileSize = 0x1000;

    // `size` is a power of two; the block is taken at the first refill.
    explicit FileWindow(std::int64_t size) : m_Size(size) {}

    bool Holds(std::int64_t position) const { return m_Start <= position && position < m_End; }
    std::int64_t End() const { return m_End; }
    // The bytes held from `position` on; `position` must be held.
    const char* From(std::int64_t position) const { return m_Block.get() + (position - m_Start); }
    char At(std::int64_t position) const { return m_Block[static_cast<size_t>(position - m_Start)]; }
    void Clear() { m_Start = m_End = -1; }
    // Keeps the window equal to the file after one byte was written.
    void Patch(std::int64_t position, char c)
    {
        if (Holds(position))
            m_Block[position - m_Start] = c;
    }
    // Empties the window when [position, position + count - 1] touches it.
    void ClearIfTouched(std::int64_t position, size_t count);
    // Loads the aligned block holding `position`, or the block from
    // `position` on when the `count` bytes there would cross its end. False
    // (errno set) when the bytes cannot be read or the block cannot be
    // taken; the window then holds at most the bytes that were read.
    bool Refill(std::FILE* file, std::int64_t position, size_t count = 1);
    // Copies the `count` bytes (at least one) at `position` when the window
    // holds them, refilling it first for a range of at most a quarter of its
    // size. False when they are to be read from the file instead.
    bool Copy(std::FILE* file, std::int64_t position, size_t count, char* out);
    // Where the window holds the `count` bytes (at least one) at `position`,
    // refilled as Copy refills it; null when they are to be read from the
    // file instead.
    const char* Reach(std::FILE* file, std::int64_t position, size_t count);

private:
    bool HoldsRange(std::int64_t position, size_t count) const
    {
        return Holds(position) && count <= static_cast<std::uint64_t>(m_End - position);
    }

    std::unique_ptr<char[]> m_Block;
    std::int64_t m_Size;
    std::int64_t m_Start = -1;
    std::int64_t m_End = -1;
};

// Fill bytes of a growing Resize are written in blocks of kFillBlock.
const size_t kFillBlock = 0x10000;

namespace FileAccess {

// Each returns false with errno set (never 0) on failure.
bool Seek(std::FILE* file, std::int64_t position);
bool SeekEnd(std::FILE* file, std::int64_t& length);
bool Read(std::FILE* file, std::int64_t position, char* out, size_t count);
bool Write(std::FILE* file, std::int64_t position, const char* data, size_t count);
// Flushes pending writes, then sets the file's size.
bool Truncate(std::FILE* file, std::int64_t size);

} // namespace FileAccess

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
