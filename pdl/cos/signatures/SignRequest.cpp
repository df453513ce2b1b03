/*
 * Holds at most one signing request: while one is pending, another is refused.
 */
#include "pdl/cos/signatures/SignRequest.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

void SignRequest::Set(const ObjID& signatureID, const SigCertSel& selection)
{
    // Checked before any assignment, so a refused call leaves the pending request intact.
    if (IsPending())
        PDL_THROW(ERR_OBJECT_ALREADY_EXISTS);
    m_ID = signatureID;
    m_Selection = selection;
}

void SignRequest::Clear()
{
    m_ID = ObjID();
    m_Dictionary = Object();
    m_Selection = SigCertSel();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
