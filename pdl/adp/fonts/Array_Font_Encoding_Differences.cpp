/*
 * Turns a /Differences array into a map from code to glyph name and back. The constructor walks
 * the elements with a running 8-bit code, and SaveSerialize walks the map in ascending code order,
 * so its output depends on the map alone and not on how the array that was read was laid out: [65
 * /A 66 /B] comes back as [65 /A /B].
 */
#include "pdl/adp/fonts/Array_Font_Encoding_Differences.h"

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Array_Font_Encoding_Differences::Array_Font_Encoding_Differences(Document& document,
                                                                 const COS::ConstObjectPtr& object)
    : ArrayBase(document, object)
{
    std::uint8_t code = 0;
    const COS::Array& elements = object->array;
    for (std::size_t i = 0; i < elements.Size(); ++i) {
        const COS::ConstObjectPtr element = ReadObject(document, elements[i], true);
        if (!element)
            break;
        if (element->type == COS::Object::Name) {
            GlyphNames[code] = element->text;
            ++code;
        } else if (element->type == COS::Object::Numeric) {
            code = static_cast<std::uint8_t>(element->ToInt());
        } else {
            PDL_THROW(ERR_PDF_SYNTAX);
        }
    }
}

Array_Font_Encoding_Differences::Ptr Array_Font_Encoding_Differences::Create(Document& document,
                                                                              const COS::ConstObjectPtr& object,
                                                                              bool resolve)
{
    return CreateHandle<Array_Font_Encoding_Differences>(document, object, resolve, COS::Object::Array);
}

COS::ObjectPtr Array_Font_Encoding_Differences::SaveSerialize() const
{
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    bool first = true;
    std::uint8_t expected = 0;
    for (const auto& entry : GlyphNames) {
        // The flag gives the first run its number even when it starts at code 0, which equals the
        // initial expected value. Codes 65, 66 and 97 give 65, two names, 97, one name.
        if (first || entry.first != expected)
            array->array.PushBack(MakeInteger(static_cast<int>(entry.first)));
        array->array.PushBack(MakeName(entry.second));
        // After 255 this wraps to 0, which is never compared, since 255 is the last key the map
        // can hold.
        expected = static_cast<std::uint8_t>(entry.first + 1);
        first = false;
    }
    return array;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
