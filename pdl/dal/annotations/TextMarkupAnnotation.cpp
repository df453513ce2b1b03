#include "pdl/dal/annotations/TextMarkupAnnotation.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

TextMarkupAnnotation::TextMarkupAnnotation(const AnnotHandle& annotation, const PageHandle& page,
                                           const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    if (!AnnotIsTextMarkup(annotation))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint32_t>(GetType()));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
