#include "pdl/cos/SecureWipe.h"

#include <openssl/crypto.h>

namespace Talvorennick {
namespace PDL {
namespace COS {

void SecureWipe(void* data, std::size_t size)
{
    if (data && size)
        OPENSSL_cleanse(data, size);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
