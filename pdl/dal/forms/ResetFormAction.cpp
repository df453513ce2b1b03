/*
 * Turns a reset-form action dictionary into a field list and a mode, writes the pair back on
 * request, and runs it by resetting the chosen fields. Building or writing an action resets
 * nothing; that waits for Execute.
 */
#include "pdl/dal/forms/ResetFormAction.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Strings.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

ResetFormAction::ResetFormAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Type::ResetForm, dictionary, core)
{
    RequireType(dictionary, Type::ResetForm, false);
    DictionaryPtr self = dictionary;
    const ADP::Memory::AutoLockPtr pin(self);
    if (self->ResetForm_Fields.IsEmpty()) {
        m_Include = false;
        return;
    }
    FormReadFields(core, self->ResetForm_Fields, m_Fields);
    // The lowest bit alone decides: 2 reads as include mode, 3 as exclude mode, and 3 is written
    // back as 1.
    m_Include = (self->ResetForm_Flags & 1) == 0;
    m_EmptyFieldsRead = m_Fields.empty();
}

ResetFormAction::ResetFormAction(const boost::shared_ptr<Core> core, const std::vector<FormField::Ptr>& fields,
                                 const bool include)
    : Action(Type::ResetForm, core), m_Fields(fields), m_Include(include)
{
    CheckFormFieldList(m_Fields, m_Include);
}

Action::DictionaryPtr ResetFormAction::MakeADPObject() const
{
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Type::ResetForm;
    made->ResetForm_Fields = MakeFormFieldsEntry(m_Fields, m_EmptyFieldsRead);
    made->ResetForm_Flags = m_Include ? 0 : 1;
    return made;
}

void ResetFormAction::Execute()
{
    // The choice is asked for once, before the first reset, so the loop does not choose again as
    // values disappear.
    for (const FormField::Ptr& field : FormChosenFields(m_Fields, m_Include))
        field->Reset(true);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
