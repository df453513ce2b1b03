/*
 * Builds FreeImage bitmaps from raw top-down samples, encodes them in memory or to a new file, and
 * rescales 8-bit rasters. The SaveImage forms with interleaved alpha split it off and call the
 * forms with a separate alpha plane; these go through ImageToFI, which checks the parameters and
 * makes the bitmap, and SaveToBytes, which fits it to the format and encodes it. A file is written
 * only after encoding has succeeded. Bitmaps are held by the Bitmap class, so a throw at any step
 * unloads them.
 */
#include "pdl/dal/3rd/FreeImage.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "CEL/Error.h"
#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/dal/3rd/FreeImageLibrary.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace _3rd {
namespace FreeImage {

namespace {

// The library's format of each BitmapFormat, by name.
const FREE_IMAGE_FORMAT kFormats[] = {FIF_BMP,    FIF_ICO,    FIF_JPEG, FIF_JNG,  FIF_PBM,  FIF_PBMRAW,
                                      FIF_PGM,    FIF_PGMRAW, FIF_PNG,  FIF_PPM,  FIF_PPMRAW, FIF_TARGA,
                                      FIF_TIFF,   FIF_WBMP,   FIF_XPM,  FIF_GIF,  FIF_HDR,  FIF_EXR,
                                      FIF_J2K,    FIF_JP2,    FIF_PFM,  FIF_WEBP, FIF_JXR};

bool IsGray(DAL::ColorSpace cs) { return cs == DAL::ColorSpace::Gray18 || cs == DAL::ColorSpace::Gray22; }
// CMYK is neither in this set nor in the gray one, so ImageToFI refuses it.
bool IsRGB(DAL::ColorSpace cs)
{
    return cs == DAL::ColorSpace::SRGB || cs == DAL::ColorSpace::AdobeRGB || cs == DAL::ColorSpace::AppleRGB;
}

// Copies 16-bit big-endian samples into the library's native words, rows
// reversed; `values` samples per pixel.
void CopyWideRows(std::uint32_t width, std::uint32_t stride, std::uint32_t height, std::uint32_t values,
                  const std::uint8_t* samples, const Api& fi, FIBITMAP* image)
{
    // Source row 0 is the top one and goes to the highest scan line, because the library counts
    // lines from the bottom. `stride` is in bytes and may include padding; 2 * width * values
    // bytes are read from each row.
    for (std::uint32_t r = 0; r < height; ++r) {
        const std::uint8_t* in = samples + static_cast<std::uint64_t>(r) * stride;
        WORD* out = reinterpret_cast<WORD*>(fi.GetScanLine(image, static_cast<int>(height - 1 - r)));
        for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(width) * values; ++i)
            out[i] = static_cast<WORD>((in[2 * i] << 8) | in[2 * i + 1]);
    }
}

// Gives a bitmap of up to 8 bits an even ramp from black to white, so that its indexes mean gray
// levels. Later conversions to 8 bits go through this palette, so it has to be set before them.
void SetGrayPalette(const Api& fi, FIBITMAP* image, std::uint32_t bits)
{
    RGBQUAD* palette = fi.GetPalette(image);
    const std::uint32_t levels = 1u << bits;
    for (std::uint32_t i = 0; palette && i < levels; ++i) {
        // The highest index always reaches 255: with 4 bits, index 5 gives 5 * 255 / 15 = 85 and
        // index 15 gives 255; with 1 bit the levels are 0 and 255.
        const BYTE level = static_cast<BYTE>(i * 255 / (levels - 1));
        palette[i] = RGBQUAD{level, level, level, 0};
    }
}

// A bitmap the format can hold: 16-bit types reduced to 8 bits per channel
// for formats without a 16-bit form.
void FitFormat(const Api& fi, Bitmap& image, FREE_IMAGE_FORMAT format)
{
    const FREE_IMAGE_TYPE type = fi.GetImageType(image.Get());
    // Bitmaps of up to 8 bits per channel pass unchanged, even at a depth the format lacks;
    // CanSave finds that out afterwards.
    if (type == FIT_BITMAP || fi.FIFSupportsExportType(format, type))
        return;
    // Each wide type keeps its channels: gray goes to 8 bits, RGBA to 32, and the remaining one,
    // RGB, to 24. Replace unloads the wide bitmap only if the conversion gave a new one.
    const bool ok = type == FIT_UINT16 ? image.Replace(fi.ConvertTo8Bits(image.Get()))
                    : type == FIT_RGBA16 ? image.Replace(fi.ConvertTo32Bits(image.Get()))
                                         : image.Replace(fi.ConvertTo24Bits(image.Get()));
    if (!ok)
        PDL_THROW(PDL::ERR_UNKNOWN);
}

// Whether the format can be written from the bitmap's type and depth.
bool CanSave(const Api& fi, FIBITMAP* image, FREE_IMAGE_FORMAT format)
{
    const FREE_IMAGE_TYPE type = fi.GetImageType(image);
    if (type != FIT_BITMAP)
        return fi.FIFSupportsExportType(format, type);
    return fi.FIFSupportsWriting(format) && fi.FIFSupportsExportBPP(format, static_cast<int>(fi.GetBPP(image)));
}

// May replace the caller's bitmap by a reduced one, so `image` can have another type and depth
// afterwards.
std::vector<std::uint8_t> SaveToBytes(const Api& fi, Bitmap& image, FREE_IMAGE_FORMAT format)
{
    FitFormat(fi, image, format);
    const MemoryStream memory(fi, fi.OpenMemory(nullptr, 0));
    if (!memory.Get())
        throw std::bad_alloc();
    // The depth is asked about before encoding; both an unsupported depth and a failed encoding
    // end in the same error.
    if (!CanSave(fi, image.Get(), format) || !fi.SaveToMemory(format, image.Get(), memory.Get(), 0))
        PDL_THROW(PDL::ERR_UNKNOWN);
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!fi.AcquireMemory(memory.Get(), &data, &size))
        PDL_THROW(PDL::ERR_UNKNOWN);
    // The buffer belongs to the stream, which is closed on return, so the bytes are copied out
    // while it is still open.
    return std::vector<std::uint8_t>(data, data + size);
}

