#pragma once
// Files and directories. Paths are wide text with "/" as the only delimiter;
// a directory path ends in "/" and an extension carries its leading ".".
// Paths go to and come from the operating system as UTF-8.
#include <cstdint>
#include <cstdio>
#include <string>

namespace Talvorennick {
namespace CEL {

// The path as the system takes it: UTF-8, up to its first NUL.
std::string ToSysPath(const std::wstring& path);
// True when the path names anything (links followed; a dangling link is false).
bool FileDirExists(const std::wstring& path);
// True when the path (links followed) is a directory.
bool IsDir(const std::wstring& path);
// True when the path (links followed) is a regular file.
bool IsFile(const std::wstring& path);
// Creates the directory and its missing parents; an existing directory is fine.
void DirCreate(const std::wstring& path);
// Copies a file to a new file; fails when `to` exists.
void FileCopy(const std::wstring& from, const std::wstring& to);
// Renames; an existing target file is replaced.
void FileMove(const std::wstring& from, const std::wstring& to);
// Removes a file, a link (not its target) or an empty directory; a missing path is fine.
void FileRemove(const std::wstring& path);
// With `recursive`, removes the path and everything below it (links are not
// followed); otherwise as FileRemove. A missing path is fine.
void DirRemove(const std::wstring& path, bool recursive);
// Size in bytes of a regular file (links followed).
std::uint64_t GetFileSize(const std::wstring& path);

// fopen() of the path; returns null with errno set when the open fails.
FILE* FileOpen(const std::wstring& path, const std::wstring& mode);
// Creates a new file for reading and writing ("w+b"), with the permission
// bits `mode` less the umask (by default readable and writable by the current
// user only). Fails when anything, a symbolic link included, already exists
// at the path, so it never follows a planted link nor reuses someone else's
// file. Returns null with errno set on failure (EEXIST when the path is
// taken). Temporary files holding document data are created this way.
FILE* FileCreateExclusive(const std::wstring& path, unsigned mode = 0600);

// Reads the whole file into `out`.
void FileReadContent(const std::wstring& path, std::string& out);
// Reads the whole file into `buffer` (at least `capacity` bytes); returns its size.
std::uint64_t FileReadContent(const std::wstring& path, std::uint8_t* buffer, const std::uint64_t capacity);
// Writes a new file; an existing path is never overwritten.
void FileWriteContent(const std::wstring& path, const std::string& content);
void FileWriteContent(const std::wstring& path, const std::uint8_t* data, const std::uint64_t size);

// The process's current directory, ending in "/".
std::wstring GetCurrentDirPath();
// Absolute, link-free path of the file this library was loaded from.
std::wstring GetModuleFilePath();
// Directory of GetModuleFilePath(), ending in "/".
std::wstring GetModuleDirPath();
int GetProcessID();

// Path text; these never touch the file system.
bool IsDelimiter(wchar_t c);
std::wstring DirAddDelimiter(const std::wstring& path);
std::wstring DirRemoveDelimiter(const std::wstring& path);
std::wstring ToNativeDelimiters(const std::wstring& path);
std::wstring ExtAddDot(const std::wstring& ext);
std::wstring ExtRemoveDot(const std::wstring& ext);
std::wstring GetParentDirPath(std::wstring path);
std::wstring GetFileDirName(std::wstring path);
std::wstring GetFileDirStemName(const std::wstring& path);
std::wstring GetFileDirExt(const std::wstring& path);

} // namespace CEL
} // namespace Talvorennick
