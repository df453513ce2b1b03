#pragma once
// A square annotation: a rectangle drawn inside its /Rect.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Square : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Square> Ptr;
    typedef boost::shared_ptr<const Square> ConstPtr;

    // Wraps an existing Square dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Square(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Square() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
