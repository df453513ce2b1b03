#include "pdl/dal/annotations/FreeText.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

FreeText::FreeText(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::FreeText);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
