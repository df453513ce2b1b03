#include "pdl/dal/FormField.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/dal/FormFieldWalks.h"
#include "pdl/dal/Signature.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;

const std::int64_t FlagRadio = 0x8000;
const std::int64_t FlagPushButton = 0x10000;
const std::int64_t FlagCombo = 0x20000;

} // namespace

FormField::FormField(Type type, const boost::shared_ptr<Core>& core, const FieldHandle& field,
                     const FieldHandle& widget)
    : m_Type(type), m_Core(core), m_Field(field), m_Widget(widget)
{
    if (!m_Core || m_Field.IsEmpty() || m_Widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
}

FormField::Type FormField::KindOf(const FieldHandle& field)
{
    if (field.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    FieldDict::FieldType type = FieldDict::FieldType::None;
    AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        type = node.FT;
        return type != FieldDict::FieldType::None;
    });
    std::int64_t flags = 0;
    AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        if (node.Ff.IsEmpty())
            return false;
        flags = node.Ff->m_Value;
        return true;
    });
    switch (type) {
    case FieldDict::FieldType::Btn:
        if (flags & FlagPushButton)
            return Type::PushButton;
        return (flags & FlagRadio) ? Type::RadioButton : Type::CheckBox;
    case FieldDict::FieldType::Tx:
        return Type::Text;
    case FieldDict::FieldType::Ch:
        return (flags & FlagCombo) ? Type::ComboBox : Type::ListBox;
    case FieldDict::FieldType::Sig:
        return Type::Signature;
    default:
        PDL_THROW(ERR_WRONG_PARAM);
    }
}

FormField::Ptr FormField::Create(const boost::shared_ptr<Core>& core, const FieldHandle& field,
                                 const FieldHandle& widget)
{
    switch (KindOf(field)) {
    case Type::PushButton:
        return Ptr(new PushButton(core, field, widget));
    case Type::RadioButton:
        return Ptr(new RadioButton(core, field, widget));
    case Type::CheckBox:
        return Ptr(new CheckBox(core, field, widget));
    case Type::Text:
        return Ptr(new Text(core, field, widget));
    case Type::ComboBox:
        return Ptr(new ComboBox(core, field, widget));
    case Type::ListBox:
        return Ptr(new ListBox(core, field, widget));
    case Type::Signature:
        return Ptr(new Signature(core, field, widget));
    }
    PDL_THROW(ERR_WRONG_PARAM);
}

bool FormField::HasValue() const
{
    return AnyFormFieldAncestor(m_Field, [](const FieldDict& node) {
        return !node.V.IsEmpty() || !node.V_String.IsEmpty() || !node.V_Array.IsEmpty() ||
               !node.V_Signature.IsEmpty();
    });
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
