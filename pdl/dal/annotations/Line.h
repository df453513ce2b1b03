#pragma once
// A line annotation: one straight line with optional endings and caption.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Line : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Line> Ptr;
    typedef boost::shared_ptr<const Line> ConstPtr;

    // Wraps an existing Line dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Line(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Line() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
