#include "pdl/dal/annotations/Line.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Line::Line(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Line);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
