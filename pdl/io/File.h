#pragma once
// Stream over a named file on disk. Failures of the system calls are reported
// with the system error number. The object embeds its read window and is
// made on the heap, shared through Stream::Ptr.
//
// Writes that append at the end of the stream are collected in an append
// buffer and handed to the file in large blocks, so that writing a document
// piece by piece costs few seeks and system calls; the bytes collected, and
// the last byte written, are read from memory. The buffer goes to the file
// before any other write, a block read that reaches it, a resize, Flush and
// the destructor. A failure to write it is reported by the call that hands
// it over, with the bytes kept for the next attempt.
#include <cstdio>
#include <string>

#include "pdl/io/FileWindow.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

class File : public Stream {
public:
    // With `create` the file is created or emptied and opened for reading and
    // writing; otherwise it must exist and is opened read-only or for update.
    // `create` together with `readOnly` is refused.
    File(const std::wstring& path, bool create, bool readOnly);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const std::wstring& GetFilePath() const { return m_Path; }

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

    // Hands buffered writes to the system and waits until they are on the
    // disk, so that a failed write is reported here rather than lost when
    // the file is closed. Nothing happens for a read-only file.
    void Flush();

    // Bytes waiting in the append buffer.
    size_t GetPendingSize() const { return m_Pending.size(); }

private:
    // Appended bytes collected at most before they go to the file.
    static const size_t kAppendLimit = 0x40000;

    // Hands the append buffer to the file.
    void WritePending() const;
    // Writes straight to the file, after the append buffer.
    void WriteThrough(std::int64_t position, const char* data, size_t count);

    std::wstring m_Path;
    std::FILE* m_File = nullptr;
    std::int64_t m_Length = 0;
    // The file's bytes end at m_Length - m_Pending.size(); the rest wait here.
    mutable std::string m_Pending;
    // The byte at m_Length - 1 when m_LastKnown: kept from the last write
    // that ended the stream, so that a writer that checks how the stream
    // ends reads nothing back from the file.
    char m_LastByte = 0;
    bool m_LastKnown = false;
    bool m_ReadOnly = false;
    mutable FileWindow m_Window;
};

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
