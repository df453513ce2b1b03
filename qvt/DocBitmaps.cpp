// The bitmap functions of a document: images added from an image file (by
// path or in memory) or from packed samples, and deleted.
#include <cstring>
#include <typeinfo>

#include "CEL/TextConversion.h"
#include "pdl/dal/document/Document.h"
#include "qvt/Frame.h"

using namespace Talvorennick;

namespace {

// The DAL colour space of a colour model (0 gray, 1 RGB) and colour space
// number (the DAL value minus 1).
PDL::DAL::ColorSpace MapColorSpace(int colorModel, int colorSpace, const char* qvtFunction)
{
    if (colorModel == 0) {
        if (colorSpace != 0 && colorSpace != 1)
            QVT_FAIL_ARG(colorSpace, colorSpace);
    } else if (colorModel == 1) {
        if (colorSpace < 2 || colorSpace > 4)
            QVT_FAIL_ARG(colorSpace, colorSpace);
    } else {
        QVT_FAIL_ARG(colorModel, colorModel);
    }
    return static_cast<PDL::DAL::ColorSpace>(colorSpace + 1);
}

} // namespace

QVTError QVTDocAddBitmapFromFile(QVTDocument document, const QVTPathChar* path, QVTPDFBitmap* bitmap)
{
    return QVT_CALL({
        QVT_CHECK(path);
        QVT_CHECK(bitmap);
        // The document is not tested for null: it fails at the cast.
        if (!document)
            throw std::bad_cast();
        QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        const CEL::U8String text(reinterpret_cast<const unsigned char*>(path), std::strlen(path));
        const std::wstring wide = CEL::ToWStr(text);
        auto handle = std::make_unique<QVT::PDFBitmap>(doc.m_Document->AddImage(wide));
        *bitmap = QVT::Release(std::move(handle));
    });
}

QVTError QVTDocAddBitmapFromMemory(QVTDocument document, QVTBool isImageFile, const unsigned char* data,
                                   int dataLength, int width, int stride, int height, int colorModel,
                                   int colorSpace, int bitsPerComponent, const unsigned char* alpha, int alphaLength,
                                   int alphaWidth, int alphaStride, int alphaHeight, int alphaBitsPerComponent,
                                   const unsigned char* reserved, int reservedLength, QVTPDFBitmap* bitmap)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(data);
        QVT_CHECK(dataLength >= 1, dataLength);
        if (!isImageFile) {
            QVT_CHECK(width >= 1, width);
            QVT_CHECK(stride >= 1, stride);
            QVT_CHECK(height >= 1, height);
            QVT_CHECK(bitsPerComponent >= 1 && bitsPerComponent <= 16, bitsPerComponent);
            if (alpha) {
                QVT_CHECK(alphaLength >= 1, alphaLength);
                QVT_CHECK(alphaWidth >= 1, alphaWidth);
                QVT_CHECK(alphaStride >= 1, alphaStride);
                QVT_CHECK(alphaHeight >= 1, alphaHeight);
                QVT_CHECK(alphaBitsPerComponent >= 1 && alphaBitsPerComponent <= 16, alphaBitsPerComponent);
            }
            if (reserved)
                QVT_CHECK(reservedLength >= 1, reservedLength);
        }
        QVT_CHECK(bitmap);
        QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        PDL::DAL::Image::Ptr image;
        if (isImageFile) {
            image = doc.m_Document->AddImage(data, static_cast<std::size_t>(dataLength));
        } else {
            const PDL::DAL::ColorSpace cs = MapColorSpace(colorModel, colorSpace, qvtFunction);
            // The lengths bound what is read of the caller's buffers.
            image = doc.m_Document->AddImage(
                static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(stride),
                static_cast<std::uint32_t>(height), cs, static_cast<std::uint8_t>(bitsPerComponent), data,
                static_cast<std::size_t>(dataLength), alpha ? static_cast<std::uint32_t>(alphaWidth) : 0,
                alpha ? static_cast<std::uint32_t>(alphaStride) : 0, alpha ? static_cast<std::uint32_t>(alphaHeight) : 0,
                alpha ? static_cast<std::uint8_t>(alphaBitsPerComponent) : 0, alpha,
                alpha ? static_cast<std::size_t>(alphaLength) : 0);
        }
        auto handle = std::make_unique<QVT::PDFBitmap>(image);
        *bitmap = QVT::Release(std::move(handle));
    });
}

QVTError QVTDocDeletePDFBitmap(QVTDocument document, QVTPDFBitmap bitmap)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(bitmap);
        QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        QVT::PDFBitmap& image = QVT::Cast<QVT::PDFBitmap>(bitmap);
        doc.m_Document->DeleteImage(image.m_Image);
    });
}
