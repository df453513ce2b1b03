// The bitmap functions: the properties of a rendered or extracted pixel
// buffer, and the buffer saved as an image file or as the bytes of one.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/BitmapFormat.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "qvt.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
namespace FreeImage = PDL::_3rd::FreeImage;

namespace {

// The public format codes, in order, as the image-file bridge's formats.
constexpr DAL::BitmapFormat kFormats[] = {
    DAL::BitmapFormat::BMP,    DAL::BitmapFormat::ICO,    DAL::BitmapFormat::JPEG,   DAL::BitmapFormat::PBM,
    DAL::BitmapFormat::PBMRAW, DAL::BitmapFormat::PGM,    DAL::BitmapFormat::PGMRAW, DAL::BitmapFormat::PNG,
    DAL::BitmapFormat::PPM,    DAL::BitmapFormat::PPMRAW, DAL::BitmapFormat::TARGA,  DAL::BitmapFormat::TIFF,
    DAL::BitmapFormat::WBMP,   DAL::BitmapFormat::XPM,    DAL::BitmapFormat::GIF,    DAL::BitmapFormat::J2K,
    DAL::BitmapFormat::JP2,    DAL::BitmapFormat::WEBP,   DAL::BitmapFormat::JXR};
// Ties the table to the number of public codes. The range check in QVTBitmapSaveToMemory takes its
// bound from the table's size, so a row added or lost would otherwise shift what that function
// accepts.
static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == 19, "19 public image formats");
// Public codes run from 0 to 4 and the document layer's from 1 to 5, which is why
// SavableColorSpace adds 1 before its cast.
static_assert(static_cast<int>(DAL::ColorSpace::Gray18) == 1 && static_cast<int>(DAL::ColorSpace::AppleRGB) == 5,
              "public colour-space codes are the document layer's values minus 1");
// The names of the public formats, colour models and spaces in the public header.
static_assert(kFormats[QVT_BITMAP_FORMAT_BMP] == DAL::BitmapFormat::BMP, "QVT_BITMAP_FORMAT_BMP");
// The table is indexed by the public code, so the order of its rows is part of the interface. One
// assertion for each name catches two swapped rows, which the count alone would let through.
static_assert(kFormats[QVT_BITMAP_FORMAT_ICO] == DAL::BitmapFormat::ICO, "QVT_BITMAP_FORMAT_ICO");
static_assert(kFormats[QVT_BITMAP_FORMAT_JPEG] == DAL::BitmapFormat::JPEG, "QVT_BITMAP_FORMAT_JPEG");
static_assert(kFormats[QVT_BITMAP_FORMAT_PBM] == DAL::BitmapFormat::PBM, "QVT_BITMAP_FORMAT_PBM");
static_assert(kFormats[QVT_BITMAP_FORMAT_PBM_RAW] == DAL::BitmapFormat::PBMRAW, "QVT_BITMAP_FORMAT_PBM_RAW");
static_assert(kFormats[QVT_BITMAP_FORMAT_PGM] == DAL::BitmapFormat::PGM, "QVT_BITMAP_FORMAT_PGM");
static_assert(kFormats[QVT_BITMAP_FORMAT_PGM_RAW] == DAL::BitmapFormat::PGMRAW, "QVT_BITMAP_FORMAT_PGM_RAW");
static_assert(kFormats[QVT_BITMAP_FORMAT_PNG] == DAL::BitmapFormat::PNG, "QVT_BITMAP_FORMAT_PNG");
static_assert(kFormats[QVT_BITMAP_FORMAT_PPM] == DAL::BitmapFormat::PPM, "QVT_BITMAP_FORMAT_PPM");
static_assert(kFormats[QVT_BITMAP_FORMAT_PPM_RAW] == DAL::BitmapFormat::PPMRAW, "QVT_BITMAP_FORMAT_PPM_RAW");
static_assert(kFormats[QVT_BITMAP_FORMAT_TARGA] == DAL::BitmapFormat::TARGA, "QVT_BITMAP_FORMAT_TARGA");
static_assert(kFormats[QVT_BITMAP_FORMAT_TIFF] == DAL::BitmapFormat::TIFF, "QVT_BITMAP_FORMAT_TIFF");
static_assert(kFormats[QVT_BITMAP_FORMAT_WBMP] == DAL::BitmapFormat::WBMP, "QVT_BITMAP_FORMAT_WBMP");
static_assert(kFormats[QVT_BITMAP_FORMAT_XPM] == DAL::BitmapFormat::XPM, "QVT_BITMAP_FORMAT_XPM");
static_assert(kFormats[QVT_BITMAP_FORMAT_GIF] == DAL::BitmapFormat::GIF, "QVT_BITMAP_FORMAT_GIF");
static_assert(kFormats[QVT_BITMAP_FORMAT_J2K] == DAL::BitmapFormat::J2K, "QVT_BITMAP_FORMAT_J2K");
static_assert(kFormats[QVT_BITMAP_FORMAT_JP2] == DAL::BitmapFormat::JP2, "QVT_BITMAP_FORMAT_JP2");
static_assert(kFormats[QVT_BITMAP_FORMAT_WEBP] == DAL::BitmapFormat::WEBP, "QVT_BITMAP_FORMAT_WEBP");
static_assert(kFormats[QVT_BITMAP_FORMAT_JXR] == DAL::BitmapFormat::JXR, "QVT_BITMAP_FORMAT_JXR");
// Pins each of the five spaces, as the earlier check of the two ends would not notice a swap
// between them.
static_assert(static_cast<int>(DAL::ColorSpace::Gray18) - 1 == QVT_COLOR_SPACE_GRAY_GAMMA_18 &&
                  static_cast<int>(DAL::ColorSpace::Gray22) - 1 == QVT_COLOR_SPACE_GRAY_GAMMA_22 &&
                  static_cast<int>(DAL::ColorSpace::SRGB) - 1 == QVT_COLOR_SPACE_SRGB &&
                  static_cast<int>(DAL::ColorSpace::AdobeRGB) - 1 == QVT_COLOR_SPACE_ADOBE_RGB &&
                  static_cast<int>(DAL::ColorSpace::AppleRGB) - 1 == QVT_COLOR_SPACE_APPLE_RGB,
              "the public colour-space names");

