/*
 * Maps an image XObject to its class and corrects the dictionary on saving when the samples have
 * been decoded. The schema writes the members first; SaveSerialize then puts in the depth, and if
 * need be the colour space, that the decoded data told. DecodedComponents helps it by working out
 * the number of components from the length of the data.
 */
#include "pdl/adp/graphics/Stream_XObject_Image.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Stream_Metadata.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Dictionary_AlternateImage.h"
#include "pdl/adp/graphics/Dictionary_OPI_Version.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// /Mask as an image first, so that a referenced mask is only looked at (its
// data is not decoded); then as colour-key ranges.
bool ReadMask(Stream_XObject_Image& image, Document& document, const COS::ConstObjectPtr& value, bool)
{
    image.Mask = Stream_XObject_Image::Create(document, value, true);
    if (!image.Mask.IsEmpty())
        return true;
    // An indirect array is fetched through its reference, a direct one is used as it stands; a
    // null result or another kind of object returns false.
    const COS::ConstObjectPtr ranges =
        value->type == COS::Object::Reference ? PeekObject(document, *value) : value;
    std::vector<std::uint16_t> keys;
    if (!ranges || ranges->type != COS::Object::Array || !GetArrayOfInteger(document, ranges, keys, false))
        return false;
    // Reached only after the whole array was read, so a bad element leaves MaskArray unchanged.
    image.MaskArray.swap(keys);
    return true;
}

COS::ObjectPtr WriteMask(const Stream_XObject_Image& image)
{
    if (!image.MaskArray.empty())
        return MakeArrayOfInteger(image.MaskArray);
    return image.Mask.IsEmpty() ? COS::ObjectPtr() : Serialize(image.Mask);
}

} // namespace

COS::ObjectPtr Stream_XObject_Image::SaveSerialize() const
{
    // Tested before anything is built, so no half-made object is left behind.
    if (Width == 0 || Height == 0)
        PDL_THROW(ERR_INCONSISTENCY);
    COS::ObjectPtr object = Frame::SaveSerialize();
    // Saving must not decode by itself: without this return DecodedComponents below would read the
    // data. Undecoded data keeps the entries the members gave.
    if (!m_Data.IsDecoded())
        return object;
    const COS::ConstObjectPtr bits = m_Data.DecodedEntry("BitsPerComponent");
    // Set after the base call so that the depth told by the data replaces the one from the member.
    if (bits && bits->type == COS::Object::Numeric)
        object->dictionary.Set("BitsPerComponent", COS::ObjectPtr(new COS::Object(*bits)));
    const COS::ConstObjectPtr space = m_Data.DecodedEntry("ColorSpace");
    // A ColorSpace set on the image wins over the name told by the data.
    if (!space || space->type != COS::Object::Name || !ColorSpace.IsEmpty())
        return object;
    // A colour space the data names only as ICC-based is written as the
    // device space of as many components.
    std::string name = space->text;
    if (name == "ICCBased") {
        const std::uint32_t components =
            DecodedComponents(bits ? static_cast<std::uint8_t>(bits->ToInt()) : BitsPerComponent);
        // An ICC-based space needs its profile, which a bare name cannot carry. Counts other than
        // 1, 3 and 4, and the 0 of a failed count, give an empty name and so no entry.
        name = components == 1 ? "DeviceGray" : components == 3 ? "DeviceRGB" : components == 4 ? "DeviceCMYK" : "";
    }
    if (!name.empty())
        object->dictionary.Set("ColorSpace", COS::ObjectPtr(new COS::Object(name, true)));
    return object;
}

std::uint32_t Stream_XObject_Image::DecodedComponents(std::uint8_t bits) const
{
    const std::uint64_t size = m_Data.Get().size();
    if (Width == 0 || Height == 0 || bits == 0 || size % Height != 0)
        return 0;
    const std::uint64_t rowBytes = size / Height;
    // Rows are padded to whole bytes, so the division rounds down. With Width 10, Height 4, 8 bits
    // and 120 bytes, a row has 30 bytes and 240 / 80 gives 3.
    const std::uint64_t components = rowBytes * 8 / (std::uint64_t(Width) * bits);
    // Computes the row length back from the count. With 124 bytes a row has 31, the division still
    // gives 3, but 3 components need only 30, so the result is 0. The limit of 64 is tested before
    // the product, which keeps it well within 64 bits.
    if (components == 0 || components > 64 || (std::uint64_t(Width) * components * bits + 7) / 8 != rowBytes)
        return 0;
    return static_cast<std::uint32_t>(components);
}

PDL_ADP_SCHEMA(Stream_XObject_Image)
{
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
