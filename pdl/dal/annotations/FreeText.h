#pragma once
// A free-text annotation: text shown directly on the page.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class FreeText : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<FreeText> Ptr;
    typedef boost::shared_ptr<const FreeText> ConstPtr;

    // Wraps an existing FreeText dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    FreeText(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    FreeText() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
