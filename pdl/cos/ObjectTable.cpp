// Existence, listing, creation and deletion of indirect objects. These work
// on the cross-reference table only: nothing is written, and a deleted
// object's bytes stay in the file. Hidden objects (the encryption dictionary,
// cross-reference streams, object streams) count as absent throughout.
#include "pdl/cos/Document.h"

#include <algorithm>

#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

bool Document::CheckIfIndirectObjectExists(const ObjID& id) const
{
    if (!id.IsValid())
        return false;
    return FindObjEntry(id) != std::string::npos && !IsHidden(id.objNo);
}

bool Document::CheckIfIndirectObjectExists(const Object& reference) const
{
    if (reference.type != Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(reference.type));
    return CheckIfIndirectObjectExists(reference.id);
}

void Document::GetExistingIndirectObjects(std::vector<ObjID>& ids, std::size_t first, std::size_t count) const
{
    ids.clear();
    if (first >= m_CRTEntries.size())
        return;
    const std::size_t limit = count == 0 ? m_CRTEntries.size() : count;
    ids.reserve(std::min(limit, m_CRTEntries.size() - first));
    for (std::size_t i = first; i < m_CRTEntries.size() && ids.size() < limit; ++i) {
        const CRTEntry& entry = m_CRTEntries[i];
        // A damaged file can give an in-use entry generation 65535, which no
        // object may carry: such an id does not exist and is not listed.
        if (entry.IsInUse() && entry.m_ID.IsValid() && !IsHidden(entry.m_ID.objNo))
            ids.push_back(entry.m_ID);
    }
}

ObjID Document::CreateIndirectObject()
{
    const ObjID id = CRTGetFreeEntry(true);
    m_Modified = true;
    return id;
}

void Document::CreateIndirectObject(const ObjID& id)
{
    CRTGetFreeEntry(id);
    m_Modified = true;
}

void Document::DeleteIndirectObject(const ObjID& id)
{
    if (!id.IsValid() || id == m_CatalogID || id == m_DocInfoID)
        PDL_THROW(ERR_WRONG_PARAM);
    if (IsHidden(id.objNo))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    CRTFreeEntry(id);
    m_Modified = true;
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
