#pragma once
// The document of the document layer. The C interface holds it through a
// shared pointer and touches nothing else of it.
#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Document {
public:
    typedef boost::shared_ptr<Document> Ptr;
    typedef boost::shared_ptr<const Document> ConstPtr;

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() = default;

protected:
    Document() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
