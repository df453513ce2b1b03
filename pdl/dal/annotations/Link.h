#pragma once
// A link annotation: an area that runs an action or goes to a destination.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Link : public Annotation {
public:
    typedef boost::shared_ptr<Link> Ptr;
    typedef boost::shared_ptr<const Link> ConstPtr;

    // Wraps an existing Link dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Link(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Link() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
