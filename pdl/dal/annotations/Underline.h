#pragma once
// An underline under quadrilaterals of text.
#include "pdl/dal/annotations/TextMarkupAnnotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Underline : public TextMarkupAnnotation {
public:
    typedef boost::shared_ptr<Underline> Ptr;
    typedef boost::shared_ptr<const Underline> ConstPtr;

    // Wraps an existing Underline dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Underline(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Underline() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
