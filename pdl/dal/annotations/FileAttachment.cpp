#include "pdl/dal/annotations/FileAttachment.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

FileAttachment::FileAttachment(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::FileAttachment);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
