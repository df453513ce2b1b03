#pragma once
// A font of a document.
#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Font {
public:
    typedef boost::shared_ptr<Font> Ptr;
    typedef boost::shared_ptr<const Font> ConstPtr;

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

protected:
    Font() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
