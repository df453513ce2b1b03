// The check-box and radio-button functions: checked and default states,
// exported values and the other widgets of the same field. The two families
// are twins; each body is written once over the kind's class, so a check-box
// function refuses a radio-button handle (std::bad_cast) and the reverse.
#include <memory>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/RadioButton.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"
#include "qvt/Handles.h"

using namespace Talvorennick;

namespace {

using PDL::DAL::CheckBox;
using PDL::DAL::RadioButton;

template <class Kind>
void IsChecked(const char* qvtFunction, QVTField field, QVTBool* checked)
{
    QVT_CHECK_AT(1, field);
    QVT_CHECK_AT(2, checked);
    const bool on = QVT::FieldOf<Kind>(field)->IsChecked();
    *checked = on ? 1 : 0;
}

template <class Kind>
void SetChecked(const char* qvtFunction, QVTField field, QVTBool checked)
{
    QVT_CHECK_AT(1, field);
    QVT::FieldOf<Kind>(field)->SetChecked(checked != 0);
}

template <class Kind>
void IsDefaultChecked(const char* qvtFunction, QVTField field, QVTBool* checked)
{
    QVT_CHECK_AT(1, field);
    QVT_CHECK_AT(2, checked);
    const bool on = QVT::FieldOf<Kind>(field)->IsDefaultChecked();
    *checked = on ? 1 : 0;
}

template <class Kind>
void SetDefaultChecked(const char* qvtFunction, QVTField field, QVTBool checked)
{
    QVT_CHECK_AT(1, field);
    QVT::FieldOf<Kind>(field)->SetDefaultChecked(checked != 0);
}

template <class Kind>
void GetExportedValue(const char* qvtFunction, QVTField field, QVTString* value)
{
    QVT_CHECK_AT(1, field);
    QVT_CHECK_AT(2, value);
    std::wstring text = CEL::ToWStr(QVT::FieldOf<Kind>(field)->GetExportedValue());
    *value = QVT::Release(std::make_unique<QVT::String>(std::move(text)));
}

template <class Kind>
void SetExportedValue(const char* qvtFunction, QVTField field, const wchar_t* value)
{
    QVT_CHECK_AT(1, field);
    QVT_CHECK_AT(2, value);
    const boost::shared_ptr<Kind> kind = QVT::FieldOf<Kind>(field);
    kind->SetExportedValue(CEL::ToU16(std::wstring(value)));
}

// The other widgets of the handle's field, as new objects of its kind.
template <class Kind>
std::vector<typename Kind::Ptr> Group(QVTField field)
{
    return QVT::FieldOf<Kind>(field)->GetFieldsSameGroup();
}

template <class Kind>
void GetNumOfGroup(const char* qvtFunction, QVTField field, int* count)
{
    QVT_CHECK_AT(1, field);
    QVT_CHECK_AT(2, count);
    const std::size_t size = Group<Kind>(field).size();
    *count = QVT::ToInt(size, qvtFunction, __LINE__);
}

template <class Kind>
void GetGroup(const char* qvtFunction, QVTField field, int first, int count, QVTField* fields)
{
    QVT_CHECK_AT(1, field);
    QVT_CHECK_AT(2, first >= 0, first);
    QVT_CHECK_AT(3, count >= 1, count);
    QVT_CHECK_AT(4, fields);
    QVT::ToHandles<std::vector<typename Kind::Ptr>, QVT::Field>(Group<Kind>(field), static_cast<std::size_t>(first),
                                                                static_cast<std::size_t>(count), fields);
}

template <class Kind>
void GetAllGroup(const char* qvtFunction, QVTField field, QVTMemory* memory)
{
    QVT_CHECK_AT(1, field);
    QVT_CHECK_AT(2, memory);
    QVT::ToMemory<std::vector<typename Kind::Ptr>, QVT::Field>(Group<Kind>(field), memory);
}

} // namespace

// ---- Check boxes -----------------------------------------------------------

QVT_API QVTError QVTCheckBoxFieldIsChecked(QVTCheckBoxField field, QVTBool* checked)
{
    return QVT_CALL(IsChecked<CheckBox>(qvtFunction, field, checked););
}

