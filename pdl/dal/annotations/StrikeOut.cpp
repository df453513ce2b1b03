#include "pdl/dal/annotations/StrikeOut.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

StrikeOut::StrikeOut(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : TextMarkupAnnotation(annotation, page, core)
{
    RequireType(Type::StrikeOut);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
