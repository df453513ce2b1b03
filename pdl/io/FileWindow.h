#pragma once
// Read window and positioned file access shared by the file streams. Single
// bytes and block reads of up to a quarter of the window are served from
// blocks of the file, aligned to the window's size where the range allows;
// longer reads and all writes go straight to the file. Two blocks are kept,
// the one used last refilled: a reader that goes back and forth between two
// places (a page and the resources it names, a dictionary and the object
// holding its length) reads each block once, not at every turn. A
// document's objects are mostly read in the order they lie in the file, so a
// named file reads through a large window; a temporary file, read at
// scattered places, through a small one. The functions answer with a status
// and leave errno set, so each stream reports failures in its own way.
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

    // `size` is a power of two; the blocks are taken at their first refill.
    explicit FileWindow(std::int64_t size) : m_Size(size) {}

    // Whether a block holds the byte; that block is the current one then,
    // which End, From and At read.
    bool Holds(std::int64_t position)
    {
        if (m_Blocks[m_Current].Holds(position))
            return true;
        if (!m_Blocks[1 - m_Current].Holds(position))
            return false;
        m_Current = 1 - m_Current;
        return true;
    }
    std::int64_t End() const { return m_Blocks[m_Current].end; }
    // The bytes held from `position` on; the current block must hold it.
    const char* From(std::int64_t position) const
    {
        const Block& block = m_Blocks[m_Current];
        return block.data.get() + (position - block.start);
    }
    char At(std::int64_t position) const { return *From(position); }
    void Clear()
    {
        for (Block& block : m_Blocks)
            block.Clear();
    }
    // Keeps the blocks equal to the file after one byte was written.
    void Patch(std::int64_t position, char c)
    {
        for (Block& block : m_Blocks)
            if (block.Holds(position))
                block.data[static_cast<size_t>(position - block.start)] = c;
    }
    // Empties each block that [position, position + count - 1] touches.
    void ClearIfTouched(std::int64_t position, size_t count);
    // Loads the aligned block holding `position`, or the block from
    // `position` on when the `count` bytes there would cross its end, in
    // place of the block not used last; it becomes the current one. False
    // (errno set) when the bytes cannot be read or the block cannot be
    // taken; the block then holds at most the bytes that were read.
    bool Refill(std::FILE* file, std::int64_t position, size_t count = 1);
    // Copies the `count` bytes (at least one) at `position` when a block
    // holds them, refilling one first for a range of at most a quarter of
    // the window's size. False when they are to be read from the file
    // instead.
    bool Copy(std::FILE* file, std::int64_t position, size_t count, char* out);
    // Where a block holds the `count` bytes (at least one) at `position`,
    // refilled as Copy refills it; null when they are to be read from the
    // file instead.
    const char* Reach(std::FILE* file, std::int64_t position, size_t count);

private:
    struct Block {
        std::unique_ptr<char[]> data;
        std::int64_t start = -1;
        std::int64_t end = -1;
        bool Holds(std::int64_t position) const { return start <= position && position < end; }
        void Clear() { start = end = -1; }
    };

    // Whether a block holds the range; that block is the current one then.
    bool HoldsRange(std::int64_t position, size_t count)
    {
        return Holds(position) && count <= static_cast<std::uint64_t>(End() - position);
    }

    Block m_Blocks[2];
    int m_Current = 0;
    std::int64_t m_Size;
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
