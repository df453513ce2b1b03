#pragma once
// The image-file library FreeImage, opened at run time on the first image
// function rather than linked: it pulls in some twenty libraries (OpenEXR,
// libraw, JPEG XR, WebP, OpenMP …) that only image import and export need,
// and loading them cost every process that uses this library. The header
// gives the types, constants and function types only.
#include <FreeImage.h>

#include <mutex>
#include <string>

namespace Talvorennick {
namespace PDL {
namespace _3rd {
namespace FreeImage {

// The library's functions the bridge calls, each named once.
#define QVT_FREEIMAGE_FUNCTIONS(X)                                                                                 \
    X(Initialise) X(DeInitialise) X(Load) X(LoadFromMemory) X(GetFileType) X(GetFileTypeFromMemory)              \
    X(GetFIFFromFilename) X(FIFSupportsReading) X(FIFSupportsWriting) X(FIFSupportsExportType)                  \
    X(FIFSupportsExportBPP) X(OpenMemory) X(CloseMemory) X(AcquireMemory) X(SaveToMemory) X(Unload)             \
    X(AllocateT) X(GetImageType) X(GetWidth) X(GetHeight) X(GetPitch) X(GetBPP) X(GetMemorySize)                \
    X(GetColorType) X(IsTransparent) X(GetTransparencyCount) X(GetTransparencyTable) X(GetBits) X(GetPalette)  \
    X(GetColorsUsed) X(GetScanLine) X(ConvertTo8Bits) X(ConvertTo24Bits) X(ConvertTo32Bits) X(Rescale)          \
    X(SetChannel) X(FIFSupportsNoPixels) X(SeekMemory) X(GetFIFCount) X(GetFIFExtensionList)

struct Api {
#define QVT_FREEIMAGE_MEMBER(name) decltype(&::FreeImage_##name) name = nullptr;
    QVT_FREEIMAGE_FUNCTIONS(QVT_FREEIMAGE_MEMBER)
#undef QVT_FREEIMAGE_MEMBER
};

// The file name the library is opened by.
extern const char* const kLibraryFileName;

// Opens a library file and starts it. The file is opened and its functions
// resolved once, on the first Get; a failure is kept and given again by
// every later Get. The library is started (FreeImage_Initialise, built-in
// formats only) by the first Get after construction or after Stop.
class Loader {
public:
    explicit Loader(std::string fileName) : m_FileName(std::move(fileName)) {}
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // The functions. The file missing or lacking a function:
    // "PDL::ERR_MISSING_RESOURCE" with the file name (and the function).
    const Api& Get();
    // Stops the library if Get started it; the file stays open.
    void Stop();

private:
    void Open();

    const std::string m_FileName;
    std::mutex m_Lock;
    bool m_Opened = false;
    bool m_Started = false;
    // Set when opening failed: what the failure names.
    std::string m_Missing;
    Api m_Api;
};

// The process's FreeImage, opened by kLibraryFileName.
const Api& Library();
// Stops it if a function started it since the last stop.
void StopLibrary();

// Owns a bitmap of the library (null for none) and unloads it.
class Bitmap {
public:
    Bitmap(const Api& api, FIBITMAP* dib) : m_Api(&api), m_Dib(dib) {}
    ~Bitmap() { Reset(nullptr); }
    Bitmap(Bitmap&& other) noexcept : m_Api(other.m_Api), m_Dib(other.m_Dib) { other.m_Dib = nullptr; }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Bitmap& operator=(Bitmap&&) = delete;

    FIBITMAP* Get() const { return m_Dib; }
    // Takes `dib` in place of the bitmap held when it is not null (the
    // result of a conversion); false, keeping the held one, when it is.
    bool Replace(FIBITMAP* dib)
    {
        if (!dib)
            return false;
        Reset(dib);
        return true;
    }

private:
    void Reset(FIBITMAP* dib)
    {
        if (m_Dib)
            m_Api->Unload(m_Dib);
        m_Dib = dib;
    }

    const Api* m_Api;
    FIBITMAP* m_Dib;
};

// Owns a memory stream of the library and closes it.
class MemoryStream {
public:
    MemoryStream(const Api& api, FIMEMORY* stream) : m_Api(api), m_Stream(stream) {}
    ~MemoryStream()
    {
        if (m_Stream)
            m_Api.CloseMemory(m_Stream);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    FIMEMORY* Get() const { return m_Stream; }

private:
    const Api& m_Api;
    FIMEMORY* m_Stream;
};

} // namespace FreeImage
} // namespace _3rd
} // namespace PDL
} // namespace Talvorennick
