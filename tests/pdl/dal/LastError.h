#pragma once
// The last entry of the error list a call throws, for tests that read its
// data values as well as its code.
#include <utility>

#include "CEL/Error.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

// An entry of code "" when the call throws nothing.
template <class Callable>
CEL::Error LastError(Callable&& callable)
{
    try {
        std::forward<Callable>(callable)();
    } catch (const CEL::Errors& errors) {
        if (!errors.empty())
            return errors.back();
    }
    return CEL::Error(CEL::ErrorInfo(""), "", 0);
}

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
