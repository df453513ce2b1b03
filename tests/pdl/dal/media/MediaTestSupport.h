#pragma once
// Shared helpers of the file-attachment and multimedia annotation tests:
// source files in the scratch folder and the typed dictionary of an
// annotation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

using COS::Testing::ErrorsOf;

inline std::wstring W(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// A file no one may open for writing while the guard lives: mode 0444 and,
// for root (whom mode bits do not stop), the immutable attribute where the
// system allows it.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path) : m_Path(path)
    {
        ::chmod(path.c_str(), 0444);
        if (::geteuid() == 0)
            RunCommand("chattr +i '" + path + "' 2>/dev/null", &m_Immutable);
    }
    ~ReadOnlyFile()
    {
        if (m_Immutable)
            RunCommand("chattr -i '" + m_Path + "' 2>/dev/null");
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // False when the file could not be made read-only here.
    bool Holds() const
    {
        const int fd = ::open(m_Path.c_str(), O_RDWR);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
    }

private:
    std::string m_Path;
    bool m_Immutable = false;
};

class MediaTest : public DalTest {
protected:
    // A file of the scratch folder holding `bytes`; its path.
    std::string Source(const std::string& name, const std::string& bytes)
    {
        const std::string path = FilePath(name);
        WriteFile(path, bytes);
        return path;
    }

    static ADP::Dictionary_Annotation& Dict(const Annotation& annotation)
    {
        Annotation::AnnotHandle handle = annotation.GetAnnotADP();
        return *handle.operator->();
    }
};

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
