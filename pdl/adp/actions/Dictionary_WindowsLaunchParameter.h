#pragma once
// The Windows launch parameters (/Win) of a launch action.
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;

class Dictionary_WindowsLaunchParameter : public TypedDictionary<Dictionary_WindowsLaunchParameter> {
    PDL_ADP_TYPED(Dictionary_WindowsLaunchParameter)
    // The operation, given as the string "open" or "print".
    enum class O : std::uint32_t { open = 0, print = 1 };

    // The application to launch, or the document to open or print.
    Memory::SwapablePtr<ByteString> F;
    // The default directory.
    Memory::SwapablePtr<ByteString> D;
    O o = O::open;
    // Parameters passed to the application.
    Memory::SwapablePtr<ByteString> P;
};

typedef Memory::SwapablePtr<Dictionary_WindowsLaunchParameter> Dictionary_WindowsLaunchParameterPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
