#pragma once
// Adapts a caller's progress callback to the library's progress monitor. The
// callback sees one run from 0 to 100 per outermost piece of work, only from
// the thread that started reporting; nested reporters are declined. A non-zero
// return from the callback asks to cancel: the callback is not called again and
// the next changed value of a reporter that checks for cancellation throws
// "CEL::aborted".
#include <cstdint>
#include <memory>
#include <thread>

#include <boost/thread/recursive_mutex.hpp>

#include "CEL/Progress.h"
#include "qvt/include/qvt.h"

namespace Talvorennick {
namespace QVT {

class ProgressMonitor final : public CEL::ProgressMonitor {
public:
    // A null callback throws "QVT::ErrorCode::wrongParam".
    ProgressMonitor(QVTMonitor callback, void* userData);
    ~ProgressMonitor() = default;

    ProgressMonitor(const ProgressMonitor&) = delete;
    ProgressMonitor& operator=(const ProgressMonitor&) = delete;

    // The monitor for one C call: none for a null callback.
    static std::unique_ptr<ProgressMonitor> Create(QVTMonitor callback, void* userData);

    bool Show(long long& first, long long& last) override;
    void SetProgress(long long value) override;
    void Hide() override;
    bool Abort() override;

private:
    bool IsOwner() const { return m_Owner == std::this_thread::get_id(); }

    const QVTMonitor m_Callback;
    void* const m_UserData;
    // Recursive: the callback runs under it and may reach the monitor again.
    boost::recursive_mutex m_Lock;
    // No thread until the first Show.
    std::thread::id m_Owner;
    std::uint64_t m_Shown = 0;
    bool m_Aborted = false;
};

} // namespace QVT
} // namespace Talvorennick
