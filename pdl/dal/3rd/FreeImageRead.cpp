/*
 * Turns an image, given as a path or as bytes in memory, into a PDF image object of a document.
 * Both ways in hand recognised TIFF data to TiffToImage before they ask for the FreeImage library,
 * which names the format of the rest. LoadChecked has the declared size checked before the pixels
 * are decoded, and FIToImage then builds the object: samples first, then the colour space, then a
 * soft mask if there is alpha. The library keeps rows bottom-up and 8-bit colour as blue, green,
 * red, so the copies out reverse the rows and reorder those channels.
 */
#include "pdl/dal/3rd/FreeImage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/Streams.h"
#include "pdl/dal/3rd/FreeImageLibrary.h"
#include "pdl/dal/3rd/ImageReading.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace _3rd {
namespace FreeImage {

namespace {

unsigned long long BigNumber(std::uint64_t v) { return static_cast<unsigned long long>(v); }

// Samples from the bitmap's rows (bottom-up) into packed PDF rows (top row
// first).
struct ReadLayout {
    std::uint32_t width, height, scan;
    const std::uint8_t* pixels;
    // Row 0 is the top of the image and lies last in the bitmap: with height 3 and scan 8 it
    // starts at byte 16, and row 2 at byte 0. `r` must be below height, or the subtraction wraps.
    // The offset is taken in 64 bits because scan times height may not fit 32.
    const std::uint8_t* Row(std::uint32_t r) const
    {
        return pixels + static_cast<std::uint64_t>(height - 1 - r) * scan;
    }
};

// The size of a GIF's logical screen and of its first image, the larger of
// each: what the library allocates for it. False when the bytes end before
// the first image descriptor. Every step moves forward, so the walk ends.
bool GifSize(const std::uint8_t* bytes, std::size_t length, std::uint32_t& width, std::uint32_t& height)
{
    // GIF stores its 16-bit numbers low byte first. The lambda checks no bounds, so each use needs
    // a length test before it.
    const auto word = [bytes](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    // The signature and screen descriptor take 13 bytes, so from here on bytes 6 to 10 can be read
    // without another test.
    if (length < 13 || std::memcmp(bytes, "GIF", 3) != 0)
        return false;
    width = word(6);
    height = word(8);
    std::size_t at = 13;
    // A global colour table follows the header when the top bit is set. The low three bits give
    // its size: 7 means 2 << 7 = 256 entries of 3 bytes, so the first block then starts at 13 +
    // 768 = 781.
    if (bytes[10] & 0x80)
        at += 3 * (std::size_t(2) << (bytes[10] & 7));
    while (at < length) {
        if (bytes[at] == 0x2C) {
            // An image descriptor is 10 bytes long with its separator; the width and height read
            // below end at its ninth byte.
            if (length - at < 10)
                return false;
            // A first image larger than the screen decides the size: a 10 x 10 screen with a 400 x
            // 300 image gives 400 x 300, so a small declared screen does not hide a big image from
            // the size check.
            width = std::max(width, word(at + 5));
            height = std::max(height, word(at + 7));
            return true;
        }
        if (bytes[at] != 0x21 || length - at < 2)
            return false;
        // An extension: its label, then data sub-blocks up to an empty one.
        at += 2;
        // Each sub-block is a count byte and that many data bytes. A count that points past the
        // end leaves `at` beyond length, which ends both loops and gives false.
        while (at < length && bytes[at] != 0)
            at += 1 + std::size_t(bytes[at]);
        ++at;
    }
    return false;
}

// The formats whose readers the library's own are trusted with crafted
// files: none of them asserts, their fuzzing found no abort, leak or runaway
// allocation, and each can be sized before decoding. Other readers assert
// (PSD, JPEG XR, Targa besides TIFF), leak (XPM), cannot be sized first, or
// give floating-point images that are not converted anyway.
bool IsTrusted(FREE_IMAGE_FORMAT format)
{
    static const FREE_IMAGE_FORMAT trusted[] = {FIF_BMP, FIF_GIF,    FIF_JPEG, FIF_JNG,    FIF_PNG, FIF_PBM,
                                                FIF_PBMRAW, FIF_PGM, FIF_PGMRAW, FIF_PPM, FIF_PPMRAW, FIF_WEBP};
    return std::find(std::begin(trusted), std::end(trusted), format) != std::end(trusted);
}

// Loads an image file held in memory in a known format, once its declared
// size passed CheckImageSize: TIFF through libtiff, GIF sized from its own
// header, the other trusted formats by a load of the header alone. Any other
// format is not read: "PDL::ERR_WRONG_FORMAT".
ADP::Stream_XObject_ImagePtr LoadChecked(const Api& fi, FREE_IMAGE_FORMAT format, const std::uint8_t* bytes,
                                         std::size_t length, ADP::Document& document, const DAL::Colors& colors)
{
    // Reached when the library's detection or the file's extension says TIFF although IsTiff did
    // not recognise the bytes; TiffToImage then decides about them.
    if (format == FIF_TIFF)
        return TiffToImage(bytes, length, document, colors);
    if (!IsTrusted(format))
        PDL_THROW(PDL::ERR_WRONG_FORMAT);
    // The stream reads the caller's bytes in place, so they must outlive it. The cast to 32 bits
    // loses nothing because both callers refuse a length of 2^32 or more.
    const MemoryStream memory(fi, fi.OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(length)));
    if (!memory.Get())
        throw std::bad_alloc();
    if (format == FIF_GIF) {
        std::uint32_t width = 0, height = 0;
        if (!GifSize(bytes, length, width, height))
            PDL_THROW(PDL::ERR_WRONG_FORMAT);
        // A GIF pixel is an index of at most 8 bits, so 8 is the depth to check with; the file
        // need not be decoded to learn it.
        CheckImageSize(width, height, 8, length);
    } else {
        // Without a header-only load the size would be known only after the pixels had been
        // allocated, so such a format is refused.
        if (!fi.FIFSupportsNoPixels(format))
            PDL_THROW(PDL::ERR_WRONG_FORMAT);
        const Bitmap header(fi, fi.LoadFromMemory(format, memory.Get(), FIF_LOAD_NOPIXELS));
        if (!header.Get())
            PDL_THROW(PDL::ERR_WRONG_FORMAT);
        CheckImageSize(fi.GetWidth(header.Get()), fi.GetHeight(header.Get()), fi.GetBPP(header.Get()), length);
        // The header load moved the stream's position. Without going back to the start the full
        // load below would begin in the middle of the file.
        fi.SeekMemory(memory.Get(), 0, SEEK_SET);
    }
    const Bitmap image(fi, fi.LoadFromMemory(format, memory.Get(), 0));
    if (!image.Get())
        PDL_THROW(PDL::ERR_WRONG_FORMAT);
    return FIToImage(image.Get(), document, colors);
}

// 16-bit samples of the library (native order) to big-endian PDF samples;
// the fourth of every four values goes to `alpha`, when given, as its high
// byte: an 8-bit soft mask is what every viewer draws alike.
void CopyWide(const ReadLayout& from, std::uint32_t values, std::uint32_t kept, std::string& data, std::string* alpha)
{
    // Output rows are packed, with no padding: 2 pixels of 3 kept values take 12 bytes. `data`
    // must already hold height times this, and `alpha`, when given, one byte per pixel.
    const std::uint64_t row = static_cast<std::uint64_t>(from.width) * kept * 2;
    for (std::uint32_t r = 0; r < from.height; ++r) {
        const std::uint8_t* in = from.Row(r);
        char* out = &data[r * row];
        char* a = alpha ? &(*alpha)[static_cast<std::uint64_t>(r) * from.width] : nullptr;
        for (std::uint32_t p = 0; p < from.width; ++p) {
            for (std::uint32_t k = 0; k < values; ++k) {
                std::uint16_t v;
                // Copied bytewise, so the source needs no 16-bit alignment.
                std::memcpy(&v, in + (static_cast<std::uint64_t>(p) * values + k) * 2, 2);
                // Reached only when `values` is greater than `kept`, which FIToImage asks for with
                // RGBA16 alone (4 and 3) and then passes a mask too; in the other cases `a` is
                // null and is not touched. An alpha of 0x80FF becomes 0x80.
                if (k >= kept) {
                    a[p] = static_cast<char>(v >> 8);
                    continue;
                }
                char* to = out + (static_cast<std::uint64_t>(p) * kept + k) * 2;
                // Shifting the value writes the high byte first whatever the machine's byte order:
                // 0x1234 becomes 0x12, 0x34.
                to[0] = static_cast<char>(v >> 8);
                to[1] = static_cast<char>(v);
            }
        }
    }
}

// The alpha of each pixel of a palette or gray bitmap from its transparency
// table; indexes past the table are opaque.
std::string TableAlpha(const ReadLayout& from, std::uint32_t bits, const std::uint8_t* table, std::uint32_t count)
{
    // Filled as opaque first, so the loop only has to write the pixels whose index the table
    // covers.
    std::string alpha(static_cast<std::size_t>(from.width) * from.height, '\xFF');
    for (std::uint32_t r = 0; r < from.height; ++r) {
        const std::uint8_t* in = from.Row(r);
        for (std::uint32_t p = 0; p < from.width; ++p) {
            const std::uint64_t bit = static_cast<std::uint64_t>(p) * bits;
            // Pixels are packed from the high bits down. With 4 bits, pixel 3 starts at bit 12:
            // byte 1, shifted by 8 - 4 - 4 = 0, masked with 15, which is the low half of that
            // byte. `bits` has to be 1, 4 or 8, so that no pixel crosses a byte.
            const std::uint32_t index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            if (index < count)
                alpha[static_cast<std::uint64_t>(r) * from.width + p] = static_cast<char>(table[index]);
        }
    }
    return alpha;
}

} // namespace

// The next call of Library() starts the library again, so images can still be read after this.
void UnInit() { StopLibrary(); }

ADP::Stream_XObject_ImagePtr CreateImageADP(const std::wstring& path, ADP::Document& document,
                                            const DAL::Colors& colors)
{
    // Tested first so that a missing file is reported as one that cannot be opened, with the
    // system's ENOENT text, and not as a wrong format.
    if (!CEL::FileDirExists(path)) {
        const CEL::CErrorInfo missing(ENOENT);
        PDL_THROW(PDL::ERR_FILE_OPEN, path, missing.data[0], missing.code);
    }
    // Read whole, as the memory form is: its size is what the image is
    // checked against.
    std::string bytes;
    try {
        // The size is looked at before reading, so that a huge file is not pulled into memory just
        // to be refused.
        if (!CEL::IsFile(path) || CEL::GetFileSize(path) >= (std::uint64_t(1) << 32))
            PDL_THROW(PDL::ERR_WRONG_FORMAT);
        CEL::FileReadContent(path, bytes);
    } catch (const CEL::Errors& errors) {
        // A file the system does not let us read is no image of the wrong form.
        if (errors.size() == 1 && errors.back().GetCode().compare(0, 5, "STD::") == 0)
            PDL_THROW(PDL::ERR_FILE_OPEN, path, errors.back().GetData(0), errors.back().GetCode());
        PDL_THROW(PDL::ERR_WRONG_FORMAT);
    }
    // Tested again on what was really read, since the file may have changed after its size was
    // taken. An empty file ends here as well.
    if (bytes.empty() || bytes.size() >= (std::uint64_t(1) << 32))
        PDL_THROW(PDL::ERR_WRONG_FORMAT);
    const std::uint8_t* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Comes before Library(), so this branch does not depend on FreeImage being installed.
    if (IsTiff(data, bytes.size()))
        return TiffToImage(data, bytes.size(), document, colors);
    const Api& fi = Library();
    // The format by the file's signature, else by its extension.
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    {
        // This stream serves detection only and is closed at the end of the block; LoadChecked
        // opens its own over the same bytes, starting at position 0.
        const MemoryStream memory(fi, fi.OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(bytes.size())));
        if (!memory.Get())
            throw std::bad_alloc();
        format = fi.GetFileTypeFromMemory(memory.Get(), 0);
    }
    if (format == FIF_UNKNOWN)
        format = fi.GetFIFFromFilename(CEL::ToU8Sys(path).c_str());
    if (format == FIF_UNKNOWN || !fi.FIFSupportsReading(format))
        PDL_THROW(PDL::ERR_WRONG_FORMAT);
    return LoadChecked(fi, format, data, bytes.size(), document, colors);
}

