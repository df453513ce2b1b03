#pragma once
// A highlight over quadrilaterals of text.
#include "pdl/dal/annotations/TextMarkupAnnotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Highlight : public TextMarkupAnnotation {
public:
    typedef boost::shared_ptr<Highlight> Ptr;
    typedef boost::shared_ptr<const Highlight> ConstPtr;

    // Wraps an existing Highlight dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Highlight(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Highlight() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
