#pragma once
// Field handles: one handle class (Field) for every kind, signatures
// included; the typed names of the public header (QVTTextBoxField, ...) only
// say which functions accept a handle. A function of a typed family casts the
// field to its kind's class and fails with std::bad_cast for another kind, as
// for a handle of another family. Also the public type numbers of the kinds.
#include <typeinfo>

#include <boost/shared_ptr.hpp>

#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace Talvorennick {
namespace QVT {

// The field behind the handle (any kind); another family: std::bad_cast.
boost::shared_ptr<DAL::FormField> FieldOf(QVTField field);

// The field behind the handle as the class of its kind (DAL::Text,
// DAL::ComboBox, DAL::TwoStateButton, ...); another family or kind:
// std::bad_cast. The caller includes the kind's header.
template <class Kind>
boost::shared_ptr<Kind> FieldOf(QVTField field)
{
    boost::shared_ptr<Kind> kind = boost::dynamic_pointer_cast<Kind>(FieldOf(field));
    if (!kind)
        throw std::bad_cast();
    return kind;
}

// The field, already taken from its handle, as the class of its kind; for
// functions that check arguments between the family and the kind cast.
// Another kind: std::bad_cast.
template <class Kind>
boost::shared_ptr<Kind> KindOf(const boost::shared_ptr<DAL::FormField>& field)
{
    boost::shared_ptr<Kind> kind = boost::dynamic_pointer_cast<Kind>(field);
    if (!kind)
        throw std::bad_cast();
    return kind;
}

// A new handle sharing the field.
QVTField NewFieldHandle(boost::shared_ptr<DAL::FormField> field);

// The public type of a field kind (DAL::FormField::Type 0 to 6): text 0,
// combo box 1, list box 2, check box 3, radio button 4, push button 5,
// signature 6.
int PublicFieldType(int kind);

} // namespace QVT
} // namespace Talvorennick