// These are compared with the model stored in the bitmap. The values are not contiguous: a bitmap
// whose model is 2 or 3 can still be read through the getters, but SavableColorSpace refuses it.
const int ModelGray = 0;
const int ModelRGB = 1;
const int ModelRGBA = 4;
static_assert(ModelGray == QVT_COLOR_MODEL_GRAY && ModelRGB == QVT_COLOR_MODEL_RGB && ModelRGBA == QVT_COLOR_MODEL_RGBA,
              "the public colour-model names");

// The colour space of a bitmap that can be saved: 8 bits per component and
// a colour model and space that go together.
DAL::ColorSpace SavableColorSpace(const QVT::Bitmap& bitmap, const char* qvtFunction)
{
    // Takes the name of the calling public function because the failure macros report under it.
    // Both savers call this before anything is converted or written.
    const int model = bitmap.m_ColorModel;
    const int space = bitmap.m_ColorSpace;
    if (model == ModelGray) {
        // Gray goes with the public spaces 0 and 1 only; a gray bitmap marked with space 2 fails
        // as inconsistent, and so does an RGB one marked with space 1.
        if (space != 0 && space != 1)
            QVT_FAIL(QVT::ErrorCode::inconsistency, space);
    } else if (model == ModelRGB || model == ModelRGBA) {
        if (space < 2 || space > 4)
            QVT_FAIL(QVT::ErrorCode::inconsistency, space);
    } else {
        QVT_FAIL(QVT::ErrorCode::inconsistency, model);
    }
    // The savers pass a literal 8 to SaveImage and ToRaster reads one byte per sample; both rely
    // on this test.
    if (bitmap.m_BitsPerComponent != 8)
        QVT_FAIL_SAID(L"only bitmaps of 8 bits per component can be written to an image file",
                      QVT::ErrorCode::inconsistency, bitmap.m_BitsPerComponent);
    // The checks above leave 0 to 4, so the cast yields 1 to 5, each a named colour space.
    return static_cast<DAL::ColorSpace>(space + 1);
}

// The samples to hand to the bridge. A gray bitmap goes as RGB to a format
// that has no 8-bit gray form, which the bridge would refuse.
struct Raster {
    // Samples points either into the bitmap's own buffer or into Expanded. In the second case a
    // copy of the structure would still point into the original's vector, so it should be moved or
    // returned, not copied. The bitmap has to outlive it in the first case.
    std::uint32_t Width;
    std::uint32_t Stride;
    std::uint32_t Height;
    DAL::ColorSpace Space;
    bool Alpha;
    const std::uint8_t* Samples;
    std::vector<std::uint8_t> Expanded;
};