// Splits interleaved alpha off an RGB raster of `bits` (8 or 16) bits.
void SplitAlpha(std::uint32_t width, std::uint32_t height, std::uint8_t bits, const std::uint8_t* samples,
                std::vector<std::uint8_t>& colour, std::vector<std::uint8_t>& alpha)
{
    // The samples must be packed without row padding, since pixels are addressed by one running
    // number; the callers check the stride for that. With 16 bits a pixel is 8 bytes: 6 go to
    // `colour` and 2 to `alpha`, the byte order kept.
    const std::uint32_t bytes = bits / 8;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    colour.resize(pixels * 3 * bytes);
    alpha.resize(pixels * bytes);
    for (std::uint64_t p = 0; p < pixels; ++p) {
        std::memcpy(&colour[p * 3 * bytes], samples + p * 4 * bytes, 3 * bytes);
        std::memcpy(&alpha[p * bytes], samples + p * 4 * bytes + 3 * bytes, bytes);
    }
}

// A new bitmap of the library; none: out of memory.
Bitmap Allocate(const Api& fi, FREE_IMAGE_TYPE type, std::uint32_t width, std::uint32_t height, std::uint32_t bpp)
{
    Bitmap bitmap(fi, fi.AllocateT(type, static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp), 0,
                                   0, 0));
    // Callers can use the result without a null test.
    if (!bitmap.Get())
        throw std::bad_alloc();
    return bitmap;
}

// Nothing may exist at a path written to: the path and the system's
// reason, as the exclusive creation would give them.
void RefuseExisting(const std::wstring& path)
{
    if (!CEL::FileDirExists(path))
        return;
    const CEL::CErrorInfo system(EEXIST);
    PDL_THROW(PDL::ERR_FILE_SAVE, path, system.data[0], system.code);
}

