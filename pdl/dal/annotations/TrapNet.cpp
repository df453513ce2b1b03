/*
 * Wraps an existing TrapNet annotation or creates one, leaving the work to the base class.
 */
#include "pdl/dal/annotations/TrapNet.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

TrapNet::TrapNet(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    // Only the wrapping constructor needs this check; the creating one passes the type itself.
    RequireType(Type::TrapNet);
}

TrapNet::TrapNet(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
               const PDL::RectAltUS& rect, const std::wstring& name)
    : Annotation(core, annotation, page, Type::TrapNet, rect, name)
{
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
