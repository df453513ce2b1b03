#pragma once
// A circle annotation: an ellipse drawn inside its /Rect.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Circle : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Circle> Ptr;
    typedef boost::shared_ptr<const Circle> ConstPtr;

    // Wraps an existing Circle dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Circle(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Circle() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
