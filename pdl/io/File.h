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
// it over, with the bytes kept for the next attempt; bytes that a shrinking
// Resize cuts off are dropped unwritten. The C library's own buffer is off,
// so a failed write leaves nothing behind that a later call would retry.
//
// A file is never half replaced: CreateReplacement makes a new file beside
// it, which is written completely and then put in its place by one rename
// (ReplaceOriginal); until then the original keeps every byte.
#include <cstdint>
#include <cstdio>
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/io/FileWindow.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

class File : public Stream {
public:
    // With `create` the file is created or emptied and opened for reading and
    // writing; otherwise it must exist and is opened read-only or for update.
    // `create` together with `readOnly` is refused. A file that cannot be
    // opened: "PDL::ERR_FILE_OPEN" ("PDL::ERR_FILE_SAVE" with `create`) with
    // the path, the system's reason and its code text ("STD::2:ENOENT").
    // Reads go through a window of `windowSize` bytes (a power of two): a
    // small one for a file of which only a few small pieces are read.
    File(const std::wstring& path, bool create, bool readOnly,
         std::int64_t windowSize = FileWindow::kFileSize);
    // A new file at `path`, created exclusively with the usual permissions:
    // when anything exists there (a file, a directory, a link) the system's
    // error (EEXIST) is thrown and that thing is left alone; another failure
    // is "PDL::ERR_FILE_SAVE" as for the constructor. An empty path:
    // "CEL::wrongParam".
    static boost::shared_ptr<File> CreateNew(const std::wstring& path);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const std::wstring& GetFilePath() const { return m_Path; }

    char GetChar(std::int64_t position) const override;
    void GetChars(std::int64_t position, size_t count, std::string& out) const override;
    void GetChars(std::int64_t position, size_t count, char* out) const override;
    // The bytes of the read window from the position on (loading the block
    // that holds it when the window does not).
    size_t GetCharsAtHand(std::int64_t position, size_t count, char* out) const override;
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
    // the file is closed: the file's data and what reading it back needs
    // (its length), not its times. A file this stream created also has its
    // name synced, once: the folder that holds it, after the first sync of
    // its bytes. Only what changed since the last Flush waits: a second one
    // without writes in between returns at once. Nothing happens for a
    // read-only file.
    void Flush();
    // How many syncs of files' bytes and of folders the process's files have
    // made: for tests and benchmarks that hold a save to what it syncs.
    struct Syncs {
        std::uint64_t files = 0;
        std::uint64_t folders = 0;
    };
    static Syncs SyncsMade();

    // Bytes waiting in the append buffer.
    size_t GetPendingSize() const { return m_Pending.size(); }

    // Removes the file from its folder when the path still names this very
    // file (not one put there since); the stream stays usable until it goes.
    // Used for a new file that could not be completed.
    void Remove();

    // A new, empty file in the folder of this one (of the file a link leads
    // to), with its permissions, meant to replace it through
    // ReplaceOriginal. It is removed when destroyed before that. The
    // system's error when the folder takes no new file; "PDL::ERR_FILE_IO"
    // when the path no longer names this file (moved or replaced since it
    // was opened).
    boost::shared_ptr<File> CreateReplacement() const;
    // Flushes this replacement to the disk and renames it over the file it
    // was made for, then makes the rename durable; from then on the stream
    // is that path. On failure the original is untouched and the
    // replacement still exists; a path that names another file by now fails
    // with "PDL::ERR_FILE_IO". Not a replacement: "PDL::ERR_WRONG_PARAM".
    void ReplaceOriginal();

private:
    File(const std::wstring& path, std::FILE* file);

    // Appended bytes collected at most before they go to the file.
    static const size_t kAppendLimit = 0x40000;
    // An append this long or longer goes to the file without the buffer.
    static const size_t kDirectWrite = 0x10000;

    // Hands the append buffer to the file.
    void WritePending() const;
    // Writes straight to the file, after the append buffer.
    void WriteThrough(std::int64_t position, const char* data, size_t count);
    // Syncs the bytes handed to the system since the last sync.
    void SyncBytes() const;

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
    // Bytes (or a length) handed to the system since the last sync.
    mutable bool m_Unsynced = false;
    // Created by this stream under its name, its folder not synced since.
    bool m_NameUnsynced = false;
    mutable FileWindow m_Window;
    // A replacement: the path it is to be renamed to and the identity of the
    // file found there; it is removed when destroyed while the path is set.
    std::wstring m_Replaces;
    std::uint64_t m_ReplacesDevice = 0;
    std::uint64_t m_ReplacesInode = 0;
};

// File::Flush where `stream` is a file on disk; nothing for other streams.
void FlushIfFile(Stream& stream);

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
