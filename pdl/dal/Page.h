#pragma once
// A page of a document: a handle of the document core and the page dictionary.
// Each request for a page makes a new page object; page objects of one page
// share its state through the core.
#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Page;
}
namespace DAL {

class Core;

class Page {
public:
    typedef boost::shared_ptr<Page> Ptr;
    typedef boost::shared_ptr<const Page> ConstPtr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;

    // A null core or an empty handle: "PDL::ERR_WRONG_PARAM".
    Page(boost::shared_ptr<Core> core, PageHandle page);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page();

    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }
    const PageHandle& GetPageADP() const { return m_Page; }

protected:
    // Empty, for stand-ins in tests of the layers above.
    Page() = default;

private:
    boost::shared_ptr<Core> m_Core;
    PageHandle m_Page;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
