// The images of a document through the C interface: their properties, their
// pixels extracted into a bitmap, and the image a bitmap object draws.
#include <cstdint>
#include <memory>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/content/ImageToken.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/dal/images/Image.h"
#include "qvt/ContentObjectSupport.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

// The public colour-space families are the typed layer's values.
static_assert(static_cast<int>(PDL::ADP::ColorSpace::Type::DeviceGray) == 0 &&
                  static_cast<int>(PDL::ADP::ColorSpace::Type::DeviceCMYK) == 2 &&
                  static_cast<int>(PDL::ADP::ColorSpace::Type::Indexed) == 7 &&
                  static_cast<int>(PDL::ADP::ColorSpace::Type::DeviceN) == 10,
              "public colour-space families");
// A public colour space is the document layer's value minus 1.
static_assert(static_cast<int>(DAL::ColorSpace::Gray18) == 1 && static_cast<int>(DAL::ColorSpace::AppleRGB) == 5,
              "public colour spaces");

namespace {

// Returns its own share of the image, which keeps the image alive for the rest of the calling
// function. The callers check the handle for null before they come here.
DAL::Image::Ptr ImageOf(QVTPDFBitmap bitmap)
{
    return QVT::Cast<QVT::PDFBitmap>(bitmap).m_Image;
}

} // namespace

// Defines one exported getter per use: GetWidth becomes QVTPDFBitmapGetWidth. Expression is
// evaluated with the local named image in scope, so that name is part of the macro's contract, and
// a comma outside parentheses would split the argument. The 2 is the position of value in the
// parameter list. The GetBPC getter reads GetBPCADP, while QVTPDFBitmapExtract takes its depth
// from GetBPC, so the two need not agree.
#define QVT_PDF_BITMAP_GETTER(Name, Type, Expression)                   \
    QVTError QVTPDFBitmap##Name(QVTPDFBitmap bitmap, Type* value)       \
    {                                                                   \
        return QVT_CALL({                                               \
            QVT_CHECK(bitmap);                                          \
            QVT_CHECK_AT(2, value);                                     \
            const DAL::Image::Ptr image = ImageOf(bitmap);              \
            *value = (Expression);                                      \
        });                                                             \
    }

// Width and height keep their 32 bits in the int.
QVT_PDF_BITMAP_GETTER(GetWidth, int, static_cast<int>(image->GetWidth()))
QVT_PDF_BITMAP_GETTER(GetHeight, int, static_cast<int>(image->GetHeight()))
QVT_PDF_BITMAP_GETTER(GetPDFColorSpaceType, int, static_cast<int>(image->GetColorSpaceADP()->Family))
QVT_PDF_BITMAP_GETTER(GetBPC, int, static_cast<int>(image->GetBPCADP()))
QVT_PDF_BITMAP_GETTER(IsInline, QVTBool, image->IsInline() ? 1 : 0)
QVT_PDF_BITMAP_GETTER(HasMask, QVTBool, image->HasMask() ? 1 : 0)
QVT_PDF_BITMAP_GETTER(IsMask, QVTBool, image->IsMask() ? 1 : 0)

#undef QVT_PDF_BITMAP_GETTER

QVTError QVTPDFBitmapExtract(QVTPDFBitmap bitmap, QVTBitmap* extracted)
{
    // Fetches the samples first, then derives model, component count and stride from the resulting
    // space, and checks the size before it builds the bitmap. The length is computed in 64 bits
    // because stride times height can exceed 32: a stride of 70000 over 70000 rows is 4.9 billion
    // bytes, which the limit then refuses. With a stride of 300 and 50 rows, the samples must hold
    // at least 15000 bytes. The stored colour space is shifted by one, so Gray18 (1) becomes 0 and
    // AppleRGB (5) becomes 4.
    return QVT_CALL({
        QVT_CHECK(bitmap);
        QVT_CHECK(extracted);
        const DAL::Image::Ptr image = ImageOf(bitmap);
        // Colour comes out in sRGB, as the image's export writes it; an
        // image with a mask carries it as alpha.
        DAL::ColorSpace space = DAL::ColorSpace::SRGB;
        PDL::MemoryObject samples = image->GetExportSamples(space);
        int model = 0;
        std::uint32_t components = 1;
        if (space == DAL::ColorSpace::Gray18 || space == DAL::ColorSpace::Gray22) {
            // The component count stays at 1, so 100 pixels of 8 bits take 100 bytes of samples
            // per row.
            model = 0;
        } else if (space == DAL::ColorSpace::SRGB || space == DAL::ColorSpace::AdobeRGB ||
                   space == DAL::ColorSpace::AppleRGB) {
            // One answer sets both model and component count, which must agree because the stride
            // is computed from the count: 100 pixels of 8 bits take 400 bytes with alpha and 300
            // without.
            const bool alpha = image->HasMask();
            model = alpha ? 4 : 1;
            components = alpha ? 4 : 3;
        } else {
            // Any other space, CMYK for one, ends here before a bitmap is allocated, and the
            // caller's output stays unwritten.
            QVT_FAIL(QVT::ErrorCode::notImplemented);
        }
        const std::uint32_t width = image->GetWidth(), height = image->GetHeight();
        const std::uint8_t bits = image->GetBPC();
        const std::int32_t stride = DAL::Samples::CalcMinStride(width, components, bits);
        // The bitmap reports sizes as ints; the samples must fill every row.
        const std::uint64_t length = static_cast<std::uint64_t>(stride) * height;
        if (width > INT32_MAX || height > INT32_MAX || length > INT32_MAX)
            QVT_FAIL(QVT::ErrorCode::operationNotAvailable, width, height);
        if (samples.GetSize() < length)
            QVT_FAIL(QVT::ErrorCode::inconsistency, samples.GetSize(), length);

        std::unique_ptr<QVT::Bitmap> result(new QVT::Bitmap());
        result->m_Samples = std::move(samples);
        result->m_Width = static_cast<std::int32_t>(width);
        result->m_Stride = stride;
        result->m_Height = static_cast<std::int32_t>(height);
        result->m_ColorModel = model;
        result->m_ColorSpace = static_cast<int>(space) - 1;
        result->m_BitsPerComponent = bits;
        *extracted = QVT::Release(std::move(result));
    });
}

// The new handle shares the image itself, not the content object or its page, so it is closed
// separately and keeps the image alive after the object's handle is closed.
QVTError QVTBitmapObjectGetPDFBitmap(QVTBitmapObject object, QVTPDFBitmap* bitmap)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(bitmap);
        const DAL::ImageToken::Ptr token = QVT::TokenAs<DAL::ImageToken>(QVT::ContentObjectOf(object));
        *bitmap = QVT::Release(std::make_unique<QVT::PDFBitmap>(token->GetImage()));
    });
}

QVTError QVTBitmapObjectSetPDFBitmap(QVTBitmapObject object, QVTPDFBitmap bitmap)
{
    // Both handles are resolved before SetImage, the only step that changes the token, so a
    // failure while resolving leaves the object drawing its former image. The content object is
    // used by reference, so its handle must stay open during the call.
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(bitmap);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        const DAL::Image::Ptr image = ImageOf(bitmap);
        const DAL::ImageToken::Ptr token = QVT::TokenAs<DAL::ImageToken>(held);
        token->SetImage(image);
    });
}
