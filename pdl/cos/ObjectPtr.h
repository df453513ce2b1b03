#pragma once
// Shared pointers to PDF object values, usable where COS::Object is incomplete.
#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace COS {

class Object;
typedef boost::shared_ptr<Object> ObjectPtr;
typedef boost::shared_ptr<const Object> ConstObjectPtr;

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
