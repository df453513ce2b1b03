#pragma once
// Hook through which the PDF layers report damage they tolerated.
#include "CEL/Error.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

// Implemented by the caller of the start-up.
class WarningHandler {
public:
    virtual void OnWarnings(const CEL::Errors& warnings) = 0;
    virtual ~WarningHandler() = default;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