ADP::Stream_XObject_ImagePtr CreateImageADP(const std::uint8_t* bytes, std::size_t length, ADP::Document& document,
                                            const DAL::Colors& colors)
{
    // The library's memory reader counts in 32 bits.
    if (!bytes || length == 0 || length >= (std::uint64_t(1) << 32))
        PDL_THROW(PDL::ERR_WRONG_FORMAT);
    if (IsTiff(bytes, length))
        return TiffToImage(bytes, length, document, colors);
    const Api& fi = Library();
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    {
        const MemoryStream memory(fi, fi.OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(length)));
        if (!memory.Get())
            throw std::bad_alloc();
        format = fi.GetFileTypeFromMemory(memory.Get(), 0);
    }
    // There is no file name to fall back on here, so bytes without a known signature are refused,
    // while the path form would still try the extension.
    if (format == FIF_UNKNOWN || !fi.FIFSupportsReading(format))
        PDL_THROW(PDL::ERR_WRONG_FORMAT);
    return LoadChecked(fi, format, bytes, length, document, colors);
}

ADP::Stream_XObject_ImagePtr CreateImageADP(const std::wstring& path, boost::shared_ptr<DAL::Core> core)
{
    if (!core)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    return CreateImageADP(path, core->DocumentADP, core->Colors);
}

