/*
 * Wraps an existing annotation dictionary through the base class and then requires its type to be
 * ThreeD.
 */
#include "pdl/dal/annotations/ThreeD.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

ThreeD::ThreeD(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::ThreeD);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
