#pragma once
// A caret annotation: marks a place where text goes.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Caret : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Caret> Ptr;
    typedef boost::shared_ptr<const Caret> ConstPtr;

    // Wraps an existing Caret dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Caret(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Caret() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