// The argument holdsGray says whether the target format takes 8-bit gray directly. If it does, or
// the bitmap is not gray, the samples are passed on in place and nothing is allocated.
Raster ToRaster(const QVT::Bitmap& bitmap, DAL::ColorSpace space, bool holdsGray)
{
    Raster raster{static_cast<std::uint32_t>(bitmap.m_Width),
                  static_cast<std::uint32_t>(bitmap.m_Stride),
                  static_cast<std::uint32_t>(bitmap.m_Height),
                  space,
                  bitmap.m_ColorModel == ModelRGBA,
                  bitmap.m_Samples.GetBytes(),
                  {}};
    // The loop below reads Width bytes from each row, so a stride shorter than the width, or
    // missing samples, must not reach it. Such a bitmap is handed on unchanged.
    if (bitmap.m_ColorModel != ModelGray || holdsGray || !raster.Samples || raster.Width == 0 ||
        raster.Stride < raster.Width)
        return raster;
    // Computed in 64 bits so that the offsets of later rows do not wrap at 32 bits.
    const std::uint64_t rowBytes = 3ull * raster.Width;
    raster.Expanded.resize(rowBytes * raster.Height);
    // Source rows are Stride bytes apart, padding included, while the new rows are packed. For a
    // width of 5, a stride of 8 and a height of 2, rows are read at 0 and 8 and written at 0 and
    // 15, into a buffer of 30 bytes.
    for (std::uint64_t r = 0; r < raster.Height; ++r) {
        const std::uint8_t* in = raster.Samples + r * raster.Stride;
        std::uint8_t* out = raster.Expanded.data() + r * rowBytes;
        for (std::uint32_t p = 0; p < raster.Width; ++p)
            out[3 * p] = out[3 * p + 1] = out[3 * p + 2] = in[p];
    }
    // Stride, space and samples must change together, since the bridge would otherwise read the
    // tripled samples with the gray layout. Samples is set after the resize, which is what fixes
    // the buffer's address.
    raster.Stride = static_cast<std::uint32_t>(rowBytes);
    raster.Space = DAL::ColorSpace::SRGB;
    raster.Samples = raster.Expanded.data();
    return raster;
}

} // namespace

// Each getter reports whether the handle and the output are null.
#define QVT_BITMAP_GETTER(Name, Type, value)                                        \
    QVTError QVTBitmapGet##Name(QVTBitmap bitmap, Type* out)                        \
    {                                                                               \
        return QVT_CALL({                                                           \
            QVT_CHECK(bitmap && out, bitmap == nullptr, out == nullptr);            \
            const QVT::Bitmap& b = QVT::Cast<QVT::Bitmap>(bitmap);                  \
            *out = (value);                                                         \
        });                                                                         \
    }

// The value expression is evaluated inside the generated function, where b is the bitmap and
// qvtFunction its name. The length passes through ToInt because a buffer size can exceed an int;
// Bytes hands out the buffer's pointer without making a copy.
QVT_BITMAP_GETTER(Len, int, QVT::ToInt(b.m_Samples.GetSize(), qvtFunction, __LINE__))
QVT_BITMAP_GETTER(Bytes, const unsigned char*, b.m_Samples.GetBytes())
QVT_BITMAP_GETTER(Width, int, b.m_Width)
QVT_BITMAP_GETTER(Stride, int, b.m_Stride)
QVT_BITMAP_GETTER(Height, int, b.m_Height)
QVT_BITMAP_GETTER(ColorModel, int, b.m_ColorModel)
QVT_BITMAP_GETTER(ColorSpace, int, b.m_ColorSpace)
QVT_BITMAP_GETTER(BPC, int, b.m_BitsPerComponent)

#undef QVT_BITMAP_GETTER

QVTError QVTBitmapSaveToFile(QVTBitmap bitmap, const QVTPathChar* path)
{
    // The path is read as zero-terminated UTF-8. An empty one skips the question about gray
    // support and goes to SaveImage as it is, with the bitmap unexpanded. The raster is a named
    // local so that its expanded samples live until the image is written.
    return QVT_CALL({
        QVT_CHECK(bitmap && path, bitmap == nullptr, path == nullptr);
        const QVT::Bitmap& b = QVT::Cast<QVT::Bitmap>(bitmap);
        const DAL::ColorSpace space = SavableColorSpace(b, qvtFunction);
        const CEL::U8String text(reinterpret_cast<const unsigned char*>(path), std::strlen(path));
        const std::wstring wide = CEL::ToWStr(text);
        const Raster raster = ToRaster(b, space, wide.empty() || FreeImage::HoldsGray8(wide));
        FreeImage::SaveImage(raster.Width, raster.Stride, raster.Height, raster.Space, raster.Alpha, 8,
                             raster.Samples, wide);
    });
}

QVTError QVTBitmapSaveToMemory(QVTBitmap bitmap, int format, QVTMemory* memory)
{
    // The cast to unsigned lets one comparison cover both ends: -1 becomes a huge number and is
    // refused, as is 19, while 18 is the last code accepted. The caller's handle is set last,
    // after the encoded bytes have been moved into their own object.
    return QVT_CALL({
        QVT_CHECK(bitmap && memory, bitmap == nullptr, memory == nullptr);
        const QVT::Bitmap& b = QVT::Cast<QVT::Bitmap>(bitmap);
        const DAL::ColorSpace space = SavableColorSpace(b, qvtFunction);
        QVT_CHECK(static_cast<unsigned>(format) < sizeof(kFormats) / sizeof(kFormats[0]), format);
        const DAL::BitmapFormat chosen = kFormats[format];
        const Raster raster = ToRaster(b, space, FreeImage::HoldsGray8(chosen));
        PDL::MemoryObject bytes = FreeImage::SaveImage(raster.Width, raster.Stride, raster.Height, raster.Space,
                                                       raster.Alpha, 8, raster.Samples, chosen);
        *memory = QVT::Release(std::make_unique<QVT::Memory>(std::move(bytes)));
    });
}
