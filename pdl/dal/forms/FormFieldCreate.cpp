/*
 * Turns a pair of field and widget handles into an object of the class that fits the field's type,
 * handing the core, the page and both handles to that class's constructor.
 */
#include "pdl/dal/forms/FormField.h"

#include "pdl/ErrorCodes.h"
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/ComboBox.h"
#include "pdl/dal/forms/ListBox.h"
#include "pdl/dal/forms/PushButton.h"
#include "pdl/dal/forms/RadioButton.h"
#include "pdl/dal/forms/Signature.h"
#include "pdl/dal/forms/Text.h"

// The factory of the field kinds: the one place that knows every kind, so
// that the field base includes none of them.

namespace Talvorennick {
namespace PDL {
namespace DAL {

FormField::Ptr FormField::Create(const boost::shared_ptr<Core>& core, const PageHandle& page,
                                 const FieldHandle& field, const FieldHandle& widget)
{
    // The page is not tested, so an empty one goes on to the constructors. Field and widget may be
    // one handle, as in the pairs Core::EnumTerminalFormFields makes for merged widgets.
    if (!core || field.IsEmpty() || widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Asked of the field, since a bare widget may have no field entries of its own.
    const FormField::Type type = GetType(field);
    switch (type) {
    case FormField::Type::PushButton:
        return Ptr(new PushButton(core, page, field, widget));
    case FormField::Type::RadioButton:
        return Ptr(new RadioButton(core, page, field, widget));
    case FormField::Type::CheckBox:
        return Ptr(new CheckBox(core, page, field, widget));
    case FormField::Type::Text:
        return Ptr(new Text(core, page, field, widget));
    case FormField::Type::ComboBox:
        return Ptr(new ComboBox(core, page, field, widget));
    case FormField::Type::ListBox:
        return Ptr(new ListBox(core, page, field, widget));
    case FormField::Type::Signature:
        return Ptr(new Signature(core, page, field, widget));
    }
    // Reached by a type without a case above. With no default label, compilers can warn about an
    // enumerator the switch lacks.
    PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(type));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
