#pragma once
// A page of a document: a handle of the document core and the page dictionary.
// Each request for a page makes a new page object; page objects of one page
// share its state through the core. A page object denotes its dictionary, not
// a position: after pages move it reports its new number.
#include <cstdint>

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

    // A null core or an empty handle: "PDL::ERR_WRONG_PARAM".
    Page(const boost::shared_ptr<Core>& core, const ADP::Memory::SwapablePtr<ADP::Dictionary_Page>& page);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page() = default;

    // The 1-based place of the dictionary in the page list; a page no longer
    // in the list: "PDL::ERR_INCONSISTENCY" with its object number.
    std::uint32_t GetPageNo() const;
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Page>& GetPageADP() const { return PageADP; }
    const boost::shared_ptr<Core>& GetCore() const { return DocCore; }

protected:
    boost::shared_ptr<Core> DocCore;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageADP;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