ADP::Stream_XObject_ImagePtr CreateImageADP(const std::uint8_t* bytes, std::size_t length,
                                            boost::shared_ptr<DAL::Core> core)
{
    if (!core)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    return CreateImageADP(bytes, length, core->DocumentADP, core->Colors);
}

// The bitmap stays the caller's: it is read and never unloaded here. The object is added to the
// document as the last step, so a bitmap refused on the way leaves no half-filled image object
// there.
ADP::Stream_XObject_ImagePtr FIToImage(FIBITMAP* image, ADP::Document& document, const DAL::Colors& colors)
{
    if (!image)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const Api& fi = Library();
    const FREE_IMAGE_TYPE type = fi.GetImageType(image);
    const bool wide = type == FIT_UINT16 || type == FIT_RGB16 || type == FIT_RGBA16;
    if (type != FIT_BITMAP && !wide)
        PDL_THROW(PDL::ERR_NOT_IMPLEMENTED, static_cast<int>(type));
    const std::uint32_t width = fi.GetWidth(image), height = fi.GetHeight(image), scan = fi.GetPitch(image);
    const std::uint32_t bpp = fi.GetBPP(image);
    const std::uint64_t memory = fi.GetMemorySize(image);
    // The bitmap's own figures are checked against its memory before rows are addressed by them:
    // first the bare pixels, below the full rows with their padding.
    if (memory < static_cast<std::uint64_t>(height) * (static_cast<std::uint64_t>(width) * bpp / 8))
        PDL_THROW(PDL::ERR_INCONSISTENCY, BigNumber(memory), width, bpp, height);
    // A zero size passes the test above, as it needs 0 bytes. Past this point width * height is at
    // least 1, so a mask that was filled is never empty.
    if (width == 0 || height == 0)
        PDL_THROW(PDL::ERR_INCONSISTENCY, width, height);
    if (memory < static_cast<std::uint64_t>(scan) * height)
        PDL_THROW(PDL::ERR_INCONSISTENCY, BigNumber(memory), scan, height);
    if (scan == 0)
        PDL_THROW(PDL::ERR_INCONSISTENCY);
    const FREE_IMAGE_COLOR_TYPE colorType = fi.GetColorType(image);
    const bool alpha = colorType == FIC_RGBALPHA;
    // Palette and gray bitmaps with a transparency table (palette PNGs and
    // GIFs with transparency) take their alpha from the table.
    const std::uint32_t tableCount = bpp <= 8 && fi.IsTransparent(image) ? fi.GetTransparencyCount(image) : 0;
    const std::uint8_t* table = tableCount ? fi.GetTransparencyTable(image) : nullptr;
    // Up to 8 bits, a transparent bitmap must have a table to take alpha from. Deeper ones must be
    // transparent exactly when their colour type carries alpha, otherwise alpha would be lost or
    // invented.
    if (bpp <= 8 ? (fi.IsTransparent(image) && !table) : fi.IsTransparent(image) != alpha)
        PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(colorType));
    // This also turns away 16-bit pixels that pack three colours into one word: they are
    // FIT_BITMAP, not one of the wide types.
    if (!wide && bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        PDL_THROW(PDL::ERR_NOT_IMPLEMENTED, bpp);

    std::uint8_t components = 1, bits = 8;
    if (wide) {
        components = type == FIT_UINT16 ? 1 : 3;
        bits = 16;
    } else if (bpp <= 8) {
        bits = static_cast<std::uint8_t>(bpp);
    } else {
        components = bpp == 32 && colorType == FIC_CMYK ? 4 : 3;
    }
    // The colour type and the depth come from separate calls, and the code below relies on both,
    // so they must agree: gray or palette has one component, CMYK four, RGB with or without alpha
    // three.
    const bool agrees = colorType == FIC_MINISWHITE || colorType == FIC_MINISBLACK || colorType == FIC_PALETTE
                            ? components == 1
                            : (colorType == FIC_CMYK ? components == 4 : components == 3);
    if (!agrees)
        PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(colorType), components);
    const ReadLayout from{width, height, scan, fi.GetBits(image)};
    if (!from.pixels)
        PDL_THROW(PDL::ERR_INCONSISTENCY);

    ADP::Stream_XObject_ImagePtr result = NewImage(width, height, bits);
    // The samples are stored as they are and the Decode array inverts them, so a 0 is drawn white.
    if (colorType == FIC_MINISWHITE)
        result->Decode = {1, 0};
    // PDF rows end at a byte, the library's at a multiple of four: 10 pixels of 4 bits take 5
    // bytes here and 8 in the bitmap.
    const std::uint64_t row = static_cast<std::uint64_t>(DAL::Samples::CalcMinStride(width, components, bits));
    std::string data(row * height, '\0');
    // Stays empty when there is no alpha; this is what decides about the soft mask at the end.
    std::string mask;
    if (wide) {
        if (type == FIT_RGBA16)
            mask.assign(static_cast<std::uint64_t>(width) * height, '\0');
        CopyWide(from, type == FIT_RGBA16 ? 4 : components, components, data, mask.empty() ? nullptr : &mask);
    } else if (alpha) {
        mask.assign(static_cast<std::uint64_t>(width) * height, '\0');
        for (std::uint32_t r = 0; r < height; ++r) {
            const std::uint8_t* in = from.Row(r);
            char* out = &data[r * row];
            char* a = &mask[static_cast<std::uint64_t>(r) * width];
            for (std::uint32_t p = 0; p < width; ++p, in += 4) {
                out[3 * p] = static_cast<char>(in[FI_RGBA_RED]);
                out[3 * p + 1] = static_cast<char>(in[FI_RGBA_GREEN]);
                out[3 * p + 2] = static_cast<char>(in[FI_RGBA_BLUE]);
                a[p] = static_cast<char>(in[FI_RGBA_ALPHA]);
            }
        }
    } else {
        // A 32-bit bitmap without alpha that is not CMYK goes out as 24 bits, its fourth byte
        // dropped. Up to 8 bits, the rows are copied without their padding.
        CopyFlipChannelsRows(width, scan, height, static_cast<std::uint8_t>(bpp), from.pixels,
                             static_cast<std::uint32_t>(row), static_cast<std::uint8_t>(components * bits),
                             reinterpret_cast<std::uint8_t*>(&data[0]));
        if (table)
            mask = TableAlpha(from, bpp, table, tableCount);
    }
    result->m_Data.Set(data);

    if (colorType == FIC_PALETTE) {
        const RGBQUAD* palette = fi.GetPalette(image);
        if (!palette)
            PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(colorType));
        const std::uint32_t entries = 1u << bits;
        const unsigned paletteBytes = fi.GetColorsUsed(image) * static_cast<unsigned>(sizeof(RGBQUAD));
        // The palette must have an entry for every index the depth allows, because the loop below
        // reads them all. For 4 bits that is 16 entries: 64 bytes here, 48 in the lookup string,
        // and 15 as the highest index.
        if (paletteBytes != 4 * entries)
            PDL_THROW(PDL::ERR_INCONSISTENCY, paletteBytes, bits, components);
        std::string lookup(3 * entries, '\0');
        for (std::uint32_t i = 0; i < entries; ++i) {
            lookup[3 * i] = static_cast<char>(palette[i].rgbRed);
            lookup[3 * i + 1] = static_cast<char>(palette[i].rgbGreen);
            lookup[3 * i + 2] = static_cast<char>(palette[i].rgbBlue);
        }
        result->ColorSpace = AddIndexedRGB(document, std::move(lookup), static_cast<std::uint8_t>(entries - 1));
    } else {
        const DAL::ColorSpace space = components == 1 ? DAL::ColorSpace::Gray18
                                      : components == 3 ? DAL::ColorSpace::SRGB
                                                        : DAL::ColorSpace::CMYK;
        result->ColorSpace = colors.CreateColorSpace(space);
    }
    if (!mask.empty())
        result->SMask = AddSoftMask(document, width, height, 8, std::move(mask));
    document.AddNewObject(result);
    return result;
}