// The file-name extensions of the formats the library writes, in its order
// of formats: "bmp, ico, jpg, ...".
std::wstring WrittenExtensions(const Api& fi)
{
    // The library gives each format's extensions as one comma-separated text, such as
    // "jpg,jif,jpeg,jpe"; several formats may share one, which is listed once.
    std::string listed;
    for (int format = 0; format < fi.GetFIFCount(); ++format) {
        const FREE_IMAGE_FORMAT f = static_cast<FREE_IMAGE_FORMAT>(format);
        const char* extensions = fi.FIFSupportsWriting(f) ? fi.GetFIFExtensionList(f) : nullptr;
        if (!extensions)
            continue;
        for (const char* at = extensions; *at;) {
            const char* end = std::strchr(at, ',');
            const std::string one(at, end ? static_cast<std::size_t>(end - at) : std::strlen(at));
            // Both sides are wrapped in separators so that whole names are compared: "tif" is not
            // taken as present because "tiff" is.
            if (!one.empty() && (", " + listed + ", ").find(", " + one + ", ") == std::string::npos)
                listed += (listed.empty() ? "" : ", ") + one;
            // Past the last name this lands on the terminating zero, which ends the loop.
            at = end ? end + 1 : at + one.size();
        }
    }
    return CEL::Error::Type2WStr(listed).GetData();
}

} // namespace

