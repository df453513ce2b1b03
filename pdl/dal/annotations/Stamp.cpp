#include "pdl/dal/annotations/Stamp.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Stamp::Stamp(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Stamp);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
