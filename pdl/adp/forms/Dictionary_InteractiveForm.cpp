#include "pdl/adp/forms/Dictionary_InteractiveForm.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Resource.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_InteractiveForm)
{
    return Schema<Self>()
        .Custom(
            "Fields",
            // Read strictly so that a value of another kind is reported; the
            // form still loads, the value kept as read.
            [](Self& form, Document& document, const COS::ConstObjectPtr& value, bool) {
                return ValueIO<FieldList>::Read(document, value, form.Fields, true);
            },
            [](const Self& form) {
                return form.Fields.empty() && form.m_OtherEntries.Get("Fields") ? COS::ObjectPtr()
                                                                                 : form.Fields.SaveSerialize();
            })
        .Member("NeedAppearances", &Self::NeedAppearances).OmitDefault()
        .Member("SigFlags", &Self::SigFlags).OmitDefault()
        .Member("CO", &Self::CO)
        .Member("DR", &Self::DR)
        .Member("DA", &Self::DA)
        .Member("Q", &Self::Q)
        .Alternatives("XFA", &Self::XFA, &Self::XFA_Array);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
