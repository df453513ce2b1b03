#pragma once
// A page of a document: a handle of the document core and the page dictionary.
// Each request for a page makes a new page object; page objects of one page
// share its state through the core.
#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Page {
public:
    typedef boost::shared_ptr<Page> Ptr;
    typedef boost::shared_ptr<const Page> ConstPtr;

    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page() = default;

protected:
    Page() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
