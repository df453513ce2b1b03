#include "pdl/dal/annotations/Caret.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Caret::Caret(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Caret);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
