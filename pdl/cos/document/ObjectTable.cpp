// Existence, listing, creation and deletion of indirect objects. These work
// on the cross-reference table only: nothing is written, and a deleted
// object's bytes stay in the file. Hidden objects (the encryption dictionary,
// cross-reference streams, object streams) count as absent throughout.
#include "pdl/cos/document/Document.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/CRTSnapshots.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

bool Document::CheckIfIndirectObjectExists(const ObjID& id) const
{
    return m_CRT->Exists(id);
}

bool Document::CheckIfIndirectObjectExists(const Object& reference) const
{
    if (reference.type != Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(reference.type));
    return CheckIfIndirectObjectExists(reference.id);
}

void Document::GetExistingIndirectObjects(std::vector<ObjID>& ids, std::size_t first, std::size_t count) const
{
    m_CRT->GetExisting(ids, first, count);
}

ObjID Document::CreateIndirectObject()
{
    const ObjID id = CRTGetFreeEntry(true);
    m_Snapshots->SetModified();
    return id;
}

void Document::CreateIndirectObject(const ObjID& id)
{
    CRTGetFreeEntry(id);
    m_Snapshots->SetModified();
}

void Document::DeleteIndirectObject(const ObjID& id)
{
    if (!id.IsValid() || id == m_CatalogID || id == m_DocInfoID)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_CRT->IsHidden(id.objNo))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // A new object has no place in the file yet.
    const CRTEntry& entry = CRTGetObjEntry(id);
    const bool stored = entry.m_Container != 0 || entry.m_Position != 0;
    CRTFreeEntry(id);
    if (stored)
        m_StoredObjectFreed = true;
    m_Snapshots->SetModified();
}

void Document::DeleteIndirectObject(const Object& reference)
{
    if (reference.type != Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM);
    DeleteIndirectObject(reference.id);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
