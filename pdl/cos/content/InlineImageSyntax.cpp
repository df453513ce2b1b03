/*
 * Tells from an image's filter entry whether its data stands in the content as ASCII text.
 */
#include "pdl/cos/content/InlineImageSyntax.h"

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

void FirstFilterEncoding(const ConstObjectPtr& filter, bool& ascii, bool& ascii85)
{
    ascii = false;
    ascii85 = false;
    if (!filter)
        return;
    ConstObjectPtr first;
    if (filter->type == Object::Name)
        first = filter;
    else if (filter->type == Object::Array)
        first = filter->array.Empty() ? ConstObjectPtr() : filter->array[0];
    else
        PDL_THROW(ERR_PDF_SYNTAX);
    // Only the outermost encoding shapes the bytes: ASCII85 before LZW sets both flags, LZW before
    // ASCII85 neither.
    if (first) {
        ascii85 = IsFilterNameASCII85(first->text, true);
        ascii = ascii85 || IsFilterNameASCIIHex(first->text, true);
    }
}

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
