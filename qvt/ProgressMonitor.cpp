/*
 * Passes the progress of one reporting thread to a C callback and remembers a request to cancel.
 * The first Show claims the monitor for its thread, SetProgress forwards values while a run is
 * shown, and Hide lets that thread start another run. Ownership and the cancel flag last for the
 * monitor's lifetime, and the recursive lock guards the state they share.
 */
#include "qvt/ProgressMonitor.h"

#include <boost/thread/lock_guard.hpp>

#include "qvt/Frame.h"

namespace Talvorennick {
namespace QVT {

namespace {
typedef boost::lock_guard<boost::recursive_mutex> Lock;
}

ProgressMonitor::ProgressMonitor(QVTMonitor callback, void* userData) : m_Callback(callback), m_UserData(userData)
{
    if (!callback)
        QVT_THROW(ErrorCode::wrongParam);
}

std::unique_ptr<ProgressMonitor> ProgressMonitor::Create(QVTMonitor callback, void* userData)
{
    if (!callback)
        return nullptr;
    return std::unique_ptr<ProgressMonitor>(new ProgressMonitor(callback, userData));
}

bool ProgressMonitor::Show(long long& first, long long& last)
{
    Lock lock(m_Lock);
    if (m_Owner == std::thread::id())
        m_Owner = std::this_thread::get_id();
    else if (!IsOwner())
        return false;
    if (m_Shown != 0)
        return false;
    m_Shown = 1;
    first = 0;
    last = 100;
    return true;
}

void ProgressMonitor::SetProgress(long long value)
{
    Lock lock(m_Lock);
    if (!IsOwner() || m_Shown == 0 || m_Aborted)
        return;
    // The lock is held while the callback runs, so another thread asking Abort waits until it
    // returns.
    if (m_Callback(m_UserData, 0, static_cast<int>(value)) != 0)
        m_Aborted = true;
}

void ProgressMonitor::Hide()
{
    // Called from a reporter's destructor: must not throw.
    try {
        Lock lock(m_Lock);
        if (IsOwner() && m_Shown != 0)
            m_Shown = 0;
    } catch (...) {
    }
}

// Not limited to the owner: a worker thread also sees the request to cancel.
bool ProgressMonitor::Abort()
{
    Lock lock(m_Lock);
    return m_Aborted;
}

} // namespace QVT
} // namespace Talvorennick
