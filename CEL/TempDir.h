#pragma once
// A directory in which unique temporary file paths are made. Every name carries
// the process id, so processes may share the directory; releasing the handle
// removes the files of the own process made under its names.
#include <string>

namespace Talvorennick {
namespace CEL {

class TempDirHandle {
protected:
    virtual ~TempDirHandle() = default;

public:
    // With an empty `baseDir`: the per-user directory
    // <system temp>/Talvorennick (<login>)/<name>/<major>.<minor>/, private to
    // the user (0700) and created when missing. With `baseDir`: that existing
    // directory, and file names begin with `name` and "_".
    // The caller owns the result and releases it with CommitSuicide().
    static TempDirHandle* Create(std::wstring baseDir, const std::wstring& name, int majorVersion,
                                 int minorVersion);

    virtual void CommitSuicide() = 0;
    // The directory, ending in "/".
    virtual std::wstring GetDirPath() const = 0;
    // A path in the directory that does not exist at the time of the call and
    // that this handle has not returned before. The file is not created: create
    // it with FileCreateExclusive() (Files.h), which refuses a path that has
    // been taken in the meantime.
    virtual std::wstring GetFilePath(const std::wstring& name, const std::wstring& ext) const = 0;

protected:
    TempDirHandle() = default;

    TempDirHandle(const TempDirHandle&) = delete;
    TempDirHandle& operator=(const TempDirHandle&) = delete;
};

} // namespace CEL
} // namespace Talvorennick
