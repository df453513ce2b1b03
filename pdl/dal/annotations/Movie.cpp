/*
 * Wraps the dictionary of an existing movie annotation, with a constructor that refuses any other
 * subtype.
 */
#include "pdl/dal/annotations/Movie.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Movie::Movie(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::Movie);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
