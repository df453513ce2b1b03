// The image token: an image drawn by "Do" or inline, read, replaced,
// measured and deleted.
#include "pdl/dal/content/ImageToken.h"

#include <cmath>
#include <memory>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/content/InlineImageOperator.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::OperatorType;
typedef ADP::ColorSpace::Type Family;

// These three families are fully described by their name, so a copy needs nothing but the family.
// The same test serves a space itself and the base of an Indexed one.
bool IsDeviceFamily(Family family)
{
    return family == Family::DeviceGray || family == Family::DeviceRGB || family == Family::DeviceCMYK;
}

// A new copy of a colour space an inline image may hold directly: a Device
// space, or Indexed over a direct Device base with its table as a string.
ADP::ColorSpace::Ptr CopyInlineSpace(const ADP::ColorSpace::Ptr& space)
{
    // The pin is held to the end of the function because source is a plain reference into the
    // object behind the handle.
    const ADP::Memory::AutoLockPtr pin(space);
    const ADP::ColorSpace& source = *space.operator->();
    if (!IsDeviceFamily(source.Family) && source.Family != Family::Indexed)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(source.Family));
    ADP::ColorSpace::Ptr copy(new ADP::ColorSpace(source.Family));
    if (source.Family != Family::Indexed)
        return copy;
    // The empty test comes first, so the base is not dereferenced on the next lines when there is
    // none. An indirect base is refused because inline data cannot refer to another object.
    if (source.Base.IsEmpty() || source.Base.IsIndirect())
        PDL_THROW(ERR_INCONSISTENCY);
    const Family base = source.Base->Family;
    if (!IsDeviceFamily(base))
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(base));
    if (!source.LookupStream.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    // The base is built anew from its family, not taken over by handle, so the copy and its source
    // share no base object.
    copy->Base = ADP::ColorSpace::Ptr(new ADP::ColorSpace(base));
    copy->HiVal = source.HiVal;
    copy->LookupString = source.LookupString;
    return copy;
}

} // namespace

ImageToken::ImageToken(Core::Ptr core, Content::Ptr content, const OpIt& it)
    : Token(Type::ImageToken, std::move(core), std::move(content), it)
{
    // The casts in GetImage rely on this test: an operator that is not Do is taken there to be the
    // inline one. It reads m_TokenOpIt, as the arguments have already been moved into the base.
    if (!(*m_TokenOpIt)->IsImageShowingOperator())
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>((*m_TokenOpIt)->Type));
}

// Turns an existing Do into one that shows the given image, placed by the matrix. The arguments
// are checked before resources or operators are touched.
ImageToken::ImageToken(Core::Ptr core, Content::Ptr content, const OpIt& it, Image::ConstPtr image,
                       const PDL::MatrixOC2US& matrix)
    : Token(Type::ImageToken, std::move(core), std::move(content), it)
{
    if ((*m_TokenOpIt)->Type != OperatorType::Do)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>((*m_TokenOpIt)->Type));
    CheckImage(image);
    if (!IsUsable(matrix))
        PDL_THROW(ERR_WRONG_PARAM);
    // Placing the image fails where the CTM at the Do is singular: so fail
    // before anything changes.
    if (!IsUsable(GetTransMtxF()))
        PDL_THROW(ERR_PDF_SYNTAX);
    if (!image->GetImageADP().IsEmpty()) {
        const std::string name = m_Content->AddResourceIfNotExists(image->GetImageADP());
        // The Do is edited in place, so it is backed up before its name changes. The name is
        // fetched earlier still: if adding the resource throws, the operator has been neither
        // backed up nor altered.
        m_Content->BackupOperator(m_TokenOpIt, Content::ContentOperation::Replace);
        static_cast<ADP::Content::Operator_Do&>(**m_TokenOpIt).XObjectName = name;
    } else {
        m_Content->ReplaceOperator(m_TokenOpIt, EncodeInline(*image));
    }
    Token::ResetPropertiesToDefaults();
    Token::SetTransMtxF(matrix);
}

ImageToken::~ImageToken() = default;

