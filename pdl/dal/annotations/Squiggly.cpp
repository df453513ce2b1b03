#include "pdl/dal/annotations/Squiggly.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Squiggly::Squiggly(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : TextMarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Squiggly);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
