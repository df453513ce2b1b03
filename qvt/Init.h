#pragma once
// Start-up settings that the C layer decides for the layers below it.
#include <string>
#include <vector>

namespace Talvorennick {
namespace QVT {

// The one resource directory: "res/" in the parent of the folder that holds
// the library module.
std::vector<std::wstring> GetResourceDirPaths();

} // namespace QVT
} // namespace Talvorennick
