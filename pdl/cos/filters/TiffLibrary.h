#pragma once
// libtiff, opened at run time on the first CCITT fax or LZW bridge call or
// TIFF image read rather than linked: it pulls in WebP, zstd, LZMA, Lerc,
// JBIG and libdeflate, whose loading cost every process that uses this
// library, though most documents never reach them. The header gives the
// types, constants and function types only.
#include <tiffio.h>

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Tiff {

// The library's functions the bridges call, each named once.
#define QVT_TIFF_FUNCTIONS(X)                                                                                      \
    X(ClientOpen) X(ClientOpenExt) X(Close) X(Flush) X(GetField) X(GetFieldDefaulted) X(IsTiled)                   \
    X(OpenOptionsAlloc) X(OpenOptionsFree) X(OpenOptionsSetErrorHandlerExtR) X(OpenOptionsSetWarningHandlerExtR)   \
    X(OpenOptionsSetMaxSingleMemAlloc) X(RGBAImageOK) X(ReadEncodedStrip) X(ReadRGBAImageOriented)                 \
    X(ReadScanline) X(ScanlineSize) X(SetErrorHandler) X(SetErrorHandlerExt) X(SetField) X(SetMode)                \
    X(SetWarningHandler) X(SetWarningHandlerExt) X(StripSize) X(WriteEncodedStrip)

struct Api {
#define QVT_TIFF_MEMBER(name) decltype(&::TIFF##name) name = nullptr;
    QVT_TIFF_FUNCTIONS(QVT_TIFF_MEMBER)
#undef QVT_TIFF_MEMBER
};

// The file name the library is opened by (its soname).
extern const char* const kLibraryFileName;

// The process's libtiff, opened (or found loaded, when the program links it)
// and its functions resolved on the first call, once for the process and
// safely from any thread; a failure is kept and given again by every later
// call: the file missing or lacking a function, "PDL::ERR_MISSING_RESOURCE"
// with the file name (and the function). The first call also clears the
// library's process-wide warning and error handlers: the bridges report
// through their own errors and libtiff must not print.
const Api& Library();

} // namespace Tiff
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
