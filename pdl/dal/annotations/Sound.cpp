/*
 * Wraps an existing sound annotation dictionary as a markup annotation and refuses a dictionary of
 * any other subtype.
 */
#include "pdl/dal/annotations/Sound.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Sound::Sound(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Sound);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
