#pragma once
// Read window and positioned file access shared by the file streams. Single
// bytes are served from one aligned 4 KiB block of the file; block reads and
// writes go straight to the file. The block is small because objects are read
// all over a file (a copy follows references): each jump refills it. The
// functions answer with a status and leave errno set, so each stream reports
// failures in its own way.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Talvorennick {
namespace PDL {
namespace IO {

class FileWindow {
public:
    static const std::int64_t kBlockSize = 0x1000;

    bool Holds(std::int64_t position) const { return m_Start <= position && position < m_End; }
    std::int64_t End() const { return m_End; }
    // The bytes held from `position` on; `position` must be held.
    const char* From(std::int64_t position) const { return m_Block + (position - m_Start); }
    char At(std::int64_t position) const { return m_Block[position - m_Start]; }
    void Clear() { m_Start = m_End = -1; }
    // Keeps the window equal to the file after one byte was written.
    void Patch(std::int64_t position, char c)
    {
        if (Holds(position))
            m_Block[position - m_Start] = c;
    }
    // Empties the window when [position, position + count - 1] touches it.
    void ClearIfTouched(std::int64_t position, size_t count);
    // Loads the aligned block holding `position`. False (errno set) when the
    // seek fails or the byte at `position` cannot be read; the window then
    // holds at most the bytes that were read.
    bool Refill(std::FILE* file, std::int64_t position);

private:
    char m_Block[kBlockSize];
    std::int64_t m_Start = -1;
    std::int64_t m_End = -1;
};

// What a file and a temporary file share: fill bytes of a growing Resize are
// written in blocks of kFillBlock; block reads up to kWindowCopyLimit bytes
// are served from the read window when it holds them (an object's short
// strings and names would each cost a system call).
const size_t kFillBlock = 0x10000;
const size_t kWindowCopyLimit = 256;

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
