#include "pdl/dal/annotations/Ink.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Ink::Ink(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Ink);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