// Takes rows top first, 16-bit samples big-endian, and the alpha as a plane of its own that may
// differ from the image in size and depth. A null `alphaSamples` means no alpha. Parameters are
// mostly checked before anything is allocated. The caller owns the bitmap returned.
Bitmap ImageToFI(std::uint32_t width, std::uint32_t stride, std::uint32_t height, DAL::ColorSpace colorSpace,
                 std::uint8_t bits, const std::uint8_t* samples, std::uint32_t alphaWidth, std::uint32_t alphaStride,
                 std::uint32_t alphaHeight, bool smooth, std::uint8_t alphaBits, const std::uint8_t* alphaSamples)
{
    if (width == 0 || stride == 0 || height == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, width, stride, height);
    if (!samples)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const bool withAlpha = alphaSamples != nullptr;
    if (withAlpha) {
        if (bits != 8 && bits != 16)
            PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
        if (alphaWidth == 0 || alphaStride == 0 || alphaHeight == 0)
            PDL_THROW(PDL::ERR_WRONG_PARAM, alphaWidth, alphaStride, alphaHeight);
        // A 16-bit alpha plane is copied sample by sample next to the colours and never rescaled,
        // so it must match the image in size.
        const bool wideAlpha = bits == 16 && alphaBits == 16 && alphaWidth == width && alphaHeight == height;
        if (alphaBits != 1 && alphaBits != 2 && alphaBits != 4 && alphaBits != 8 && !wideAlpha)
            PDL_THROW(PDL::ERR_WRONG_PARAM, alphaBits);
    } else {
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16)
            PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
        // Alpha sizes without alpha samples are refused rather than ignored, as they point to a
        // mistake in the call.
        if (alphaWidth != 0 || alphaStride != 0 || alphaHeight != 0)
            PDL_THROW(PDL::ERR_WRONG_PARAM, alphaWidth, alphaStride, alphaHeight);
    }
    const bool rgb = IsRGB(colorSpace);
    if (rgb && bits != 8 && bits != 16)
        PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
    if (!rgb && !IsGray(colorSpace))
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(colorSpace));
    const std::uint32_t components = rgb ? 3 : 1;
    // From here on each row is known to hold `width` pixels, which the copies rely on. For 10 RGB
    // pixels of 8 bits the stride must be at least 30.
    if (stride < static_cast<std::uint64_t>(DAL::Samples::CalcMinStride(width, components, bits)))
        PDL_THROW(PDL::ERR_WRONG_PARAM, stride, width);

    const bool wideAlpha = withAlpha && alphaBits == 16;
    // Colours of 16 bits do not mix with a shallower alpha plane: 16-bit output with alpha is
    // RGBA16 or nothing.
    if (bits == 16 && withAlpha && (!rgb || !wideAlpha))
        PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
    const Api& fi = Library();
    if (bits == 16) {
        // 16-bit samples keep their depth (gray, RGB, or RGBA with a 16-bit plane).
        const FREE_IMAGE_TYPE type = !rgb ? FIT_UINT16 : wideAlpha ? FIT_RGBA16 : FIT_RGB16;
        Bitmap image = Allocate(fi, type, width, height, !rgb ? 16 : wideAlpha ? 64 : 48);
        if (!wideAlpha) {
            CopyWideRows(width, stride, height, components, samples, fi, image.Get());
            return image;
        }
        // The factor is 64 bits wide so that doubling a large width cannot wrap and let a short
        // stride pass.
        if (alphaStride < 2ull * width)
            PDL_THROW(PDL::ERR_WRONG_PARAM, alphaStride, alphaWidth);
        for (std::uint32_t r = 0; r < height; ++r) {
            const std::uint8_t* in = samples + static_cast<std::uint64_t>(r) * stride;
            const std::uint8_t* a = alphaSamples + static_cast<std::uint64_t>(r) * alphaStride;
            // The 16-bit types store red, green, blue in that order, so unlike the 8-bit path no
            // channels are swapped here.
            FIRGBA16* out = reinterpret_cast<FIRGBA16*>(fi.GetScanLine(image.Get(), static_cast<int>(height - 1 - r)));
            for (std::uint32_t p = 0; p < width; ++p, in += 6, a += 2)
                out[p] = FIRGBA16{static_cast<WORD>((in[0] << 8) | in[1]), static_cast<WORD>((in[2] << 8) | in[3]),
                                  static_cast<WORD>((in[4] << 8) | in[5]), static_cast<WORD>((a[0] << 8) | a[1])};
        }
        return image;
    }

    const std::uint32_t bpp = rgb ? (withAlpha ? 32 : 24) : bits;
    Bitmap image = Allocate(fi, FIT_BITMAP, width, height, bpp);
    // RGB is declared as 24 bits on the source side even when the bitmap has 32: the copy then
    // fills three bytes of each pixel and leaves the fourth for the alpha set at the end.
    CopyFlipChannelsRows(width, stride, height, static_cast<std::uint8_t>(rgb ? 24 : bits), samples,
                         fi.GetPitch(image.Get()), static_cast<std::uint8_t>(bpp), fi.GetBits(image.Get()));
    if (!rgb)
        SetGrayPalette(fi, image.Get(), bits);
    if (!withAlpha)
        return image;

    if (alphaStride < static_cast<std::uint64_t>(DAL::Samples::CalcMinStride(alphaWidth, 1, alphaBits)))
        PDL_THROW(PDL::ERR_WRONG_PARAM, alphaStride, alphaWidth);
    // The plane becomes a gray bitmap of its own first, so that the library can convert and
    // rescale it before it is put into the image.
    Bitmap plane = Allocate(fi, FIT_BITMAP, alphaWidth, alphaHeight, alphaBits == 2 ? 8 : alphaBits);
    if (alphaBits == 2) {
        // The library has no 2-bit bitmaps: levels spread to 8 bits.
        const std::vector<double> none;
        std::vector<std::uint8_t> wide(static_cast<std::uint64_t>(alphaWidth) * alphaHeight);
        DAL::Samples::SamplesIntToInt(alphaWidth, alphaHeight, 0, alphaWidth, 0, alphaHeight, 1, none, 2,
                                      static_cast<std::int32_t>(alphaStride), alphaSamples,
                                      static_cast<std::uint64_t>(alphaStride) * alphaHeight, 8,
                                      static_cast<std::int32_t>(alphaWidth), wide.data(), wide.size());
        // `wide` has one byte per sample and no padding, so its stride is the width itself.
        CopyFlipChannelsRows(alphaWidth, alphaWidth, alphaHeight, 8, wide.data(), fi.GetPitch(plane.Get()), 8,
                             fi.GetBits(plane.Get()));
        SetGrayPalette(fi, plane.Get(), 8);
    } else {
        CopyFlipChannelsRows(alphaWidth, alphaStride, alphaHeight, alphaBits, alphaSamples, fi.GetPitch(plane.Get()),
                             alphaBits, fi.GetBits(plane.Get()));
        // Makes the conversion to 8 bits below spread the levels: a set 1-bit sample becomes alpha
        // 255 and not 1.
        SetGrayPalette(fi, plane.Get(), alphaBits);
    }
    if (alphaWidth != width || alphaHeight != height) {
        // A 1-bit or 4-bit plane is brought to 8 bits before rescaling, so that the filter works
        // on gray levels. Planes of 2 bits were already widened above.
        if (alphaBits != 8 && alphaBits != 2 && !plane.Replace(fi.ConvertTo8Bits(plane.Get())))
            PDL_THROW(PDL::ERR_UNKNOWN);
        if (!plane.Replace(fi.Rescale(plane.Get(), static_cast<int>(width), static_cast<int>(height),
                                      smooth ? FILTER_BICUBIC : FILTER_BOX)))
            PDL_THROW(PDL::ERR_UNKNOWN);
    }
    // Catches the 1-bit and 4-bit planes of the image's own size, which skipped the rescaling.
    if (fi.GetBPP(plane.Get()) != 8 && !plane.Replace(fi.ConvertTo8Bits(plane.Get())))
        PDL_THROW(PDL::ERR_UNKNOWN);
    // Needs an 8-bit plane of exactly the image's size, which the steps above have arranged. It
    // writes the fourth byte of each pixel, and the plane itself is unloaded on return.
    if (!fi.SetChannel(image.Get(), plane.Get(), FICC_ALPHA))
        PDL_THROW(PDL::ERR_UNKNOWN);
    return image;
}

