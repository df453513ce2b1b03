#pragma once
// The signing request of a document: the signature dictionary's id, whose
// identity signs, and the dictionary itself, which a save holds back from
// the objects it writes and writes last, with placeholders for the byte
// ranges and the signature. It is not part of the table snapshots.
#include "pdl/cos/ObjID.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/SignatureTypes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class SignRequest {
public:
    bool IsPending() const { return m_ID.objNo != 0; }
    // The pending request is for this id.
    bool Holds(const ObjID& id) const { return IsPending() && id == m_ID; }
    const ObjID& GetID() const { return m_ID; }
    const SigCertSel& GetSelection() const { return m_Selection; }
    // The dictionary held back during a save; an empty object before.
    const Object& GetDictionary() const { return m_Dictionary; }

    // A request already pending: "PDL::ERR_OBJECT_ALREADY_EXISTS".
    void Set(const ObjID& signatureID, const SigCertSel& selection);
    void HoldBack(const Object& dictionary) { m_Dictionary = dictionary; }
    void Clear();

private:
    ObjID m_ID;
    Object m_Dictionary;
    SigCertSel m_Selection;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
