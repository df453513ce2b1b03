#include "pdl/dal/Page.h"

#include "pdl/adp/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Page::Page(const boost::shared_ptr<Core>& core, const PageHandle& page) : m_Core(core), m_PageADP(page)
{
    if (!m_Core || m_PageADP.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Page::~Page() = default;

bool Page::operator==(const Page& other) const
{
    if (m_PageADP.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return !other.m_PageADP.IsEmpty() && m_PageADP.GetRef() == other.m_PageADP.GetRef();
}

bool Page::IsValid() const
{
    return m_Core && !m_PageADP.IsEmpty();
}

std::uint32_t Page::GetPageNo() const
{
    if (m_PageADP.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const Core::PagesADP& pages = m_Core->PageList;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].GetRef() == m_PageADP.GetRef())
            return static_cast<std::uint32_t>(i + 1);
    const COS::ObjID id = m_PageADP.GetObjID();
    PDL_THROW(ERR_INCONSISTENCY, id.objNo, id.genNo);
}

double Page::GetUserUnit() const
{
    if (m_PageADP.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    PageHandle page = m_PageADP;
    return page->UserUnit;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
