/*
 * Reads and writes image XObjects by schema, with special handling where one entry has two forms.
 * Mask may be another image or an array of colour-key ranges; reading fills one of two members and
 * writing picks the one that is set. Saving first checks the image size, then hands over to the
 * schema-driven writer.
 */
#include "pdl/adp/Stream_XObject_Image.h"

#include "pdl/adp/ColorSpace.h"
#include "pdl/adp/Dictionary_AlternateImage.h"
#include "pdl/adp/Dictionary_OC_Group.h"
#include "pdl/adp/Dictionary_OC_Membership.h"
#include "pdl/adp/Dictionary_OPI_Version.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Stream_Metadata.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// /Mask as an image first, so that a referenced mask is only looked at (its
// data is not decoded); then as colour-key ranges.
bool ReadMask(Stream_XObject_Image& image, Document& document, const COS::ConstObjectPtr& value, bool)
{
    // With resolve true, a reference gives a handle only if its object is accepted as an image; a
    // reference to an array therefore comes back empty and falls through to the ranges.
    image.Mask = Stream_XObject_Image::Create(document, value, true);
    if (!image.Mask.IsEmpty())
        return true;
    const COS::ConstObjectPtr ranges =
        value->type == COS::Object::Reference ? PeekObject(document, *value) : value;
    std::vector<std::uint16_t> keys;
    // Ranges are collected in a local vector, so a failed read returns false with MaskArray
    // untouched. For example, [250 255] ends up as the two keys 250 and 255.
    if (!ranges || ranges->type != COS::Object::Array || !GetArrayOfInteger(document, ranges, keys, false))
        return false;
    image.MaskArray.swap(keys);
    return true;
}

COS::ObjectPtr WriteMask(const Stream_XObject_Image& image)
{
    // Colour keys win if both members are set. With neither set the result is a null pointer,
    // meaning there is no mask to write.
    if (!image.MaskArray.empty())
        return MakeArrayOfInteger(image.MaskArray);
    return image.Mask.IsEmpty() ? COS::ObjectPtr() : Serialize(image.Mask);
}

} // namespace

COS::ObjectPtr Stream_XObject_Image::SaveSerialize() const
{
    // One zero side is enough to refuse the image: width 0 with height 20 throws before any object
    // is built.
    if (Width == 0 || Height == 0)
        PDL_THROW(ERR_INCONSISTENCY);
    return Frame::SaveSerialize();
}

PDL_ADP_SCHEMA(Stream_XObject_Image)
{
    // The order of the rows is also the order in which the entries are written.
    return Schema<Self>()
        .Type({"XObject", "Xobject"})
        .Names("Subtype", {"Image"}, NameRule::Listed, NameRule::Listed)
        .Member("Width", &Self::Width).Required(ERR_PDF_RESOURCE_DAMAGED)
        .Member("Height", &Self::Height).Required(ERR_PDF_RESOURCE_DAMAGED)
        .Member("ColorSpace", &Self::ColorSpace).Resolve()
        .Member("BitsPerComponent", &Self::BitsPerComponent)
        .Member("Intent", &Self::Intent)
        .Member("ImageMask", &Self::ImageMask).OmitDefault()
        .Custom("Mask", ReadMask, WriteMask)
        .Member("Decode", &Self::Decode)
        .Member("Interpolate", &Self::Interpolate).OmitDefault()
        .Member("Alternates", &Self::Alternates)
        .Member("SMask", &Self::SMask)
        .Member("SMaskInData", &Self::SMaskInData)
        .Member("Name", &Self::Name)
        .Member("StructParent", &Self::StructParent)
        .Member("ID", &Self::ID)
        .Member("OPI", &Self::OPI)
        .Member("Metadata", &Self::Metadata)
        .Alternatives("OC", &Self::OCMembership, &Self::OCGroup)
        .Member("Matte", &Self::Matte);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
