// The names of a field: full, partial, alternate and mapping name.
#include <string>

#include "pdl/dal/forms/FormField.h"
#include "qvt/ActionHandles.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

// A getter that always hands out a string handle.
#define QVT_FIELD_GET_NAME(Name, Getter)                                  \
    QVTError QVTFieldGet##Name(QVTField field, QVTString* name)           \
    {                                                                     \
        return QVT_CALL({                                                 \
            QVT_CHECK(field);                                             \
            QVT_CHECK(name);                                              \
            const DAL::FormField::Ptr held = QVT::FieldOf(field);         \
            *name = QVT::NewString(held->Getter());                       \
        });                                                               \
    }

// The macro parameter Name forms the function's name, while lowercase name stays the C parameter.
// QVT_CHECK turns its condition into text to find the argument's position, so the two spellings
// must stay distinct. The null check has to come before std::wstring(name), which is undefined for
// a null pointer. An empty string passes the check and reaches the setter.
#define QVT_FIELD_SET_NAME(Name, Setter)                                  \
    QVTError QVTFieldSet##Name(QVTField field, const wchar_t* name)       \
    {                                                                     \
        return QVT_CALL({                                                 \
            QVT_CHECK(field);                                             \
            QVT_CHECK(name);                                              \
            const DAL::FormField::Ptr held = QVT::FieldOf(field);         \
            held->Setter(std::wstring(name));                             \
        });                                                               \
    }

// Each line defines one C function: QVT_FIELD_SET_NAME(AltName, SetAltName) becomes
// QVTFieldSetAltName, which calls held->SetAltName. The full name gets a getter alone, and the
// alternate name a setter alone, because its getter follows a different rule for empty text and is
// written out below.
QVT_FIELD_GET_NAME(Name, GetName)
QVT_FIELD_GET_NAME(PartialName, GetPartialName)
QVT_FIELD_GET_NAME(MappingName, GetMappingName)
QVT_FIELD_SET_NAME(PartialName, SetPartialName)
QVT_FIELD_SET_NAME(AltName, SetAltName)
QVT_FIELD_SET_NAME(MappingName, SetMappingName)

#undef QVT_FIELD_GET_NAME
#undef QVT_FIELD_SET_NAME

// No alternate name, or an empty one, is a null handle.
QVTError QVTFieldGetAltName(QVTField field, QVTString* name)
{
    // A null handle here comes with a null error, so a caller must tell success by the returned
    // error and test *name before using it as a string.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(name);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *name = QVT::NewStringOrNull(held->GetAltName());
    });
}