// Works in both directions, since reversing rows and swapping the outer channels each undo
// themselves: reading takes bitmaps out with it, writing fills them. The two buffers must not
// overlap, and each must hold `rows` rows of its own stride.
void CopyFlipChannelsRows(std::uint32_t width, std::uint32_t sourceStride, std::uint32_t rows,
                          std::uint8_t sourceBits, const std::uint8_t* source, std::uint32_t destinationStride,
                          std::uint8_t destinationBits, std::uint8_t* destination)
{
    // 24-bit to 24-bit is left out of the plain copy on purpose: its channels still have to be
    // swapped.
    const bool same = sourceBits == destinationBits && sourceBits < 24;
    const bool colour = (sourceBits == 24 || sourceBits == 32) && (destinationBits == 24 || destinationBits == 32);
    if (!same && !colour)
        PDL_THROW(PDL::ERR_WRONG_PARAM, sourceBits, destinationBits);
    if (colour) {
        if (static_cast<std::uint64_t>(width) * (sourceBits / 8) > sourceStride)
            PDL_THROW(PDL::ERR_WRONG_PARAM, sourceStride);
        if (static_cast<std::uint64_t>(width) * (destinationBits / 8) > destinationStride)
            PDL_THROW(PDL::ERR_WRONG_PARAM, destinationStride);
    }
    const std::uint32_t in = sourceBits / 8, out = destinationBits / 8;
    for (std::uint32_t j = 0; j < rows; ++j) {
        const std::uint8_t* from = source + static_cast<std::uint64_t>(rows - 1 - j) * sourceStride;
        std::uint8_t* to = destination + static_cast<std::uint64_t>(j) * destinationStride;
        if (same) {
            // The shorter stride limits the copy, and `width` is not looked at, so the caller must
            // see to it that both strides hold a full row. Longer destination rows keep what was
            // in their tail.
            std::memcpy(to, from, sourceStride < destinationStride ? sourceStride : destinationStride);
            continue;
        }
        for (std::uint32_t p = 0; p < width; ++p, from += in, to += out) {
            // With four channels on both sides all four are reversed: 1 2 3 4 becomes 4 3 2 1. A
            // second pass restores the order.
            if (in == 4 && out == 4) {
                to[0] = from[3];
                to[1] = from[2];
                to[2] = from[1];
                to[3] = from[0];
            } else {
                // Going from 32 to 24 bits drops the fourth byte. Going from 24 to 32 leaves to[3]
                // unwritten, for the caller to fill, as ImageToFI does with its alpha plane.
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
    }
}

} // namespace FreeImage
} // namespace _3rd
} // namespace PDL
} // namespace Talvorennick
