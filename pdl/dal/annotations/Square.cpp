#include "pdl/dal/annotations/Square.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Square::Square(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Square);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
