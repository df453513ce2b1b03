#pragma once
// Stream over a new file in the temporary-file area. The file is created
// exclusively (never through an existing path or link) and readable by the
// user only; it is removed when the stream is destroyed. Failures of the
// system calls are reported as "PDL::ERR_FILE_IO".
#include <cstdio>

#include "pdl/io/FileWindow.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace IO {

class TempFile : public Stream {
public:
    // `name` and `extension` are short tags placed in the generated file name
    // (for example "swp" and "cos").
    TempFile(const std::wstring& name, const std::wstring& extension);
    ~TempFile() override;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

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

private:
    std::FILE* m_File = nullptr;
    std::int64_t m_Length = 0;
    mutable FileWindow m_Window{FileWindow::kTempFileSize};
    std::wstring m_Path;
};

} // namespace IO
} // namespace PDL
} // namespace Talvorennick
