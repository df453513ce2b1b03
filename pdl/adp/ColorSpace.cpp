#include "pdl/adp/ColorSpace.h"

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/Readers.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Writers.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const std::int32_t kLastFamily = static_cast<std::int32_t>(ColorSpace::Type::DeviceN);

} // namespace

bool ColorSpace::DeviceFamily(const std::string& name, Type& family)
{
    if (COS::IsCSNameDeviceGray(name, true))
        family = ColorSpace::Type::DeviceGray;
    else if (COS::IsCSNameDeviceRGB(name, true))
        family = ColorSpace::Type::DeviceRGB;
    else if (COS::IsCSNameDeviceCMYK(name, true))
        family = ColorSpace::Type::DeviceCMYK;
    else
        return false;
    return true;
}

namespace {

bool IsFamilyName(const std::string& name)
{
    return name == "CalGray" || name == "CalRGB" || name == "Lab" || name == "ICCBased" || name == "Pattern" ||
           name == "Separation" || name == "DeviceN";
}

} // namespace

ColorSpace::ColorSpace(Type family) : CommonProperties(SwappingPriority::Low), Family(family)
{
    const std::int32_t value = static_cast<std::int32_t>(family);
    if (value < 0 || value > kLastFamily)
        PDL_THROW(ERR_WRONG_PARAM);
}

ColorSpace::ColorSpace(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(SwappingPriority::Low, document, object), Family(Type::DeviceGray)
{
    if (object->type == COS::Object::Name) {
        if (DeviceFamily(object->text, Family))
            return;
        if (object->text == "Pattern")
            PDL_THROW(ERR_NOT_IMPLEMENTED);
        PDL_THROW(ERR_PDF_SYNTAX);
    }
    if (object->type != COS::Object::Array)
        PDL_THROW(ERR_PDF_SYNTAX);
    if (object->array.Empty())
        return;
    const COS::ConstObjectPtr first = object->array[0];
    if (first->type != COS::Object::Name)
        PDL_THROW(ERR_PDF_SYNTAX);
    if (DeviceFamily(first->text, Family))
        return;
    if (COS::IsCSNameIndexed(first->text, true)) {
        ReadIndexed(document, *object);
        return;
    }
    if (IsFamilyName(first->text))
        PDL_THROW(ERR_NOT_IMPLEMENTED);
    PDL_THROW(ERR_PDF_SYNTAX);
}

ColorSpace::~ColorSpace() = default;

void ColorSpace::ReadIndexed(Document& document, const COS::Object& array)
{
    if (array.array.Size() < 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    Family = Type::Indexed;
    const COS::ConstObjectPtr base = array.array[1];
    if (base->type != COS::Object::Name && base->type != COS::Object::Array &&
        base->type != COS::Object::Reference)
        PDL_THROW(ERR_PDF_SYNTAX);
    Base = Create(document, base, false);

    const COS::ConstObjectPtr hiVal = array.array[2];
    if (hiVal->type != COS::Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX);
    const std::int64_t value = hiVal->ToInt();
    if (value < 0 || value > 255)
        PDL_THROW(ERR_PDF_SYNTAX);
    HiVal = static_cast<std::uint8_t>(value);

    const COS::ConstObjectPtr lookup = array.array[3];
    if (lookup->type == COS::Object::Reference) {
        LookupStream = Stream::Create(document, lookup, true);
        if (!LookupStream.IsEmpty())
            return;
        GetString(document, lookup, LookupString, true);
    } else if (lookup->type == COS::Object::String) {
        LookupString = lookup->text;
    } else {
        PDL_THROW(ERR_PDF_SYNTAX);
    }
}

Memory::SwapablePtr<ColorSpace> ColorSpace::Create(Document& document, const COS::ConstObjectPtr& object,
                                                   bool resolve)
{
    return CreateHandle<ColorSpace>(document, object, resolve, [](Document&, const COS::ConstObjectPtr& value) {
        return value->type == COS::Object::Name || value->type == COS::Object::Array;
    });
}

COS::ObjectPtr ColorSpace::SaveSerialize() const
{
    switch (Family) {
    case Type::DeviceGray:
        return MakeName("DeviceGray");
    case Type::DeviceRGB:
        return MakeName("DeviceRGB");
    case Type::DeviceCMYK:
        return MakeName("DeviceCMYK");
    case Type::Indexed: {
        COS::ObjectPtr array(new COS::Object());
        array->MakeArray();
        array->array.PushBack(MakeName("Indexed"));
        if (!Base.IsEmpty())
            array->array.PushBack(Serialize(Base));
        array->array.PushBack(MakeInteger(HiVal));
        if (!LookupStream.IsEmpty())
            array->array.PushBack(Serialize(LookupStream));
        else
            array->array.PushBack(MakeString(LookupString));
        return array;
    }
    case Type::CalGray:
    case Type::CalRGB:
    case Type::Lab:
    case Type::ICCBased:
    case Type::Pattern:
    case Type::Separation:
    case Type::DeviceN:
        PDL_THROW(ERR_NOT_IMPLEMENTED);
    }
    PDL_THROW(ERR_INCONSISTENCY);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
