#pragma once
// A line through quadrilaterals of text.
#include "pdl/dal/annotations/TextMarkupAnnotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class StrikeOut : public TextMarkupAnnotation {
public:
    typedef boost::shared_ptr<StrikeOut> Ptr;
    typedef boost::shared_ptr<const StrikeOut> ConstPtr;

    // Wraps an existing StrikeOut dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    StrikeOut(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    StrikeOut() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
