#include "pdl/adp/navigation/Destination.h"

#include <cmath>
#include <cstddef>

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

struct Form {
    const char* name;
    // Elements the array may have, page and name included.
    std::size_t fewest;
    std::size_t most;
};

const Form l_Forms[] = {{"XYZ", 2, 5},  {"Fit", 2, 2},  {"FitH", 2, 3},  {"FitV", 2, 3},
                        {"FitR", 6, 6}, {"FitB", 2, 2}, {"FitBH", 2, 3}, {"FitBV", 2, 3}};
const std::size_t l_FormCount = sizeof(l_Forms) / sizeof(l_Forms[0]);

// A number, or null as `absent`; anything else fails.
double Parameter(const COS::Object& element, double absent)
{
    if (element.type == COS::Object::Null)
        return absent;
    if (element.type != COS::Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX);
    return element.ToDouble();
}

// A coordinate or a zoom; any value that is not a finite number is null.
COS::ObjectPtr WriteParameter(double value)
{
    return std::isfinite(value) ? MakeDouble(value) : MakeNullObject();
}

} // namespace

Destination::Destination() : CommonProperties(SwappingPriority::Low) {}

Destination::Destination(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(SwappingPriority::Low, document, object)
{
    if (object->type != COS::Object::Array || object->array.Size() < 2)
        PDL_THROW(ERR_PDF_SYNTAX);
    const COS::Array& elements = object->array;
    const std::size_t count = elements.Size();

    Page = Dictionary_Page::Create(document, elements[0], false);
    if (Page.IsEmpty()) {
        std::uint32_t index = 0;
        if (elements[0]->type != COS::Object::Null)
            GetInteger(document, elements[0], index, true);
        if (index == std::numeric_limits<std::uint32_t>::max())
            PDL_THROW(ERR_OUT_OF_RANGE, 0u, index, std::numeric_limits<std::uint32_t>::max() - 1);
        PageNo = index + 1;
    }

    const COS::Object& name = *elements[1];
    std::size_t form = l_FormCount;
    if (name.type == COS::Object::Name)
        for (std::size_t i = 0; i < l_FormCount && form == l_FormCount; ++i)
            if (name.text == l_Forms[i].name)
                form = i;
    if (form == l_FormCount)
        PDL_THROW(ERR_PDF_SYNTAX);
    Type = static_cast<FitType>(form);
    if (count < l_Forms[form].fewest || count > l_Forms[form].most)
        PDL_THROW(ERR_PDF_SYNTAX);

    switch (Type) {
    case XYZ:
        if (count > 2)
            Left = Parameter(*elements[2], NOT_SET);
        if (count > 3)
            Top = Parameter(*elements[3], NOT_SET);
        if (count > 4)
            Zoom = Parameter(*elements[4], 0);
        break;
    case FitH:
    case FitBH:
        if (count > 2)
            Top = Parameter(*elements[2], NOT_SET);
        break;
    case FitV:
    case FitBV:
        if (count > 2)
            Left = Parameter(*elements[2], NOT_SET);
        break;
    case FitR:
        Left = Parameter(*elements[2], 0);
        Bottom = Parameter(*elements[3], 0);
        Right = Parameter(*elements[4], 0);
        Top = Parameter(*elements[5], 0);
        break;
    case Fit:
    case FitB:
        break;
    }
}

Destination::~Destination() = default;

Destination::Ptr Destination::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<Destination>(document, object, resolve, COS::Object::Array);
}

COS::ObjectPtr Destination::SaveSerialize() const
{
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    COS::Array& elements = array->array;
    if (!Page.IsEmpty())
        elements.PushBack(Serialize(Page));
    else if (PageNo != 0)
        elements.PushBack(MakeInteger(PageNo - 1));
    // A form outside the eight is written as XYZ, the default.
    const FitType type = Type < l_FormCount ? Type : XYZ;
    elements.PushBack(MakeName(std::string(l_Forms[type].name)));
    switch (type) {
    case XYZ:
        elements.PushBack(WriteParameter(Left));
        elements.PushBack(WriteParameter(Top));
        elements.PushBack(WriteParameter(Zoom == 0 ? NOT_SET : Zoom));
        break;
    case FitH:
    case FitBH:
        elements.PushBack(WriteParameter(Top));
        break;
    case FitV:
    case FitBV:
        elements.PushBack(WriteParameter(Left));
        break;
    case FitR:
        for (double value : {Left, Bottom, Right, Top})
            elements.PushBack(WriteParameter(value));
        break;
    case Fit:
    case FitB:
        break;
    }
    return array;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
