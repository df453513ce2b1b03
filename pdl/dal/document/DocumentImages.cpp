// The document's images: added from image files, from bytes or from packed
// samples with an optional alpha plane, deleted, and copied in from another
// document.
#include <string>

#include "CEL/Files.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// One handle type for unrelated objects, so that CopyImageFrom can put images, colour spaces, the
// catalog and the information dictionary into the same lists for TransferObjs.
typedef ADP::Memory::SwapablePtr<ADP::Memory::Swapable> AnyPtr;

const PDFVersion kPDF15 = 5;

bool ValidBits(std::uint8_t bits) { return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16; }

// The rows of a caller's buffer packed: `height` rows of the least row size
// `row`, `stride` bytes apart. The buffer must hold them all.
std::string PackRows(std::uint32_t row, std::uint32_t stride, std::uint32_t height, const std::uint8_t* samples,
                     std::size_t size)
{
    if (stride < row)
        PDL_THROW(PDL::ERR_WRONG_PARAM, stride, row);
    // The last row needs only its own bytes, not a full stride: with height 3, stride 8 and row 6
    // the buffer must hold 2 * 8 + 6 = 22 bytes, not 24. The product is taken in 64 bits so that
    // large dimensions do not wrap and pass the size check. The height must not be 0, or height -
    // 1 wraps; AddImage refuses zero heights before it calls this.
    const std::uint64_t needed = static_cast<std::uint64_t>(height - 1) * stride + row;
    if (size < needed)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(needed));
    const char* bytes = reinterpret_cast<const char*>(samples);
    // Without padding between the rows the whole block is copied in one go.
    if (stride == row)
        return std::string(bytes, static_cast<std::size_t>(row) * height);
    std::string packed;
    packed.reserve(static_cast<std::size_t>(row) * height);
    // Drops the padding after each row: with height 3, stride 8 and row 6, bytes 0-5, 8-13 and
    // 16-21 are joined into 18.
    for (std::uint32_t r = 0; r < height; ++r)
        packed.append(bytes + static_cast<std::uint64_t>(r) * stride, row);
    return packed;
}

// 16-bit images need PDF 1.5; the catalog is written again to carry the
// raised /Version.
void RaiseFor16Bits(Core& core, std::uint8_t bits)
{
    // Lower depths, and documents already at this version or above, are left untouched, so the
    // version is never lowered here.
    if (bits != 16 || core.DocumentADP.GetFormat().Version >= kPDF15)
        return;
    core.DocumentADP.RaiseVersion(kPDF15);
    if (!core.Catalog.IsEmpty())
        core.Catalog.MarkModified();
}

} // namespace

Image::Ptr Document::AddImage(const std::wstring& path)
{
    if (path.empty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // Nothing there: the file cannot be opened (checked again, with the
    // system's reason, when it is read).
    const ADP::Stream_XObject_ImagePtr image = _3rd::FreeImage::CreateImageADP(path, DocCore);
    // The depth is known only once the image has been created from the file, so the version is
    // raised afterwards.
    RaiseFor16Bits(*DocCore, image->BitsPerComponent);
    return Image::Ptr(new Image(DocCore, image));
}

Image::Ptr Document::AddImage(const std::uint8_t* bytes, std::size_t length)
{
    if (!bytes || length == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, bytes == nullptr, length == 0);
    const ADP::Stream_XObject_ImagePtr image = _3rd::FreeImage::CreateImageADP(bytes, length, DocCore);
    RaiseFor16Bits(*DocCore, image->BitsPerComponent);
    return Image::Ptr(new Image(DocCore, image));
}

// Adds an image from raw samples. Parameters are validated and both planes packed into local
// strings first; only then are the image and its optional mask created and added to the document.
Image::Ptr Document::AddImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height,
                              ColorSpace colorSpace, std::uint8_t bits, const std::uint8_t* samples,
                              std::size_t samplesSize, std::uint32_t alphaWidth, std::uint32_t alphaStride,
                              std::uint32_t alphaHeight, std::uint8_t alphaBits, const std::uint8_t* alphaSamples,
                              std::size_t alphaSize)
{
    if (width == 0 || stride == 0 || height == 0 || !samples)
        PDL_THROW(PDL::ERR_WRONG_PARAM, width, stride, height);
    if (!ValidBits(bits))
        PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
    // A null alphaSamples means no alpha plane, and the other alpha arguments are then ignored.
    // When present, the plane has its own width, height, stride and depth, which need not match
    // those of the image.
    if (alphaSamples) {
        if (alphaWidth == 0 || alphaStride == 0 || alphaHeight == 0)
            PDL_THROW(PDL::ERR_WRONG_PARAM, alphaWidth, alphaStride, alphaHeight);
        if (!ValidBits(alphaBits))
            PDL_THROW(PDL::ERR_WRONG_PARAM, alphaBits);
    }
    // Tested before GetCompNum is asked for the component count, on which the row size below
    // depends.
    const int value = static_cast<int>(colorSpace);
    if (value < 1 || value > 6)
        DocCore->Colors.CreateColorSpace(colorSpace); // refuses it
    // Every row of the caller's buffers is checked before anything is added.
    const std::string data = PackRows(
        static_cast<std::uint32_t>(Samples::CalcMinStride(width, Colors::GetCompNum(colorSpace), bits)), stride,
        height, samples, samplesSize);
    std::string alpha;
    // Alpha has one component per sample, which agrees with the DeviceGray colour space given to
    // the mask below.
    if (alphaSamples)
        alpha = PackRows(static_cast<std::uint32_t>(Samples::CalcMinStride(alphaWidth, 1, alphaBits)), alphaStride,
                         alphaHeight, alphaSamples, alphaSize);

    ADP::Stream_XObject_ImagePtr image(new ADP::Stream_XObject_Image());
    image->Width = width;
    image->Height = height;
    image->BitsPerComponent = bits;
    image->ColorSpace = DocCore->Colors.CreateColorSpace(colorSpace);
    image->m_Data.Set(data);
    DocCore->DocumentADP.AddNewObject(image);
    if (alphaSamples) {
        ADP::Stream_XObject_ImagePtr mask(new ADP::Stream_XObject_Image());
        mask->Width = alphaWidth;
        mask->Height = alphaHeight;
        mask->BitsPerComponent = alphaBits;
        mask->ColorSpace = ADP::ColorSpace::Ptr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceGray));
        mask->m_Data.Set(alpha);
        // The image was already added to the document above, so it is marked as modified before
        // its SMask entry changes.
        image.MarkModified();
        image->SMask = mask;
        DocCore->DocumentADP.AddNewObject(mask);
    }
    // Either plane can call for the higher version: 8-bit colour with 16-bit alpha passes 16, and
    // 16-bit colour with 8-bit alpha passes 16 through bits.
    RaiseFor16Bits(*DocCore, alphaSamples && alphaBits == 16 ? 16 : bits);
    return Image::Ptr(new Image(DocCore, image));
}

