#pragma once
// An ink annotation: freehand paths.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Ink : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Ink> Ptr;
    typedef boost::shared_ptr<const Ink> ConstPtr;

    // Wraps an existing Ink dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Ink(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Ink() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
