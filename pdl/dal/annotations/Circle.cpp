#include "pdl/dal/annotations/Circle.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Circle::Circle(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Circle);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
