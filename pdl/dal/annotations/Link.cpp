#include "pdl/dal/annotations/Link.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Link::Link(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::Link);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
