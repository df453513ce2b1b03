#pragma once
// An image of a document.
#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Image {
public:
    typedef boost::shared_ptr<Image> Ptr;
    typedef boost::shared_ptr<const Image> ConstPtr;

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

protected:
    Image() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
