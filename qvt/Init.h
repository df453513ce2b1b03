#pragma once
// Start-up settings that the C layer decides for the layers below it.
#include <string>
#include <vector>

#include "CEL/DataDirs.h"
#include "qvt/include/qvt.h"

namespace Talvorennick {
namespace QVT {

// What the resource folder is chosen from.
struct ResourceDirSources {
    // The folder that holds the library module, ending in "/".
    std::wstring moduleDir;
    // The value of the environment variable QVT_RESOURCE_DIR; null when it
    // is not set or the process runs set-user-ID or with capabilities.
    const char* environment = nullptr;
    // The folder the build was configured with; empty for none.
    std::wstring configured;
    // The installed libdir below the prefix ("lib/x86_64-linux-gnu") and
    // the resource folder below it ("share/qvt"); an absolute data folder
    // is taken as it stands.
    std::wstring libDir;
    std::wstring dataDir;
};

// The one resource folder, ending in "/": the environment variable when set
// and not empty, else the configured folder when there is one, else the
// installed data folder when the library lies in <prefix>/<libDir>/ and
// <prefix>/<dataDir>/ exists, else "res/" in the parent of the library's
// folder (the layout of the build tree and of a copy moved as a whole).
// The variable must hold an absolute path, so that no lookup depends on the
// current folder: a relative one fails with "CEL::wrongParam", one that
// names no folder with "PDL::ERR_MISSING_RESOURCE", data the variable's name
// and its value.
std::wstring ChooseResourceDir(const ResourceDirSources& sources);

// The places of the distribution's fonts and CMaps: `fontFiles` the full
// paths of the faces, grouped into one "Fonts" place per folder that takes
// only those names; `cmapFolders` folders of CMaps, each a "CMaps" place.
// Both are lists joined by ":"; empty parts are skipped.
std::vector<CEL::FolderElsewhere> DistributionFolders(const char* fontFiles, const char* cmapFolders);

// The resource folder of this process, as a list of one, and the places of
// the distribution's fonts and CMaps that the build recorded, searched after it.
CEL::ResourceDirs GetResourceDirPaths();

// QVTInitialize over the resource folders `dirs` in place of
// GetResourceDirPaths(); QVTUninitialize stops it.
QVTError Start(const CEL::ResourceDirs& dirs);

} // namespace QVT
} // namespace Talvorennick
