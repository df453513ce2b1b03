#pragma once
// The process-wide temporary-file area of the PDF layers, and the library's
// name-and-version text. The area is started by the low-level start-up and
// every temporary file stream takes its path from it.
#include <string>

namespace Talvorennick {
namespace PDL {

// Starts the area in `tempDir` (which must exist), or with an empty text in
// the user's own directory below the system's temporary directory.
// Fails with "PDL::ERR_INCONSISTENCY" when the area is already started.
void InitFileSystem(const std::wstring& tempDir);
// Stops the area and removes this process's files left in it; does nothing
// when it is not started.
void UnInitFileSystem();

// The area's directory, ending in "/"; "PDL::ERR_NOT_INITIALIZED" while stopped.
std::wstring GetTempDirPath();
// A new file path in the area that this process has not been given before;
// "PDL::ERR_NOT_INITIALIZED" while stopped.
std::wstring GetTempFilePath(const std::wstring& name, const std::wstring& extension);

// "Talvorennick PDF Library " and the release's version (the project's
// version of the build, such as 3.0.19); never throws.
std::string GetLibraryNameVersionString();
void GetLibraryVersionNums(unsigned& major, unsigned& minor, unsigned& build);

} // namespace PDL
} // namespace Talvorennick
