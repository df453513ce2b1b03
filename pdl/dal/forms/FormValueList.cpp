// The value list of a form submission: what each chosen field sends, under
// which key.
#include <algorithm>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/ComboBox.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/forms/FormSubmission.h"
#include "pdl/dal/forms/ListBox.h"
#include "pdl/dal/forms/RadioButton.h"
#include "pdl/dal/forms/StateNames.h"
#include "pdl/dal/forms/Text.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::Type ValueKind;
typedef ADP::Memory::SwapablePtr<ADP::Name> NameHandle;


// --- Values read from the field dictionaries. Radio buttons, combo boxes
// and list boxes are read here until their kinds answer for themselves. ---

// The nearest /V name up the chain, else the nearest /DV name; `fromV`
// tells which. False when neither is found.
bool ButtonValue(const FieldHandle& field, std::string& value, bool* fromV = nullptr)
{
    for (NameHandle FieldDict::*member : {&FieldDict::V, &FieldDict::DV}) {
        const bool found = AnyFormFieldAncestor(field, [&](const FieldDict& node) {
            const NameHandle& name = node.*member;
            if (name.IsEmpty())
                return false;
            value = name->m_Value;
            return true;
        });
        if (found) {
            if (fromV)
                *fromV = member == &FieldDict::V;
            return true;
        }
    }
    return false;
}

// The texts of the nearest /V of a choice field (one text, or the array),
// else of the nearest /DV. `array` tells whether the value was an array.
bool ChoiceValue(const FieldHandle& field, std::vector<std::wstring>& values, bool* array = nullptr)
{
    values.clear();
    const struct {
        ADP::Memory::SwapablePtr<ADP::TextString> FieldDict::*text;
        FieldDict::TextList FieldDict::*list;
    } members[] = {{&FieldDict::V_String, &FieldDict::V_Array}, {&FieldDict::DV_String, &FieldDict::DV_Array}};
    for (const auto& member : members) {
        const bool found = AnyFormFieldAncestor(field, [&](const FieldDict& node) {
            if (!(node.*member.text).IsEmpty()) {
                values.push_back(CEL::ToWStr((node.*member.text)->m_Value));
                if (array)
                    *array = false;
                return true;
            }
            if (!(node.*member.list).IsEmpty()) {
                values = FormField::ADPArrayToStdArray(node.*member.list);
                if (array)
                    *array = true;
                return true;
            }
            return false;
        });
        if (found)
            return true;
    }
    return false;
}

// The options of the nearest /Opt up the chain.
std::vector<FormField::ChoiceOption> ChoiceOptions(const FieldHandle& field)
{
    std::vector<FormField::ChoiceOption> options;
    AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        if (node.Opt.IsEmpty())
            return false;
        options = FormField::ADPArrayToStdArray(node.Opt);
        return true;
    });
    return options;
}

// The on-state name of a radio button's widget: the first state other than
// "Off" of its normal, then down appearance; else its /AS; else "".
std::string RadioOnState(const FieldHandle& widget)
{
    const FieldHandle read = widget;
    if (!read->AP.IsEmpty()) {
        const ADP::Dictionary_AppearancePtr ap = read->AP;
        for (const auto& states : {ap->N_Dictionary, ap->D_Dictionary}) {
            if (states.IsEmpty())
                continue;
            for (const auto& entry : states->Entries)
                if (entry.first != kOffState)
                    return entry.first;
        }
    }
    if (!read->AS.IsEmpty() && read->AS->m_Value != kOffState)
        return read->AS->m_Value;
    return std::string();
}

// A check box field's value: the exported value of the widget whose
// on-state the field's value names, else "Off".
std::wstring CheckBoxValue(const FormField& field)
{
    std::string value;
    bool fromV = false;
    if (!ButtonValue(field.GetFieldADP(), value, &fromV) || value == kOffState)
        return L"Off";
    std::vector<FieldHandle> widgets;
    CheckBox::GetAllWidgets(field.GetFieldADP(), widgets);
    for (const FieldHandle& widget : widgets) {
        // The value names the on-state; a default value the exported value.
        const CheckBox::OnStateName name = CheckBox::GetOnStateName(field.GetFieldADP(), widget);
        if ((fromV ? name.back() : name.front()) == value)
            return CEL::ToWStr(StateNameToText(name.front()));
    }
    return L"Off";
}

