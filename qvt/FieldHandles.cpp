/*
 * Wraps form fields in handles, takes them out again, and turns the document layer's field kinds
 * into public type numbers. Handle and caller share ownership of a field. The number table is
 * indexed by the layer's enum, and compile-time checks tie both numberings together.
 */
#include "qvt/FieldHandles.h"

#include <cstdint>
#include <memory>

#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace QVT {

namespace {

typedef DAL::FormField::Type Kind;

// The public type of each kind, indexed by DAL::FormField::Type.
constexpr std::int32_t kFieldTypes[] = {QVT_FIELD_PUSH_BUTTON, QVT_FIELD_RADIO_BUTTON, QVT_FIELD_CHECK_BOX,
                                        QVT_FIELD_TEXT_BOX,    QVT_FIELD_COMBO_BOX,    QVT_FIELD_LIST_BOX,
                                        QVT_FIELD_SIGNATURE};

// Signature is taken to be the highest kind; its value plus 1 must equal the table's length.
static_assert(sizeof kFieldTypes / sizeof kFieldTypes[0] == static_cast<std::size_t>(Kind::Signature) + 1,
              "one public type per field kind");
// Catches a reordering of the enum, which the length check alone would let pass.
static_assert(kFieldTypes[static_cast<int>(Kind::PushButton)] == QVT_FIELD_PUSH_BUTTON &&
                  kFieldTypes[static_cast<int>(Kind::RadioButton)] == QVT_FIELD_RADIO_BUTTON &&
                  kFieldTypes[static_cast<int>(Kind::CheckBox)] == QVT_FIELD_CHECK_BOX &&
                  kFieldTypes[static_cast<int>(Kind::Text)] == QVT_FIELD_TEXT_BOX &&
                  kFieldTypes[static_cast<int>(Kind::ComboBox)] == QVT_FIELD_COMBO_BOX &&
                  kFieldTypes[static_cast<int>(Kind::ListBox)] == QVT_FIELD_LIST_BOX &&
                  kFieldTypes[static_cast<int>(Kind::Signature)] == QVT_FIELD_SIGNATURE,
              "each field kind has the public type of its name");
// The numbers the interface has always given the kinds, which the header's
// names stand for.
static_assert(QVT_FIELD_TEXT_BOX == 0 && QVT_FIELD_COMBO_BOX == 1 && QVT_FIELD_LIST_BOX == 2 &&
                  QVT_FIELD_CHECK_BOX == 3 && QVT_FIELD_RADIO_BUTTON == 4 && QVT_FIELD_PUSH_BUTTON == 5 &&
                  QVT_FIELD_SIGNATURE == 6,
              "the public numbering of the field kinds");

} // namespace

boost::shared_ptr<DAL::FormField> FieldOf(QVTField field)
{
    // Returns a shared pointer of its own, so the field outlives a handle released meanwhile.
    return Cast<Field>(field).m_Field;
}

QVTField NewFieldHandle(boost::shared_ptr<DAL::FormField> field)
{
    return Release(std::make_unique<Field>(std::move(field)));
}

int PublicFieldType(int kind)
{
    // The negative test comes before the cast, which would turn -1 into a huge index. Kinds 0 to 6
    // pass; 7 throws.
    if (kind < 0 || static_cast<std::size_t>(kind) >= sizeof kFieldTypes / sizeof kFieldTypes[0])
        QVT_THROW(ErrorCode::inconsistency, kind);
    // For example, kind 0 is the push button and gives 5.
    return kFieldTypes[kind];
}

} // namespace QVT
} // namespace Talvorennick
