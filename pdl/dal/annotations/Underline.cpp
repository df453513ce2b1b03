#include "pdl/dal/annotations/Underline.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Underline::Underline(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : TextMarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Underline);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
