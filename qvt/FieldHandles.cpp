#include "qvt/FieldHandles.h"

#include <cstdint>
#include <memory>

#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace QVT {

namespace {

typedef DAL::FormField::Type Kind;

// Indexed by DAL::FormField::Type.
constexpr std::int32_t kFieldTypes[] = {5, 4, 3, 0, 1, 2, 6};

static_assert(sizeof kFieldTypes / sizeof kFieldTypes[0] == static_cast<std::size_t>(Kind::Signature) + 1,
              "one public type per field kind");
static_assert(kFieldTypes[static_cast<int>(Kind::Text)] == 0 && kFieldTypes[static_cast<int>(Kind::PushButton)] == 5 &&
                  kFieldTypes[static_cast<int>(Kind::ListBox)] == 2 &&
                  kFieldTypes[static_cast<int>(Kind::Signature)] == 6,
              "the public numbering of the field kinds");

} // namespace

boost::shared_ptr<DAL::FormField> FieldOf(QVTField field)
{
    return Cast<Field>(field).m_Field;
}

QVTField NewFieldHandle(boost::shared_ptr<DAL::FormField> field)
{
    return Release(std::make_unique<Field>(std::move(field)));
}

int PublicFieldType(int kind)
{
    if (kind < 0 || static_cast<std::size_t>(kind) >= sizeof kFieldTypes / sizeof kFieldTypes[0])
        QVT_THROW(ErrorCode::inconsistency, kind);
    return kFieldTypes[kind];
}

} // namespace QVT
} // namespace Talvorennick