void Document::DeleteImage(const Image::Ptr image)
{
    if (!image || image->GetCore() != DocCore)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // An image without an image object has nothing to delete by reference; the error tells an
    // inline image from one that simply has no object.
    if (image->GetImageADP().IsEmpty()) {
        if (image->IsInline())
            PDL_THROW(PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION);
        PDL_THROW(PDL::ERR_OBJECT_NOT_FOUND);
    }
    DocCore->DocumentADP.DeleteObject(image->GetImageADP());
}

Image::Ptr Document::CopyImageFrom(const Document& source, const Image& image)
{
    const ADP::Stream_XObject_ImagePtr& xobject = image.GetImageADP();
    const ADP::ColorSpace::Ptr& space = image.m_ColorSpace;
    // An image with no object of its own, whose colour space is absent or is direct and refers to
    // no objects, depends on nothing in the source document, so it is rebuilt here without a
    // transfer.
    if (xobject.IsEmpty() &&
        (space.IsEmpty() || (space.IsDirect() && !RefersToObjects(*space.operator->()))))
        return Image::Ptr(new Image(DocCore, image));

    std::vector<AnyPtr> roots, excluded;
    if (!xobject.IsEmpty()) {
        roots.push_back(xobject);
        // Only entries that are objects of their own can be listed for exclusion; empty and direct
        // ones are passed over.
        const auto exclude = [&excluded](const ADP::Memory::SwapablePtrBase& handle) {
            if (!handle.IsEmpty() && handle.IsIndirect())
                excluded.push_back(AnyPtr(handle));
        };
        exclude(xobject->Alternates);
        exclude(xobject->StructParent);
        exclude(xobject->OPI);
        exclude(xobject->Metadata);
    } else {
        // Here only the colour space ties the image to the source document, so it is the single
        // root.
        roots.push_back(space);
    }
    const Core& from = *source.DocCore;
    // In a PDF the catalog leads to the page tree, so a reference that reached it could draw in
    // far more than the image.
    if (!from.Catalog.IsEmpty())
        excluded.push_back(from.Catalog);
    if (!from.Info.IsEmpty())
        excluded.push_back(from.Info);

    std::vector<ADP::Memory::ObjRepPtr> copies;
    DocCore->DocumentADP.TransferObjs(from.DocumentADP, excluded, roots, copies, nullptr);
    // There is exactly one root, so copies[0] is its counterpart; the size is compared first,
    // which keeps the index valid.
    if (copies.size() != roots.size() || copies[0].IsEmpty())
        PDL_THROW(PDL::ERR_INCONSISTENCY);
    if (!xobject.IsEmpty()) {
        const ADP::Stream_XObject_ImagePtr copy(copies[0]);
        // The source may have a higher version than this document, so a copied 16-bit image can
        // raise it too.
        RaiseFor16Bits(*DocCore, copy->BitsPerComponent);
        return Image::Ptr(new Image(DocCore, copy));
    }
    // The copied colour space replaces the source's, while the remaining values and the samples
    // are taken from the source image.
    return Image::Ptr(new Image(DocCore, image.m_Width, image.m_Height, ADP::ColorSpace::Ptr(copies[0]),
                                image.m_BitsPerComponent, image.m_Filter, image.m_ImageMask, image.m_Decode,
                                image.m_Interpolate, image.m_Samples, image.m_Intent));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
