// TIFF files read through libtiff rather than through the image-file
// library, whose TIFF reader asserts (ending the process) on crafted files.
// libtiff works on the caller's bytes through client procedures and a
// mapping of them, reports its errors to a handler of this reader (the
// first one becomes the error's data), and allocates no block larger than
// the image could need. The image's declared size is checked before any
// sample is decoded.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/cos/filters/TiffLibrary.h"
#include "pdl/adp/document/Document.h"
#include "pdl/dal/3rd/ImageReading.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace _3rd {
namespace FreeImage {

namespace {

// The bytes of the file and the reading position.
struct MemoryFile {
    // Borrowed from the caller of TiffToImage, never freed here; they must stay valid until the
    // TIFF handle is closed.
    const std::uint8_t* bytes;
    std::uint64_t size;
    // May lie beyond size, since SeekProc does not limit it to the end; ReadProc then returns 0.
    std::uint64_t position;
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count)
{
    MemoryFile& file = *static_cast<MemoryFile*>(handle);
    // The position test also keeps the subtraction below from wrapping when a seek went past the
    // end.
    if (count <= 0 || file.position >= file.size)
        return 0;
    const std::uint64_t left = file.size - file.position;
    // A read across the end is cut short: with size 100, position 90 and count 20, 10 bytes are
    // copied and returned.
    const std::uint64_t taken = static_cast<std::uint64_t>(count) < left ? static_cast<std::uint64_t>(count) : left;
    std::memcpy(buffer, file.bytes + file.position, static_cast<std::size_t>(taken));
    file.position += taken;
    return static_cast<tmsize_t>(taken);
}

// The file is opened with "r", so a write can only be an error, and -1 reports it as one.
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile& file = *static_cast<MemoryFile*>(handle);
    // Any whence other than SEEK_CUR and SEEK_END counts from the start of the file.
    const std::uint64_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.size : 0;
    // Offsets are unsigned: one that wraps the position round is an error.
    if (offset > UINT64_MAX - base)
        return static_cast<toff_t>(-1);
    file.position = base + offset;
    return file.position;
}

// Nothing to release, as the bytes belong to the caller and MemoryFile lives on the stack of
// TiffToImage.
int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }

// Lends libtiff the caller's bytes directly instead of a copy. The const is cast away only to fit
// the signature; the handle is opened for reading, and UnmapProc has nothing to undo.
int MapProc(thandle_t handle, void** base, toff_t* size)
{
    MemoryFile& file = *static_cast<MemoryFile*>(handle);
    *base = const_cast<std::uint8_t*>(file.bytes);
    *size = file.size;
    return 1;
}

void UnmapProc(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    std::string& first = *static_cast<std::string*>(user);
    // Later errors are often consequences of the first, so only that one is kept. The ": " makes
    // the string non-empty even when module and text are empty, which closes this branch for good.
    if (first.empty()) {
        char text[256];
        // Longer messages are cut to 255 characters and still terminated.
        std::vsnprintf(text, sizeof text, format, arguments);
        first = std::string(module ? module : "") + ": " + text;
    }
    // A nonzero result tells libtiff that the error is handled, so its global handler is not
    // called as well.
    return 1;
}

// Warnings are swallowed: they neither reach the global handler nor count as the first error.
int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Closes the handle on each way out of TiffToImage, including the throws; unique_ptr does not call
// it for a null handle.
struct Closer {
    void operator()(TIFF* tiff) const { COS::Tiff::Library().Close(tiff); }
};
typedef std::unique_ptr<TIFF, Closer> TiffPtr;

struct OptionsFreer {
    void operator()(TIFFOpenOptions* options) const { COS::Tiff::Library().OpenOptionsFree(options); }
};

// The fields that decide how an image is read.
struct Layout {
    std::uint32_t width = 0, height = 0;
    // libtiff fills these through untyped variable arguments, so the member widths must match what
    // it writes: 32 bits for width and height, 16 bits for the others.
    std::uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    std::uint16_t format = SAMPLEFORMAT_UINT, inkSet = INKSET_CMYK;
    // The first extra sample is alpha.
    bool alpha = false;
    // Tiled files have no scanlines to read, so KindOf sends them to the drawn path.
    bool tiled = false;
};

// How the samples are kept: the PDF colour of the image and its components.
enum class Kind { Gray, Palette, RGB, CMYK, Drawn };

