#pragma once
// Reading objects where the file may be damaged: an object that cannot be
// read is taken as absent, its errors kept for a warning.
#include "CEL/Error.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/DamageErrors.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// Whether `errors`, a failure to read `object` or what it holds, come of
// damage of the file (missing, damaged or unparsable); then the object is
// named in them where it is indirect. Any other failure is the caller's to
// throw on.
template <class Handle>
bool IsDamageOf(CEL::Errors& errors, const Handle& object)
{
    if (!COS::IsMissingOrDamaged(errors) && !COS::IsUnparsable(errors))
        return false;
    if (!object.IsEmpty() && object.IsIndirect())
        PDL_ADD_BACK(errors, ERR_PDF_OBJECT_DAMAGED, object.GetObjID().objNo, object.GetObjID().genNo);
    return true;
}

// Whether reading `object` failed on damage of the file; then its errors
// (IsDamageOf) join `damage`. Any other failure is thrown on.
template <class Handle>
bool ReadDamaged(const Handle& object, CEL::Errors& damage)
{
    try {
        object.operator->();
    } catch (CEL::Errors& errors) {
        if (!IsDamageOf(errors, object))
            throw;
        damage.insert(damage.end(), errors.begin(), errors.end());
        return true;
    }
    return false;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
