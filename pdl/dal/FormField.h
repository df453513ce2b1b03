#pragma once
// Form fields: the base of every field kind and the seven kinds. A form-field
// object stands for one widget of a terminal field; its kind is fixed when it
// is made, from the field's inherited field type and flags.
#include <cstdint>

#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class FormField {
public:
    typedef boost::shared_ptr<FormField> Ptr;
    typedef boost::shared_ptr<const FormField> ConstPtr;

    enum class Type : std::int32_t {
        PushButton = 0,  // button field with flag bit 0x10000 (tested first)
        RadioButton = 1, // button field with flag bit 0x8000
        CheckBox = 2,    // any other button field
        Text = 3,
        ComboBox = 4,    // choice field with flag bit 0x20000
        ListBox = 5,     // any other choice field
        Signature = 6
    };

    FormField(const FormField&) = delete;
    FormField& operator=(const FormField&) = delete;
    virtual ~FormField() = default;

    Type GetType() const { return m_Type; }

protected:
    explicit FormField(Type type) : m_Type(type) {}

private:
    const Type m_Type;
};

class PushButton : public FormField {
public:
    typedef boost::shared_ptr<PushButton> Ptr;

protected:
    PushButton() : FormField(Type::PushButton) {}
};

class RadioButton : public FormField {
public:
    typedef boost::shared_ptr<RadioButton> Ptr;

protected:
    RadioButton() : FormField(Type::RadioButton) {}
};

class CheckBox : public FormField {
public:
    typedef boost::shared_ptr<CheckBox> Ptr;

protected:
    CheckBox() : FormField(Type::CheckBox) {}
};

class Text : public FormField {
public:
    typedef boost::shared_ptr<Text> Ptr;

protected:
    Text() : FormField(Type::Text) {}
};

class ComboBox : public FormField {
public:
    typedef boost::shared_ptr<ComboBox> Ptr;

protected:
    ComboBox() : FormField(Type::ComboBox) {}
};

class ListBox : public FormField {
public:
    typedef boost::shared_ptr<ListBox> Ptr;

protected:
    ListBox() : FormField(Type::ListBox) {}
};

class Signature : public FormField {
public:
    typedef boost::shared_ptr<Signature> Ptr;

protected:
    Signature() : FormField(Type::Signature) {}
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