void ImageToken::CheckImage(const Image::ConstPtr& image) const
{
    if (!image)
        PDL_THROW(ERR_WRONG_PARAM);
    if (image->GetCore() != m_Core)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

// Builds the inline operator from the image's held values. The caller takes ownership of the raw
// pointer, and both callers hand it straight to ReplaceOperator. An indirect colour space also
// adds to the content's resources.
ADP::Content::Operator_BI_ID_EI* ImageToken::EncodeInline(const Image& image)
{
    // Held by unique_ptr until the end, since the colour space steps below can throw.
    std::unique_ptr<ADP::Content::Operator_BI_ID_EI> op(new ADP::Content::Operator_BI_ID_EI());
    op->BitsPerComponent = image.GetBPCADP();
    op->Width = image.GetWidth();
    op->Height = image.GetHeight();
    op->Decode = image.GetHeldDecode();
    op->Data = image.GetHeldSamples();
    op->ImageMask = image.IsMask();
    op->Intent = image.GetHeldIntent();
    op->Interpolate = image.Interpolate();
    // A stencil mask paints with the current colour and so has no colour space. For other images a
    // direct space is copied into the operator, while an indirect one goes into the resources and
    // is referred to by name, such as CS0.
    if (!op->ImageMask) {
        const ADP::ColorSpace::Ptr space = image.GetColorSpaceADP();
        if (space.IsEmpty())
            PDL_THROW(ERR_MM_GENERAL_FAILURE);
        if (space.IsDirect())
            op->ColorSpace = CopyInlineSpace(space);
        else
            op->ColorSpaceName = m_Content->AddResourceIfNotExists(space);
    }
    return op.release();
}

Image::Ptr ImageToken::GetImage() const
{
    CheckLive();
    const ADP::Content::Operator& op = **m_TokenOpIt;
    const Content::ResourcesHandle resources = Resources();
    if (op.Type == OperatorType::Do) {
        if (resources.IsEmpty())
            PDL_THROW(ERR_INCONSISTENCY);
        const ADP::Memory::AutoLockPtr pin(resources);
        // Only image entries are searched, so a Do that names a form ends in ERR_OBJECT_NOT_FOUND.
        const auto& images = resources->XObject().EntriesA;
        const auto found = images.find(static_cast<const ADP::Content::Operator_Do&>(op).XObjectName);
        if (found == images.end() || found->second.IsEmpty())
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        return Image::Ptr(new Image(m_Core, found->second));
    }
    const auto& inlineImage = static_cast<const ADP::Content::Operator_BI_ID_EI&>(op);
    ADP::ColorSpace::Ptr space;
    if (!inlineImage.ImageMask) {
        if (!inlineImage.ColorSpace.IsEmpty()) {
            if (inlineImage.ColorSpace.IsIndirect())
                PDL_THROW(ERR_INCONSISTENCY);
            // The image gets its own copy here, whereas a space found by name below is passed on
            // as the handle the resources hold.
            space = CopyInlineSpace(inlineImage.ColorSpace);
        } else {
            if (resources.IsEmpty())
                PDL_THROW(ERR_INCONSISTENCY);
            const ADP::Memory::AutoLockPtr pin(resources);
            const auto& spaces = resources->ColorSpace().Entries;
            const auto found = spaces.find(inlineImage.ColorSpaceName);
            if (found == spaces.end() || found->second.IsEmpty())
                PDL_THROW(ERR_OBJECT_NOT_FOUND);
            space = found->second;
        }
    }
    return Image::Ptr(new Image(m_Core, inlineImage.Width, inlineImage.Height, space, inlineImage.BitsPerComponent,
                                COS::NameString(), inlineImage.ImageMask, inlineImage.Decode,
                                inlineImage.Interpolate, inlineImage.Data, inlineImage.Intent));
}

void ImageToken::SetImage(Image::ConstPtr image)
{
    CheckLive();
    CheckImage(image);
    // Checked before anything changes: an image without an image object must be inline and have a
    // width other than zero.
    if (image->GetImageADP().IsEmpty() && (!image->IsInline() || image->GetWidth() == 0))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (!image->GetImageADP().IsEmpty()) {
        const std::string name = m_Content->AddResourceIfNotExists(image->GetImageADP());
        m_Content->ReplaceOperator(m_TokenOpIt, new ADP::Content::Operator_Do(name));
    } else {
        m_Content->ReplaceOperator(m_TokenOpIt, EncodeInline(*image));
    }
}

bool ImageToken::IsInside(const PDL::PointUS& point) const
{
    CheckLive();
    // The inverse matrix takes the point back to the unit square that an image fills. For an image
    // 200 by 100 placed at (50, 50), the point (150, 75) becomes (0.5, 0.25) and is inside; (260,
    // 75) gives x = 1.05 and is outside. Points on the edges count as inside.
    const PDL::MatrixOC2US f = GetTransMtxF();
    const CEL::Point<ObjectContextSpace> p = f.GetInverted().Transform(point);
    return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
}

PDL::RectAltOC ImageToken::GetBoundingRectO() const
{
    CheckLive();
    // In object space an image fills the unit square whatever its pixel size, so the image is not
    // looked up.
    return PDL::RectAltOC(0, 0, 1, 1);
}

void ImageToken::Delete()
{
    CheckLive();
    // The end of the list holds no operator, so it is ruled out before erasing.
    if (m_TokenOpIt == ListEnd())
        PDL_THROW(ERR_INCONSISTENCY);
    m_Content->EraseOperator(m_TokenOpIt);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