PDL::MemoryObject SaveImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height,
                            DAL::ColorSpace colorSpace, std::uint8_t bits, const std::uint8_t* samples,
                            std::uint32_t alphaWidth, std::uint32_t alphaStride, std::uint32_t alphaHeight,
                            bool smooth, std::uint8_t alphaBits, const std::uint8_t* alphaSamples,
                            DAL::BitmapFormat format)
{
    Bitmap image = ImageToFI(width, stride, height, colorSpace, bits, samples, alphaWidth, alphaStride, alphaHeight,
                             smooth, alphaBits, alphaSamples);
    // The number is the index into kFormats, whose 23 entries run from 0 to 22. It is tested after
    // the bitmap is built, so bad samples are reported before a bad format.
    const int value = static_cast<int>(format);
    if (value < 0 || value > 22)
        PDL_THROW(PDL::ERR_WRONG_PARAM, value);
    const std::vector<std::uint8_t> bytes = SaveToBytes(Library(), image, kFormats[value]);
    PDL::MemoryObject result;
    result.Realloc(bytes.size(), 0);
    // An empty vector may give a null pointer, which memcpy must not get even for 0 bytes.
    if (!bytes.empty())
        std::memcpy(result.GetBytes(), bytes.data(), bytes.size());
    return result;
}

void SaveImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height, DAL::ColorSpace colorSpace,
               std::uint8_t bits, const std::uint8_t* samples, std::uint32_t alphaWidth, std::uint32_t alphaStride,
               std::uint32_t alphaHeight, bool smooth, std::uint8_t alphaBits, const std::uint8_t* alphaSamples,
               const std::wstring& path)
{
    if (path.empty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // Done before the image is built, so that no encoding work is spent on a path that will be
    // refused.
    RefuseExisting(path);
    Bitmap image = ImageToFI(width, stride, height, colorSpace, bits, samples, alphaWidth, alphaStride, alphaHeight,
                             smooth, alphaBits, alphaSamples);
    const Api& fi = Library();
    // The format by the text after the last dot (or the whole path), as the
    // library names its formats and extensions.
    const FREE_IMAGE_FORMAT format = fi.GetFIFFromFilename(CEL::ToU8Sys(path).c_str());
    if (format == FIF_UNKNOWN || !fi.FIFSupportsWriting(format))
        PDL_THROW_SAID(L"the extension of {1} names no image format the library writes; it writes {2}",
                       PDL::ERR_UNKNOWN, path, WrittenExtensions(fi));
    // Everything that can fail in the library happens before the file is created, so a failed
    // encoding leaves no file behind.
    const std::vector<std::uint8_t> bytes = SaveToBytes(fi, image, format);
    // Written to a file created exclusively: a file that appeared meanwhile
    // is not overwritten either.
    try {
        CEL::FileWriteContent(path, bytes.data(), bytes.size());
    } catch (const CEL::Errors& errors) {
        // The path and the system's reason, when the system refused.
        if (errors.size() == 1 && errors.back().GetCode().compare(0, 5, "STD::") == 0)
            PDL_THROW(PDL::ERR_FILE_SAVE, path, errors.back().GetData(0), errors.back().GetCode());
        PDL_THROW(PDL::ERR_FILE_SAVE);
    }
}

// With `alpha` set, the samples are four per pixel, alpha last and without row padding. Without it
// they go on unchanged, the zeros and the null standing for no alpha plane.
void SaveImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height, DAL::ColorSpace colorSpace,
               bool alpha, std::uint8_t bits, const std::uint8_t* samples, const std::wstring& path)
{
    if (!alpha)
        return SaveImage(width, stride, height, colorSpace, bits, samples, 0, 0, 0, false, 0, nullptr, path);
    if (path.empty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // The form called at the end tests the path again; testing here as well refuses it before the
    // samples are split.
    RefuseExisting(path);
    if (!IsRGB(colorSpace) || (bits != 8 && bits != 16))
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(colorSpace), bits);
    // Equality also bounds the sizes: as width * 4 * bytes fits the 32-bit stride, the smaller 3 *
    // bytes * width below cannot overflow. With 100 pixels of 16 bits the stride must be 800, and
    // the planes get 600 and 200.
    if (stride != static_cast<std::uint64_t>(width) * 4 * (bits / 8))
        PDL_THROW(PDL::ERR_INCONSISTENCY, stride, width);
    if (!samples || height == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    std::vector<std::uint8_t> colour, plane;
    SplitAlpha(width, height, bits, samples, colour, plane);
    const std::uint32_t bytes = bits / 8;
    SaveImage(width, 3 * bytes * width, height, colorSpace, bits, colour.data(), width, bytes * width, height,
              false, bits, plane.data(), path);
}

PDL::MemoryObject SaveImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height,
                            DAL::ColorSpace colorSpace, bool alpha, std::uint8_t bits, const std::uint8_t* samples,
                            DAL::BitmapFormat format)
{
    if (!alpha)
        return SaveImage(width, stride, height, colorSpace, bits, samples, 0, 0, 0, false, 0, nullptr, format);
    if (!IsRGB(colorSpace) || (bits != 8 && bits != 16))
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(colorSpace), bits);
    if (stride != static_cast<std::uint64_t>(width) * 4 * (bits / 8))
        PDL_THROW(PDL::ERR_INCONSISTENCY, stride, width);
    // The width is tested too, since a width of 0 with a stride of 0 passes the equality above.
    if (!samples || height == 0 || width == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    std::vector<std::uint8_t> colour, plane;
    SplitAlpha(width, height, bits, samples, colour, plane);
    const std::uint32_t bytes = bits / 8;
    // Both planes are packed and have the image's size and depth, so no rescaling takes place and
    // `smooth` has no effect.
    return SaveImage(width, 3 * bytes * width, height, colorSpace, bits, colour.data(), width, bytes * width, height,
                     false, bits, plane.data(), format);
}

namespace {

bool HoldsGray8(const Api& fi, FREE_IMAGE_FORMAT format)
{
    // Also true for a format that is unknown or not written. The answer is then no promise that
    // saving works: SaveImage reports those cases itself.
    return format == FIF_UNKNOWN || !fi.FIFSupportsWriting(format) || fi.FIFSupportsExportBPP(format, 8);
}

} // namespace

