#pragma once
// A wavy underline under quadrilaterals of text.
#include "pdl/dal/annotations/TextMarkupAnnotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Squiggly : public TextMarkupAnnotation {
public:
    typedef boost::shared_ptr<Squiggly> Ptr;
    typedef boost::shared_ptr<const Squiggly> ConstPtr;

    // Wraps an existing Squiggly dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Squiggly(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Squiggly() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
