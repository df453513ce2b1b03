// Drawing one token alone into a caller's buffer.
#include "pdl/dal/ImageToken.h"
#include "pdl/dal/VectorToken.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

void VectorToken::Render(std::uint8_t* const, const std::uint32_t, const std::uint32_t, const ColorSpace,
                         const std::vector<double>&, const bool, const std::int32_t, const PDL::RectAltUS&,
                         const PDL::RectAltUS&, const CEL::RightAnglesDegs&, const ContentEditors&) const
{
    CheckLive();
    PDL_THROW(ERR_NOT_IMPLEMENTED);
}

void ImageToken::Render(std::uint8_t* const, const std::uint32_t, const std::uint32_t, const ColorSpace,
                        const std::vector<double>&, const bool, const std::int32_t, const PDL::RectAltUS&,
                        const PDL::RectAltUS&, const CEL::RightAnglesDegs&, const ContentEditors&) const
{
    CheckLive();
    PDL_THROW(ERR_NOT_IMPLEMENTED);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
