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
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
namespace FreeImage = PDL::_3rd::FreeImage;

namespace {

// The public format codes, in order, as the image-file bridge's formats.
const DAL::BitmapFormat kFormats[] = {
    DAL::BitmapFormat::BMP,    DAL::BitmapFormat::ICO,    DAL::BitmapFormat::JPEG,   DAL::BitmapFormat::PBM,
    DAL::BitmapFormat::PBMRAW, DAL::BitmapFormat::PGM,    DAL::BitmapFormat::PGMRAW, DAL::BitmapFormat::PNG,
    DAL::BitmapFormat::PPM,    DAL::BitmapFormat::PPMRAW, DAL::BitmapFormat::TARGA,  DAL::BitmapFormat::TIFF,
    DAL::BitmapFormat::WBMP,   DAL::BitmapFormat::XPM,    DAL::BitmapFormat::GIF,    DAL::BitmapFormat::J2K,
    DAL::BitmapFormat::JP2,    DAL::BitmapFormat::WEBP,   DAL::BitmapFormat::JXR};
static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == 19, "19 public image formats");
static_assert(static_cast<int>(DAL::ColorSpace::Gray18) == 1 && static_cast<int>(DAL::ColorSpace::AppleRGB) == 5,
              "public colour-space codes are the document layer's values minus 1");

const int ModelGray = 0;
const int ModelRGB = 1;
const int ModelRGBA = 4;

// The colour space of a bitmap that can be saved: 8 bits per component and
// a colour model and space that go together.
DAL::ColorSpace SavableColorSpace(const QVT::Bitmap& bitmap, const char* qvtFunction)
{
    const int model = bitmap.m_ColorModel;
    const int space = bitmap.m_ColorSpace;
    if (model == ModelGray) {
        if (space != 0 && space != 1)
            QVT_FAIL(QVT::ErrorCode::inconsistency, space);
    } else if (model == ModelRGB || model == ModelRGBA) {
        if (space < 2 || space > 4)
            QVT_FAIL(QVT::ErrorCode::inconsistency, space);
    } else {
        QVT_FAIL(QVT::ErrorCode::inconsistency, model);
    }
    if (bitmap.m_BitsPerComponent != 8)
        QVT_FAIL(QVT::ErrorCode::inconsistency, bitmap.m_BitsPerComponent);
    return static_cast<DAL::ColorSpace>(space + 1);
}

// The samples to hand to the bridge. A gray bitmap goes as RGB to a format
// that has no 8-bit gray form, which the bridge would refuse.
struct Raster {
    std::uint32_t Width;
    std::uint32_t Stride;
    std::uint32_t Height;
    DAL::ColorSpace Space;
    bool Alpha;
    const std::uint8_t* Samples;
    std::vector<std::uint8_t> Expanded;
};

Raster ToRaster(const QVT::Bitmap& bitmap, DAL::ColorSpace space, bool holdsGray)
{
    Raster raster{static_cast<std::uint32_t>(bitmap.m_Width),
                  static_cast<std::uint32_t>(bitmap.m_Stride),
                  static_cast<std::uint32_t>(bitmap.m_Height),
                  space,
                  bitmap.m_ColorModel == ModelRGBA,
                  bitmap.m_Samples.GetBytes(),
                  {}};
    if (bitmap.m_ColorModel != ModelGray || holdsGray || !raster.Samples || raster.Width == 0 ||
        raster.Stride < raster.Width)
        return raster;
    const std::uint64_t rowBytes = 3ull * raster.Width;
    raster.Expanded.resize(rowBytes * raster.Height);
    for (std::uint64_t r = 0; r < raster.Height; ++r) {
        const std::uint8_t* in = raster.Samples + r * raster.Stride;
        std::uint8_t* out = raster.Expanded.data() + r * rowBytes;
        for (std::uint32_t p = 0; p < raster.Width; ++p)
            out[3 * p] = out[3 * p + 1] = out[3 * p + 2] = in[p];
    }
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
