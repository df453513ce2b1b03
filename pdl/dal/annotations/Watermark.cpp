#include "pdl/dal/annotations/Watermark.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Watermark::Watermark(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::Watermark);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
