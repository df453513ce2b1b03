/*
 * Reads and writes a list of font items, each a five-element array. The constructor hands each
 * element to ReadItem and keeps only those it accepts, in their order, so an element that does not
 * fit does not cost the rest. SaveSerialize writes the fields in the positions ReadItem checks, so
 * the two must change together.
 */
#include "pdl/adp/fonts/Array_VarskSysFonts.h"

#include "CEL/TextConversion.h"
#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

bool IsText(const COS::Object& element) { return element.type == COS::Object::String && !element.text.empty(); }

// The item an element describes; false when it does not.
bool ReadItem(Document& document, const COS::Object& element, Array_VarskSysFonts::Item& item)
{
    if (element.type != COS::Object::Array || element.array.Size() != 5)
        return false;
    const COS::Array& fields = element.array;
    // The types are tested on the elements as they stand, without resolving: a name, path, flag or
    // count given by reference fails here, while the font must be a reference.
    if (!IsText(*fields[0]) || !IsText(*fields[1]) || fields[2]->type != COS::Object::Boolean ||
        fields[3]->type != COS::Object::Reference || fields[4]->type != COS::Object::Numeric)
        return false;
    item.Font = Dictionary_Font::Create(document, fields[3], true);
    if (item.Font.IsEmpty())
        return false;
    // A path that is not UTF-8 throughout is not one this library wrote.
    try {
        CEL::U8SysToWStr(fields[1]->text, item.Path);
        // Converting back and comparing the bytes catches input that the conversion altered
        // without throwing.
        if (CEL::ToU8Sys(item.Path) != fields[1]->text)
            return false;
    } catch (const CEL::Errors&) {
        return false;
    }
    item.Name = fields[0]->text;
    item.Embedded = fields[2]->ToBoolean();
    item.RefCount = fields[4]->ToInt();
    return true;
}

} // namespace

Array_VarskSysFonts::Array_VarskSysFonts(Document& document, const COS::ConstObjectPtr& object)
    : ArrayBase(document, object)
{
    const COS::Array& elements = object->array;
    for (std::size_t i = 0; i < elements.Size(); ++i) {
        // A fresh item each time, because ReadItem may have set Font or Path before it returns
        // false.
        Item item;
        if (ReadItem(document, *elements[i], item))
            Items.push_back(item);
    }
}

Array_VarskSysFonts::Ptr Array_VarskSysFonts::Create(Document& document, const COS::ConstObjectPtr& object,
                                                     bool resolve)
{
    return CreateHandle<Array_VarskSysFonts>(document, object, resolve, COS::Object::Array);
}

COS::ObjectPtr Array_VarskSysFonts::SaveSerialize() const
{
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (const Item& item : Items) {
        if (item.Name.empty() || item.Font.IsEmpty())
            continue;
        COS::ObjectPtr fields(new COS::Object());
        fields->MakeArray();
        fields->array.PushBack(MakeString(item.Name));
        // Path is held as wide text and goes back to the UTF-8 form that ReadItem decodes.
        fields->array.PushBack(MakeString(CEL::ToU8Sys(item.Path)));
        fields->array.PushBack(MakeBoolean(item.Embedded));
        fields->array.PushBack(Serialize(item.Font));
        fields->array.PushBack(MakeInteger(static_cast<long long>(item.RefCount)));
        array->array.PushBack(fields);
    }
    return array;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
