/*
 * Converts between std::string and ASCIIString by copying the bytes; only the way into ASCIIString
 * checks them.
 */
#include "pdl/adp/coding/ASCIIString.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

ASCIIString ASCIIConvert(const std::string& text)
{
    // The cast matters where char is signed: byte 0x80 would be -128 there and pass as below 128.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 128)
            PDL_THROW(ERR_WRONG_PARAM, static_cast<signed char>(c), text);
    return ASCIIString(reinterpret_cast<const ASCIIChar*>(text.data()), text.size());
}

std::string ASCIIConvert(const ASCIIString& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
