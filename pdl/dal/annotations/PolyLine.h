#pragma once
// A polyline annotation: an open path through its vertices.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class PolyLine : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<PolyLine> Ptr;
    typedef boost::shared_ptr<const PolyLine> ConstPtr;

    // Wraps an existing PolyLine dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    PolyLine(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    PolyLine() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