bool HoldsGray8(DAL::BitmapFormat format)
{
    const int value = static_cast<int>(format);
    // A number outside the table gives true and not an error; SaveImage refuses it with
    // ERR_WRONG_PARAM.
    if (value < 0 || value > 22)
        return true;
    return HoldsGray8(Library(), kFormats[value]);
}

bool HoldsGray8(const std::wstring& path)
{
    const Api& fi = Library();
    // Goes by the name alone, as saving to a path does, so the file need not exist.
    return HoldsGray8(fi, fi.GetFIFFromFilename(CEL::ToU8Sys(path).c_str()));
}

// Scales packed 8-bit samples of 1, 3 or 4 components by way of a library bitmap and returns rows
// of `newStride` bytes, top row first. The meaning of the components does not matter, because the
// channel order changed on the way in is restored on the way out.
PDL::MemoryObject Rescale(std::uint32_t width, std::uint32_t stride, std::uint32_t height, std::uint8_t bits,
                          std::uint8_t components, const std::uint8_t* samples, std::uint32_t newWidth,
                          std::uint32_t newStride, std::uint32_t newHeight, bool smooth)
{
    if (width == 0 || stride == 0 || height == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, width, stride, height);
    if (bits != 8)
        PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
    if (components != 1 && components != 3 && components != 4)
        PDL_THROW(PDL::ERR_WRONG_PARAM, components);
    if (!samples)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (newWidth == 0 || newHeight == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, newWidth, newHeight);
    if (stride < static_cast<std::uint64_t>(DAL::Samples::CalcMinStride(width, components, 8)))
        PDL_THROW(PDL::ERR_WRONG_PARAM, stride, width, components, 8);
    // The new stride is the caller's choice and may include padding, but it has to hold a full
    // row: 10 pixels of 3 components need at least 30 bytes.
    if (newStride < static_cast<std::uint64_t>(DAL::Samples::CalcMinStride(newWidth, components, 8)))
        PDL_THROW(PDL::ERR_WRONG_PARAM, newStride, newWidth, components, 8);
    const std::uint8_t pixelBits = static_cast<std::uint8_t>(8 * components);
    const Api& fi = Library();
    Bitmap image = Allocate(fi, FIT_BITMAP, width, height, pixelBits);
    // Turns the rows bottom-up and swaps the channels into the library's order; the copy at the
    // end undoes both.
    CopyFlipChannelsRows(width, stride, height, pixelBits, samples, fi.GetPitch(image.Get()), pixelBits,
                         fi.GetBits(image.Get()));
    // With the ramp the library takes the bitmap as gray, not as a colour palette, and can keep it
    // at 8 bits when rescaling.
    if (components == 1)
        SetGrayPalette(fi, image.Get(), 8);
    // The copy out reads the rescaled rows at the same depth.
    if (!image.Replace(fi.Rescale(image.Get(), static_cast<int>(newWidth), static_cast<int>(newHeight),
                                  smooth ? FILTER_BICUBIC : FILTER_BOX)) ||
        fi.GetBPP(image.Get()) != pixelBits)
        PDL_THROW(PDL::ERR_UNKNOWN);
    PDL::MemoryObject result;
    // The product is taken in 64 bits, since two 32-bit factors may exceed 32.
    result.Realloc(static_cast<std::size_t>(static_cast<std::uint64_t>(newStride) * newHeight), 0);
    // The source stride is asked from the new bitmap: Replace has unloaded the old one, and its
    // pitch belonged to the old width.
    CopyFlipChannelsRows(newWidth, fi.GetPitch(image.Get()), newHeight, pixelBits, fi.GetBits(image.Get()), newStride,
                         pixelBits, result.GetBytes());
    return result;
}

} // namespace FreeImage
} // namespace _3rd
} // namespace PDL
} // namespace Talvorennick
