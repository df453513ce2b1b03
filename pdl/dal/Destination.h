/*
 * A non-copyable base that only derived classes can construct, meant to be held by shared
 * pointers; its virtual destructor allows deletion through the base.
 */
#pragma once
// A destination.
#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Destination {
public:
    typedef boost::shared_ptr<Destination> Ptr;
    typedef boost::shared_ptr<const Destination> ConstPtr;

    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    virtual ~Destination() = default;

protected:
    Destination() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
