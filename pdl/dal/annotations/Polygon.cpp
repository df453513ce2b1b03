#include "pdl/dal/annotations/Polygon.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Polygon::Polygon(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Polygon);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
