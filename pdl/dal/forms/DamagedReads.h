#pragma once
// Reading a form's objects where the file may be damaged: an object that
// cannot be read is taken as absent, its errors kept for a warning.
#include "CEL/Error.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/DamageErrors.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// Whether reading `object` failed on damage of the file (missing, damaged
// or unparsable); then its errors, the object named where it is indirect,
// join `damage`. Any other failure is thrown on.
template <class Handle>
bool ReadDamaged(const Handle& object, CEL::Errors& damage)
{
    try {
        object.operator->();
    } catch (CEL::Errors& errors) {
        if (!COS::IsMissingOrDamaged(errors) && !COS::IsUnparsable(errors))
            throw;
        if (object.IsIndirect())
            PDL_ADD_BACK(errors, ERR_PDF_OBJECT_DAMAGED, object.GetObjID().objNo, object.GetObjID().genNo);
        damage.insert(damage.end(), errors.begin(), errors.end());
        return true;
    }
    return false;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
