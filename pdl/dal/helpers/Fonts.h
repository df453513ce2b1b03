#pragma once
// The font cache of one document, owned by the document core. It starts
// empty.
#include <boost/noncopyable.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

class Fonts : private boost::noncopyable {
public:
    Fonts() = default;
    virtual ~Fonts() = default;
};

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
