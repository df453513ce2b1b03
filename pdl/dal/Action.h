#pragma once
// An action (base of every action kind).
#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Action {
public:
    typedef boost::shared_ptr<Action> Ptr;
    typedef boost::shared_ptr<const Action> ConstPtr;

    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action() = default;

protected:
    Action() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
