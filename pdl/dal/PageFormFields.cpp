// The form fields of one page: its widgets paired with their terminal fields.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FormField.h"
#include "pdl/dal/FormFieldWalks.h"
#include "pdl/dal/Page.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

std::vector<FormField::Ptr> Page::GetFormFields() const
{
    if (m_PageADP.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    std::vector<FormField::Ptr> fields;
    for (const Core::FieldWidgetPair& pair : m_Core->EnumTerminalFormFields(m_PageADP))
        fields.push_back(FormField::Create(m_Core, pair.Field, pair.Widget));
    return fields;
}

bool Page::FormFieldNameExists(const std::u16string& name) const
{
    if (m_PageADP.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    for (const Core::FieldWidgetPair& pair : m_Core->EnumTerminalFormFields(m_PageADP)) {
        bool match = false;
        AnyFormFieldAncestor(pair.Field, [&](const ADP::Dictionary_InteractiveForm_Field& node) {
            if (node.T.IsEmpty())
                return false;
            match = node.T->m_Value == name;
            return true;
        });
        if (match)
            return true;
    }
    return false;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
