#pragma once
// The base of the annotations over quadrilaterals of text: Highlight,
// Underline, Squiggly and StrikeOut.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class TextMarkupAnnotation : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<TextMarkupAnnotation> Ptr;
    typedef boost::shared_ptr<const TextMarkupAnnotation> ConstPtr;

    // Wraps an existing text-markup dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    TextMarkupAnnotation(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    TextMarkupAnnotation() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
