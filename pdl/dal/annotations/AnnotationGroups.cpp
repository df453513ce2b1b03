// Groups: markup annotations of a page that point at their primary through
// /IRT with /RT Group. They stay roots, and the primary holds nothing.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

std::vector<MarkupAnnotation::Ptr> Annotation::GetGroupSubordinates() const
{
    Dict();
    if (m_PageDict.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const std::shared_ptr<const AnnotAnswers> answers = m_Core->GetAnnotAnswers(m_PageDict);
    const std::vector<AnnotHandle>& found = answers->Find(AnnotAnswers::Subordinates, m_AnnotDict);
    std::vector<MarkupAnnotation::Ptr> members;
    members.reserve(found.size());
    for (const AnnotHandle& member : found)
        members.push_back(boost::dynamic_pointer_cast<MarkupAnnotation>(Create(m_Core, m_PageDict, member)));
    return members;
}

void Annotation::AddGroupSubordinate(MarkupAnnotation::Ptr member)
{
    Dict();
    if (m_PageDict.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (!member)
        PDL_THROW(ERR_WRONG_PARAM);
    if (!member->IsMarkupAnnotation())
        PDL_THROW(ERR_INCONSISTENCY);
    AnnotHandle handle = member->GetAnnotADP();
    if (!handle->markup.IRT.IsEmpty() || IsGroupSubordinate())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (member->GetPageADP().GetRef() != m_PageDict.GetRef())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // Its /IRT would name itself.
    if (handle.GetRef() == m_AnnotDict.GetRef())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    handle.MarkModified();
    handle->markup.IRT = m_AnnotDict;
    handle->markup.rt = ADP::Dictionary_Annotation::Markup::RT::Group;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