template <class T>
const T& As(const FormField& field)
{
    const T* typed = dynamic_cast<const T*>(&field);
    if (!typed)
        PDL_THROW(ERR_INCONSISTENCY);
    return *typed;
}

bool HasEntryOf(const std::vector<FormValueEntry>& list, const std::wstring& name)
{
    return std::any_of(list.begin(), list.end(), [&](const FormValueEntry& e) { return e.Name == name; });
}

} // namespace

bool FormFieldHasValue(const FormField& field)
{
    switch (field.GetType()) {
    case ValueKind::RadioButton: {
        field.Validate();
        std::string value;
        return ButtonValue(field.GetFieldADP(), value);
    }
    case ValueKind::ComboBox: {
        field.Validate();
        std::vector<std::wstring> values;
        bool array = false;
        return ChoiceValue(field.GetFieldADP(), values, &array) && (!array || values.size() == 1);
    }
    case ValueKind::ListBox: {
        field.Validate();
        std::vector<std::wstring> values;
        return ChoiceValue(field.GetFieldADP(), values);
    }
    default:
        return field.HasValue();
    }
}

std::vector<FormValueEntry> MakeFormValueList(const std::vector<FormField::Ptr>& fields, bool includeNoValueFields)
{
    std::vector<FormValueEntry> list;
    list.reserve(fields.size());
    for (const FormField::Ptr& pointer : fields) {
        const FormField& field = *pointer;
        const std::wstring name = field.GetName();
        const std::wstring key = field.GetMappingName();
        const ValueKind kind = field.GetType();
        // A signature is sent as a field without value.
        const bool hasValue = kind != ValueKind::Signature && FormFieldHasValue(field);
        if (!hasValue) {
            if (!includeNoValueFields)
                continue;
            if (kind == ValueKind::RadioButton || kind == ValueKind::CheckBox) {
                if (!HasEntryOf(list, name))
                    list.push_back({name, key, L"Off"});
            } else {
                list.push_back({name, key, std::wstring()});
            }
            continue;
        }
        switch (kind) {
        case ValueKind::PushButton:
            PDL_THROW(ERR_INCONSISTENCY);
        case ValueKind::RadioButton: {
            As<RadioButton>(field);
            std::string value;
            ButtonValue(field.GetFieldADP(), value);
            const std::string on = RadioOnState(field.GetWidgetADP());
            if (!on.empty() && value == on) {
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [&](const FormValueEntry& e) { return e.Name == name; }),
                           list.end());
                list.push_back({name, key, CEL::ToWStr(StateNameToText(on))});
            } else if (!HasEntryOf(list, name)) {
                list.push_back({name, key, L"Off"});
            }
            break;
        }
        case ValueKind::CheckBox:
            // One entry per field, from the field's value, whichever of its
            // widgets is checked.
            As<CheckBox>(field);
            if (!HasEntryOf(list, name))
                list.push_back({name, key, CheckBoxValue(field)});
            break;
        case ValueKind::Text:
            list.push_back({name, key, CEL::ToWStr(As<Text>(field).GetText())});
            break;
        case ValueKind::ComboBox: {
            As<ComboBox>(field);
            std::vector<std::wstring> values;
            ChoiceValue(field.GetFieldADP(), values);
            if (values.size() != 1)
                PDL_THROW(ERR_INCONSISTENCY);
            list.push_back({name, key, values.front()});
            break;
        }
        case ValueKind::ListBox: {
            As<ListBox>(field);
            std::vector<std::wstring> values;
            ChoiceValue(field.GetFieldADP(), values);
            // The selected options in option order, each by its export text.
            const std::vector<FormField::ChoiceOption> options = ChoiceOptions(field.GetFieldADP());
            std::vector<std::wstring> selected;
            for (const FormField::ChoiceOption& option : options)
                if (std::find(values.begin(), values.end(), option.Export) != values.end())
                    selected.push_back(option.Export);
            if (selected.empty())
                list.push_back({name, key, std::wstring()});
            else if (selected.size() == 1)
                list.push_back({name, key, selected.front()});
            else
                for (const std::wstring& value : selected)
                    list.push_back({name, key + L"[]", value});
            break;
        }
        default:
            PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(kind));
        }
    }
    return list;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
