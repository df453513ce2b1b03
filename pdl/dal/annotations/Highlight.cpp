#include "pdl/dal/annotations/Highlight.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Highlight::Highlight(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : TextMarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Highlight);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
