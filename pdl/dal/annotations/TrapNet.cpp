#include "pdl/dal/annotations/TrapNet.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

TrapNet::TrapNet(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::TrapNet);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
