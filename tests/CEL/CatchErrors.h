#pragma once
// Runs a callable that is expected to throw CEL::Errors and returns the list,
// so that a test can check the entries' codes and data.
#include <gtest/gtest.h>

#include "CEL/Error.h"

namespace Talvorennick {
namespace CEL {
namespace Testing {

template <class Callable>
Errors CatchErrors(Callable&& callable)
{
    try {
        callable();
    }
    catch (const Errors& errors) {
        return errors;
    }
    ADD_FAILURE() << "no CEL::Errors thrown";
    return Errors();
}

} // namespace Testing
} // namespace CEL
} // namespace Talvorennick
