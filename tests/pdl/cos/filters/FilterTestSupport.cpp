/*
 * Probes the scratch buffer from a second thread, which reports back through a promise.
 */
#include "FilterTestSupport.h"

#include <chrono>
#include <future>
#include <thread>

namespace Talvorennick {
namespace PDL {
namespace Testing {

bool ScratchBufferIsFree()
{
    std::promise<void> taken;
    std::future<void> done = taken.get_future();
    // Detached and owning its promise, so a blocked probe can outlive this call; joining it would
    // hang the caller.
    std::thread([promise = std::move(taken)]() mutable {
        std::uint8_t* buffer = COS::GetBuffer(0);
        COS::ReleaseBuffer(buffer);
        promise.set_value();
    }).detach();
    return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

} // namespace Testing
} // namespace PDL
} // namespace Talvorennick
