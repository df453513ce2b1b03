#include "pdl/dal/annotations/PolyLine.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

PolyLine::PolyLine(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::PolyLine);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