// Decides whether ReadRows can keep the samples as they are. Whatever fails a test falls through
// to Drawn, so a new case here must also be one that ReadRows and the component count in
// TiffToImage handle.
Kind KindOf(const Layout& l)
{
    if (l.tiled || l.planar != PLANARCONFIG_CONTIG || l.format != SAMPLEFORMAT_UINT)
        return Kind::Drawn;
    switch (l.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        // Alpha needs at least 8 bits because ReadRows splits it off in whole bytes: 8-bit gray
        // with alpha stays Gray, 4-bit gray with alpha is drawn.
        if ((l.samples == 1 || (l.samples == 2 && l.alpha && l.bits >= 8)) &&
            (l.bits == 1 || l.bits == 2 || l.bits == 4 || l.bits == 8 || l.bits == 16))
            return Kind::Gray;
        break;
    case PHOTOMETRIC_PALETTE:
        // 16 bits are left out: the index limit passed to AddIndexedRGB is 8 bits wide, which
        // allows 256 entries at most.
        if (l.samples == 1 && (l.bits == 1 || l.bits == 2 || l.bits == 4 || l.bits == 8))
            return Kind::Palette;
        break;
    case PHOTOMETRIC_RGB:
        // A fourth sample that is not marked as alpha makes the image Drawn, so ReadRows never
        // takes an unknown extra sample for opacity.
        if ((l.samples == 3 || (l.samples == 4 && l.alpha)) && (l.bits == 8 || l.bits == 16))
            return Kind::RGB;
        break;
    case PHOTOMETRIC_SEPARATED:
        if (l.inkSet == INKSET_CMYK && l.samples == 4 && l.bits == 8)
            return Kind::CMYK;
        break;
    default:
        break;
    }
    return Kind::Drawn;
}

[[noreturn]] void Damaged(const std::string& first)
{
    PDL_THROW(PDL::ERR_WRONG_FORMAT, first);
}

// A colour map of 16-bit values, or of 8-bit ones as some writers make them
// (every value below 256), as the lookup of an Indexed space.
std::string Lookup(TIFF* tiff, std::uint16_t bits, const std::string& first)
{
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    // The three arrays belong to libtiff and are only read here, while the handle is still open.
    if (!COS::Tiff::Library().GetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
        Damaged(first);
    // KindOf admits at most 8 bits for palettes, so this is 2 to 256 entries per array.
    const std::uint32_t entries = 1u << bits;
    bool eightBit = true;
    for (std::uint32_t i = 0; i < entries; ++i)
        eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
    // A 16-bit value keeps its high byte, 0xFF00 becoming 255; an 8-bit map is copied unshifted,
    // as the shift would turn all of it to 0.
    const int shift = eightBit ? 0 : 8;
    std::string lookup(3 * entries, '\0');
    for (std::uint32_t i = 0; i < entries; ++i) {
        lookup[3 * i] = static_cast<char>(red[i] >> shift);
        lookup[3 * i + 1] = static_cast<char>(green[i] >> shift);
        lookup[3 * i + 2] = static_cast<char>(blue[i] >> shift);
    }
    return lookup;
}

// The samples row by row: the colour samples packed as PDF rows (16-bit ones
// high byte first), a sample after them (alpha) into `alpha` as 8 bits.
// False when every alpha value is opaque.
bool ReadRows(TIFF* tiff, const Layout& l, std::uint32_t components, std::string& data, std::string& alpha,
              const std::string& first)
{
    // KindOf lets through either exactly the colour samples or one more, and that one is alpha.
    const bool withAlpha = l.samples == components + 1;
    const std::uint64_t row = DAL::Samples::CalcMinStride(l.width, components, l.bits);
    const tmsize_t scan = COS::Tiff::Library().ScanlineSize(tiff);
    // Bits are rounded up to whole bytes: 10 pixels of one 1-bit sample need (10 + 7) / 8 = 2. The
    // loops below index by the layout, so a shorter scanline from libtiff would be read past its
    // end.
    const std::uint64_t needed = (static_cast<std::uint64_t>(l.width) * l.samples * l.bits + 7) / 8;
    if (scan <= 0 || static_cast<std::uint64_t>(scan) < needed)
        Damaged(first);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(scan));
    data.assign(static_cast<std::size_t>(row * l.height), '\0');
    if (withAlpha)
        alpha.assign(static_cast<std::size_t>(l.width) * l.height, '\xFF');
    bool translucent = false;
    const std::uint32_t bytes = l.bits / 8;
    for (std::uint32_t r = 0; r < l.height; ++r) {
        // Rows are asked for in rising order because compressed strips decode sequentially. The
        // final 0 is the sample plane, which matters only for separate planes.
        if (COS::Tiff::Library().ReadScanline(tiff, line.data(), r, 0) < 0)
            Damaged(first);
        char* out = &data[static_cast<std::size_t>(r * row)];
        // Without alpha and below 16 bits, libtiff's row already has the PDF packing, high bits
        // first and padded to a byte, so it is copied whole.
        if (!withAlpha && l.bits < 16) {
            std::memcpy(out, line.data(), static_cast<std::size_t>(row));
            continue;
        }
        // Whole bytes per sample from here on (8 or 16 bits).
        for (std::uint32_t p = 0; p < l.width; ++p) {
            // Input steps over all samples, output over colour only: for 8-bit RGB with alpha,
            // pixel 2 is read at byte 8 and written at byte 6.
            const std::uint8_t* in = line.data() + static_cast<std::size_t>(p) * l.samples * bytes;
            for (std::uint32_t k = 0; k < components; ++k) {
                char* to = out + (static_cast<std::size_t>(p) * components + k) * bytes;
                if (bytes == 1) {
                    *to = static_cast<char>(in[k]);
                } else {
                    std::uint16_t v;
                    // libtiff delivers 16-bit samples in the machine's byte order. Loading a whole
                    // value and shifting gives high byte first on any machine: 0x1234 is stored as
                    // 0x12, 0x34.
                    std::memcpy(&v, in + 2 * k, 2);
                    to[0] = static_cast<char>(v >> 8);
                    to[1] = static_cast<char>(v);
                }
            }
            if (withAlpha) {
                std::uint8_t a = in[components * bytes];
                if (bytes == 2) {
                    std::uint16_t v;
                    std::memcpy(&v, in + 2 * components, 2);
                    // The mask has 8 bits, so only the high byte counts: 0xFF80 becomes 0xFF and
                    // is taken as opaque.
                    a = static_cast<std::uint8_t>(v >> 8);
                }
                alpha[static_cast<std::size_t>(r) * l.width + p] = static_cast<char>(a);
                translucent = translucent || a != 0xFF;
            }
        }
    }
    // Also false when there is no alpha sample, so the caller may clear the mask data in both
    // cases.
    return translucent;
}

} // namespace

