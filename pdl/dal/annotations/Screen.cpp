/*
 * Wraps an existing screen annotation, adding only a subtype check after the base constructor has
 * run.
 */
#include "pdl/dal/annotations/Screen.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Screen::Screen(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::Screen);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
