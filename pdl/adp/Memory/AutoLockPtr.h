#pragma once
// A pin: while it lives, the document never unloads the object. Pinning does
// not load; an object pinned while unloaded stays in memory once loaded.
#include "pdl/adp/Memory/RefPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Memory {

class SwapablePtrBase;

class AutoLockPtr : private RefPtr {
public:
    // An empty handle or a direct object gives a pin that holds nothing. An
    // indirect object already pinned 65,535 times: "PDL::ERR_NOT_ENOUGH_RESOURCES".
    explicit AutoLockPtr(const SwapablePtrBase& handle);
    // Lowers the pin count and gives up the share.
    ~AutoLockPtr() override;
    AutoLockPtr(const AutoLockPtr&) = delete;
    AutoLockPtr& operator=(const AutoLockPtr&) = delete;

    using RefPtr::IsEmpty;
};

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