bool IsTiff(const std::uint8_t* bytes, std::size_t length)
{
    if (!bytes || length < 4)
        return false;
    // The first two bytes name the byte order, which also decides where the low byte of the
    // version stands: 42 for TIFF, 43 for BigTIFF. The rest of the header is left to libtiff.
    return (bytes[0] == 'I' && bytes[1] == 'I' && (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0) ||
           (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43));
}

ADP::Stream_XObject_ImagePtr TiffToImage(const std::uint8_t* bytes, std::size_t length, ADP::Document& document,
                                         const DAL::Colors& colors)
{
    if (!bytes || length == 0)
        PDL_THROW(PDL::ERR_WRONG_FORMAT);
    // Declared before the handle, like the error string, so that both outlive it: closing the
    // handle still goes through the client procedures.
    MemoryFile file{bytes, length, 0};
    std::string first;
    const COS::Tiff::Api& lib = COS::Tiff::Library();
    TiffPtr tiff;
    {
        // The options are needed only for opening, as libtiff copies the handlers and the limit
        // into the handle; the block frees them right after.
        const std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(lib.OpenOptionsAlloc());
        if (!options)
            throw std::bad_alloc();
        lib.OpenOptionsSetErrorHandlerExtR(options.get(), OnError, &first);
        lib.OpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, nullptr);
        // No block larger than what the file may decode to is asked for.
        const std::uint64_t limit = PlausibleDecodedBytes(length);
        lib.OpenOptionsSetMaxSingleMemAlloc(options.get(),
                                            static_cast<tmsize_t>(limit < INT64_MAX ? limit : INT64_MAX));
        tiff.reset(lib.ClientOpenExt("memory", "r", &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                     UnmapProc, options.get()));
    }
    if (!tiff)
        Damaged(first);

    Layout l;
    TIFF* t = tiff.get();
    // Width and height have no default in TIFF, so their absence means a damaged file, unlike the
    // fields read with defaults below.
    if (!lib.GetField(t, TIFFTAG_IMAGEWIDTH, &l.width) || !lib.GetField(t, TIFFTAG_IMAGELENGTH, &l.height))
        Damaged(first);
    lib.GetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &l.bits);
    lib.GetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    lib.GetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &l.planar);
    lib.GetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &l.format);
    lib.GetFieldDefaulted(t, TIFFTAG_INKSET, &l.inkSet);
    // This field has no default either; three or more samples are taken as RGB, fewer as gray with
    // 0 as black.
    if (!lib.GetField(t, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    std::uint16_t extraCount = 0;
    std::uint16_t* extraTypes = nullptr;
    // Only the first extra sample is looked at, which for four-sample RGB is the fourth.
    if (lib.GetField(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0 && extraTypes)
        l.alpha = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
    l.tiled = lib.IsTiled(t) != 0;
    // Must come before CheckImageSize, which accepts a size of 0.
    if (l.width == 0 || l.height == 0)
        PDL_THROW(PDL::ERR_INCONSISTENCY, l.width, l.height);

    const Kind kind = KindOf(l);
    // Colour components of the result, without alpha; drawn images count as RGB because their
    // pixels are split into three bytes below.
    const std::uint32_t components = kind == Kind::RGB || kind == Kind::Drawn ? 3 : kind == Kind::CMYK ? 4 : 1;
    // What is decoded in memory at once: the samples, or the drawn pixels.
    CheckImageSize(l.width, l.height, kind == Kind::Drawn ? 32 : static_cast<std::uint64_t>(l.samples) * l.bits,
                   length);

    std::string data;
    std::string alpha;
    // The narrowing loses nothing for kept samples, which have at most 16 bits; drawn images
    // replace the value by 8.
    std::uint8_t bits = static_cast<std::uint8_t>(l.bits);
    if (kind == Kind::Drawn) {
        char message[1024] = "";
        if (!lib.RGBAImageOK(t, message))
            PDL_THROW(PDL::ERR_NOT_IMPLEMENTED, std::string(message));
        // One 32-bit pixel each, the reason for the 32 in the size check; that check has already
        // limited the count to 2^28.
        std::vector<std::uint32_t> raster(static_cast<std::size_t>(l.width) * l.height);
        // Top-left orientation puts the first row of the picture first, as PDF image data expects;
        // libtiff's plain call would start at the bottom.
        if (!lib.ReadRGBAImageOriented(t, l.width, l.height, raster.data(), ORIENTATION_TOPLEFT, 0))
            Damaged(first);
        bits = 8;
        data.assign(raster.size() * 3, '\0');
        alpha.assign(raster.size(), '\0');
        bool translucent = false;
        for (std::size_t i = 0; i < raster.size(); ++i) {
            const std::uint32_t pixel = raster[i];
            data[3 * i] = static_cast<char>(TIFFGetR(pixel));
            data[3 * i + 1] = static_cast<char>(TIFFGetG(pixel));
            data[3 * i + 2] = static_cast<char>(TIFFGetB(pixel));
            alpha[i] = static_cast<char>(TIFFGetA(pixel));
            translucent = translucent || TIFFGetA(pixel) != 0xFF;
        }
        // An empty alpha string is the sign for no soft mask further down.
        if (!translucent)
            alpha.clear();
    } else if (!ReadRows(t, l, components, data, alpha, first)) {
        alpha.clear();
    }

    ADP::Stream_XObject_ImagePtr image = NewImage(l.width, l.height, bits);
    // The samples stay as stored and Decode inverts them, so a 0 shows as white. Drawn images are
    // excluded because libtiff has already converted them to RGB.
    if (kind == Kind::Gray && l.photometric == PHOTOMETRIC_MINISWHITE)
        image->Decode = {1, 0};
    image->m_Data.Set(data);
    if (kind == Kind::Palette) {
        // Lookup may throw, but it runs before AddIndexedRGB is entered, so a missing colour map
        // adds nothing to the document. For 4 bits the highest index is 15.
        image->ColorSpace =
            AddIndexedRGB(document, Lookup(t, l.bits, first), static_cast<std::uint8_t>((1u << l.bits) - 1));
    } else {
        const DAL::ColorSpace space = components == 1   ? DAL::ColorSpace::Gray18
                                      : components == 3 ? DAL::ColorSpace::SRGB
                                                        : DAL::ColorSpace::CMYK;
        image->ColorSpace = colors.CreateColorSpace(space);
    }
    // The mask is always 8 bits deep, even beside a 16-bit image, because both paths reduce alpha
    // to one byte per pixel.
    if (!alpha.empty())
        image->SMask = AddSoftMask(document, l.width, l.height, 8, std::move(alpha));
    // Added last, once data, colour space and mask are set; a failure while decoding leaves the
    // document without a partial image.
    document.AddNewObject(image);
    return image;
}

} // namespace FreeImage
} // namespace _3rd
} // namespace PDL
} // namespace Talvorennick
