#include "pdl/dal/annotations/StickyNote.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

StickyNote::StickyNote(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Text);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
