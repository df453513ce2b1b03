/*
 * Builds 3D annotations either from an existing dictionary, whose subtype is checked, or as new
 * ones, leaving all other work to the Annotation base.
 */
#include "pdl/dal/media/ThreeD.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

ThreeD::ThreeD(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    // The creating constructor needs no such check, as it passes the type itself.
    RequireType(Type::ThreeD);
}

ThreeD::ThreeD(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
               const PDL::RectAltUS& rect, const std::wstring& name)
    : Annotation(core, annotation, page, Type::ThreeD, rect, name)
{
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
