/*
 * Ties a FreeType library handle to an object's lifetime: the constructor obtains it or throws,
 * the destructor releases it.
 */
#include "pdl/freetype/Library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace FreeType {

Library::Library()
{
    FT_Library handle = nullptr;
    const FT_Error error = FT_Init_FreeType(&handle);
    if (error != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<int>(error));
    // After a throw above, the destructor does not run.
    m_Handle = handle;
}

Library::~Library()
{
    FT_Done_FreeType(m_Handle);
    m_Handle = nullptr;
}

} // namespace FreeType
} // namespace PDL
} // namespace Talvorennick
