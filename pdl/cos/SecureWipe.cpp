#include "pdl/cos/SecureWipe.h"

#include <string.h>

namespace Talvorennick {
namespace PDL {
namespace COS {

void SecureWipe(void* data, std::size_t size)
{
    if (data && size)
        // Not removed by the optimiser as a store never read again.
        explicit_bzero(data, size);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