QVT_API QVTError QVTCheckBoxFieldSetChecked(QVTCheckBoxField field, QVTBool checked)
{
    return QVT_CALL(SetChecked<CheckBox>(qvtFunction, field, checked););
}

QVT_API QVTError QVTCheckBoxFieldIsDefaultChecked(QVTCheckBoxField field, QVTBool* checked)
{
    return QVT_CALL(IsDefaultChecked<CheckBox>(qvtFunction, field, checked););
}

QVT_API QVTError QVTCheckBoxFieldSetDefaultChecked(QVTCheckBoxField field, QVTBool checked)
{
    return QVT_CALL(SetDefaultChecked<CheckBox>(qvtFunction, field, checked););
}

QVT_API QVTError QVTCheckBoxFieldGetExportedValue(QVTCheckBoxField field, QVTString* value)
{
    return QVT_CALL(GetExportedValue<CheckBox>(qvtFunction, field, value););
}

QVT_API QVTError QVTCheckBoxFieldSetExportedValue(QVTCheckBoxField field, const wchar_t* value)
{
    return QVT_CALL(SetExportedValue<CheckBox>(qvtFunction, field, value););
}

QVT_API QVTError QVTCheckBoxFieldGetNumOfGroupCheckBoxes(QVTCheckBoxField field, int* count)
{
    return QVT_CALL(GetNumOfGroup<CheckBox>(qvtFunction, field, count););
}

QVT_API QVTError QVTCheckBoxFieldGetGroupCheckBoxes(QVTCheckBoxField field, int first, int count,
                                                    QVTCheckBoxField* fields)
{
    return QVT_CALL(GetGroup<CheckBox>(qvtFunction, field, first, count, fields););
}

QVT_API QVTError QVTCheckBoxFieldGetAllGroupCheckBoxes(QVTCheckBoxField field, QVTMemory* memory)
{
    return QVT_CALL(GetAllGroup<CheckBox>(qvtFunction, field, memory););
}

// ---- Radio buttons ---------------------------------------------------------

QVT_API QVTError QVTRadioButtonFieldIsChecked(QVTRadioButtonField field, QVTBool* checked)
{
    return QVT_CALL(IsChecked<RadioButton>(qvtFunction, field, checked););
}

QVT_API QVTError QVTRadioButtonFieldSetChecked(QVTRadioButtonField field, QVTBool checked)
{
    return QVT_CALL(SetChecked<RadioButton>(qvtFunction, field, checked););
}

QVT_API QVTError QVTRadioButtonFieldIsDefaultChecked(QVTRadioButtonField field, QVTBool* checked)
{
    return QVT_CALL(IsDefaultChecked<RadioButton>(qvtFunction, field, checked););
}

QVT_API QVTError QVTRadioButtonFieldSetDefaultChecked(QVTRadioButtonField field, QVTBool checked)
{
    return QVT_CALL(SetDefaultChecked<RadioButton>(qvtFunction, field, checked););
}

QVT_API QVTError QVTRadioButtonFieldGetExportedValue(QVTRadioButtonField field, QVTString* value)
{
    return QVT_CALL(GetExportedValue<RadioButton>(qvtFunction, field, value););
}

QVT_API QVTError QVTRadioButtonFieldSetExportedValue(QVTRadioButtonField field, const wchar_t* value)
{
    return QVT_CALL(SetExportedValue<RadioButton>(qvtFunction, field, value););
}

QVT_API QVTError QVTRadioButtonFieldGetNumOfGroupRadioButtons(QVTRadioButtonField field, int* count)
{
    return QVT_CALL(GetNumOfGroup<RadioButton>(qvtFunction, field, count););
}

QVT_API QVTError QVTRadioButtonFieldGetGroupRadioButtons(QVTRadioButtonField field, int first, int count,
                                                         QVTRadioButtonField* fields)
{
    return QVT_CALL(GetGroup<RadioButton>(qvtFunction, field, first, count, fields););
}

QVT_API QVTError QVTRadioButtonFieldGetAllGroupRadioButtons(QVTRadioButtonField field, QVTMemory* memory)
{
    return QVT_CALL(GetAllGroup<RadioButton>(qvtFunction, field, memory););
}
