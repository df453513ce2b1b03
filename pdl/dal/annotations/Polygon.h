#pragma once
// A polygon annotation: a closed path through its vertices.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Polygon : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Polygon> Ptr;
    typedef boost::shared_ptr<const Polygon> ConstPtr;

    // Wraps an existing Polygon dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Polygon(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Polygon() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
