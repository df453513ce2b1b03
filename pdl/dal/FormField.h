#pragma once
// Form fields: the base of every field kind and the seven kinds. A form-field
// object stands for one widget of a terminal field; its kind is fixed when it
// is made, from the field's inherited field type and flags. It keeps the
// document core alive.
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_InteractiveForm_Field;
}
namespace DAL {

class Core;

class FormField {
public:
    typedef boost::shared_ptr<FormField> Ptr;
    typedef boost::shared_ptr<const FormField> ConstPtr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field> FieldHandle;

    enum class Type : std::int32_t {
        PushButton = 0,  // button field with flag bit 0x10000 (tested first)
        RadioButton = 1, // button field with flag bit 0x8000
        CheckBox = 2,    // any other button field
        Text = 3,
        ComboBox = 4,    // choice field with flag bit 0x20000
        ListBox = 5,     // any other choice field
        Signature = 6
    };

    // The kind of the terminal field: its /FT and /Ff, or the nearest
    // ancestor's. No field type anywhere: "PDL::ERR_WRONG_PARAM".
    static Type KindOf(const FieldHandle& field);
    // A new object of the field's kind for one of its widgets. An empty core,
    // field or widget: "PDL::ERR_WRONG_PARAM"; the errors of KindOf.
    static Ptr Create(const boost::shared_ptr<Core>& core, const FieldHandle& field, const FieldHandle& widget);

    FormField(const FormField&) = delete;
    FormField& operator=(const FormField&) = delete;
    virtual ~FormField() = default;

    Type GetType() const { return m_Type; }
    // Whether the field or one of its ancestors has a value (/V).
    virtual bool HasValue() const;

    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }
    const FieldHandle& GetFieldADP() const { return m_Field; }
    const FieldHandle& GetWidgetADP() const { return m_Widget; }

protected:
    // A field object over nothing, for test doubles.
    explicit FormField(Type type) : m_Type(type) {}
    // An empty core, field or widget: "PDL::ERR_WRONG_PARAM".
    FormField(Type type, const boost::shared_ptr<Core>& core, const FieldHandle& field, const FieldHandle& widget);

private:
    const Type m_Type;
    // Declared first so that the handles go before the core.
    boost::shared_ptr<Core> m_Core;
    FieldHandle m_Field;
    FieldHandle m_Widget;
};

#define QVT_DAL_FIELD_KIND(Kind)                                                                        \
    class Kind : public FormField {                                                                     \
    public:                                                                                             \
        typedef boost::shared_ptr<Kind> Ptr;                                                            \
        Kind(const boost::shared_ptr<Core>& core, const FieldHandle& field, const FieldHandle& widget) \
            : FormField(Type::Kind, core, field, widget)                                                \
        {                                                                                               \
        }                                                                                               \
                                                                                                        \
    protected:                                                                                          \
        Kind() : FormField(Type::Kind) {}                                                               \
    };

QVT_DAL_FIELD_KIND(PushButton)
QVT_DAL_FIELD_KIND(RadioButton)
QVT_DAL_FIELD_KIND(CheckBox)
QVT_DAL_FIELD_KIND(Text)
QVT_DAL_FIELD_KIND(ComboBox)
QVT_DAL_FIELD_KIND(ListBox)

#undef QVT_DAL_FIELD_KIND

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
