// What the form actions share of their field lists: the checks of a list,
// the /Fields entry made from one, and the fields an action works on in
// exclude mode.
//
// The form actions (hide, reset form, submit form) and their field finders
// (ActionTargets, ActionFormFields, this file) live in forms/, not actions/:
// they resolve their targets to form fields and annotations and change
// them, and annotations/ (links) and forms/ stand on actions/, so in
// actions/ they would include the folders above it. actions/ keeps the base
// class and the actions that need no fields.
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

void Action::CheckFormFieldList(const std::vector<FormField::Ptr>& list, bool include)
{
    if (list.empty() && include)
        PDL_THROW(ERR_WRONG_PARAM);
    for (const FormField::Ptr& field : list)
        if (!field)
            PDL_THROW(ERR_WRONG_PARAM);
}

Action::FieldListPtr Action::MakeFormFieldsEntry(const std::vector<FormField::Ptr>& list, bool keepEmpty) const
{
    if (list.empty() && !keepEmpty)
        return FieldListPtr();
    FieldListPtr array(new ADP::Dictionary_Action::FieldList());
    FormWriteFields(list, array);
    return array;
}

std::vector<FormField::Ptr> Action::FormChosenFields(const std::vector<FormField::Ptr>& list, bool include) const
{
    if (include)
        return list;
    std::vector<FormField::Ptr> chosen;
    for (const Core::PageHandle& page : m_Core->PageList()) {
        if (page.IsEmpty())
            continue;
        for (const Core::FieldWidgetPair& pair : m_Core->EnumTerminalFormFields(page)) {
            const FormField::Ptr field = FormField::Create(m_Core, page, pair.Field, pair.Widget);
            bool listed = false;
            for (const FormField::Ptr& entry : list)
                if (*field == *entry) {
                    listed = true;
                    break;
                }
            if (!listed)
                chosen.push_back(field);
        }
    }
    return chosen;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
