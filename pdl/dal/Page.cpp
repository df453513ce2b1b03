#include "pdl/dal/Page.h"

#include "pdl/adp/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Page::Page(boost::shared_ptr<Core> core, PageHandle page) : m_Core(std::move(core)), m_Page(std::move(page))
{
    if (!m_Core || m_Page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Page::~Page() = default;

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
