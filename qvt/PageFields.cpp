// The form fields of a page through the C interface: the lists of every field
// and of one kind, and new fields of the seven kinds on the page.
#include <memory>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/ComboBox.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/ListBox.h"
#include "pdl/dal/forms/PushButton.h"
#include "pdl/dal/forms/RadioButton.h"
#include "pdl/dal/forms/Signature.h"
#include "pdl/dal/forms/Text.h"
#include "qvt/FieldHandles.h"
#include "qvt/FieldLists.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"
#include "qvt/Handles.h"
#include "qvt/PageOf.h"
#include "qvt/PageUnits.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
using QVT::PageOf;

namespace {

typedef std::vector<DAL::FormField::Ptr> Fields;

std::u16string ToName(const wchar_t* name)
{
    std::u16string converted;
    CEL::WStrToU16(name, converted);
    return converted;
}

} // namespace

QVTError QVTPageGetNumOfFields(QVTPage page, int* count)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(count);
        const DAL::Page::Ptr held = PageOf(page);
        *count = QVT::ToInt(held->GetFormFields().size(), qvtFunction, __LINE__);
    });
}

QVTError QVTPageGetFields(QVTPage page, int first, int count, QVTField* fields)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(first >= 0, first);
        QVT_CHECK(count >= 1, count);
        QVT_CHECK(fields);
        const DAL::Page::Ptr held = PageOf(page);
        QVT::ToHandles<Fields, QVT::Field>(held->GetFormFields(), static_cast<std::size_t>(first),
                                           static_cast<std::size_t>(count), fields);
    });
}

QVTError QVTPageGetAllFields(QVTPage page, QVTMemory* memory)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(memory);
        const DAL::Page::Ptr held = PageOf(page);
        QVT::ToMemory<Fields, QVT::Field>(held->GetFormFields(), memory);
    });
}

#define QVT_PAGE_FIELD_KIND(Name, KindValue) QVT_FIELD_KIND_FUNCTIONS(Page, Name, KindValue)
QVT_FIELD_KINDS(QVT_PAGE_FIELD_KIND)
#undef QVT_PAGE_FIELD_KIND

// A new field named `name` at the rectangle of two opposite corners.
#define QVT_PAGE_CREATE_FIELD(Name, Adder)                                                                   \
    QVTError QVTPageCreate##Name##Field(QVTPage page, const wchar_t* name, double x1, double y1, double x2,  \
                                       double y2, QVT##Name##Field* field)                                  \
    {                                                                                                        \
        return QVT_CALL({                                                                                    \
            QVT_CHECK(page);                                                                                 \
            QVT_CHECK(name);                                                                                 \
            QVT_CHECK(field);                                                                                \
            const DAL::Page::Ptr held = PageOf(page);                                                        \
            const std::u16string converted = ToName(name);                                                   \
            const PDL::RectAltUS rect = QVT::ToUserSpace(*held, x1, y1, x2, y2);                             \
            *field = QVT::NewFieldHandle(held->Adder(converted, rect));                                            \
        });                                                                                                  \
    }

QVT_PAGE_CREATE_FIELD(TextBox, AddText)
QVT_PAGE_CREATE_FIELD(ComboBox, AddComboBox)
QVT_PAGE_CREATE_FIELD(ListBox, AddListBox)
QVT_PAGE_CREATE_FIELD(PushButton, AddPushButton)
QVT_PAGE_CREATE_FIELD(Signature, AddSignature)

#undef QVT_PAGE_CREATE_FIELD

// A new field named `name`, or a further widget of `existing`: exactly one
// of the two is given.
#define QVT_PAGE_CREATE_BUTTON_FIELD(Name, Class, Adder)                                                     \
    QVTError QVTPageCreate##Name##Field(QVTPage page, const wchar_t* name, QVT##Name##Field existing,       \
                                       double x1, double y1, double x2, double y2, QVT##Name##Field* field) \
    {                                                                                                        \
        return QVT_CALL({                                                                                    \
            QVT_CHECK(page);                                                                                 \
            QVT_CHECK((name == nullptr) != (existing == nullptr), name == nullptr, existing == nullptr);     \
            QVT_CHECK(field);                                                                                \
            const DAL::Page::Ptr held = PageOf(page);                                                        \
            if (name) {                                                                                      \
                const std::u16string converted = ToName(name);                                               \
                *field = QVT::NewFieldHandle(held->Adder(converted, QVT::ToUserSpace(*held, x1, y1, x2, y2)));      \
            } else {                                                                                         \
                const DAL::Class::Ptr given =                                                                \
                    boost::dynamic_pointer_cast<DAL::Class>(QVT::Cast<QVT::Field>(existing).m_Field);        \
                *field = QVT::NewFieldHandle(held->Adder(given, QVT::ToUserSpace(*held, x1, y1, x2, y2)));         \
            }                                                                                                \
        });                                                                                                  \
    }

QVT_PAGE_CREATE_BUTTON_FIELD(CheckBox, CheckBox, AddCheckBox)
QVT_PAGE_CREATE_BUTTON_FIELD(RadioButton, RadioButton, AddRadioButton)

#undef QVT_PAGE_CREATE_BUTTON_FIELD
