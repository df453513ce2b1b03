#include "pdl/dal/Page.h"

#include "pdl/dal/Core.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Page::Page(const boost::shared_ptr<Core>& core, const ADP::Memory::SwapablePtr<ADP::Dictionary_Page>& page)
    : DocCore(core), PageADP(page)
{
    if (!DocCore || PageADP.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
}

std::uint32_t Page::GetPageNo() const
{
    const Core::PagesADP& pages = DocCore->PageList;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].GetRef() == PageADP.GetRef())
            return static_cast<std::uint32_t>(i + 1);
    PDL_THROW(ERR_INCONSISTENCY, PageADP.GetObjID().objNo);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
