#include "CEL/Progress.h"

#include <climits>
#include <cmath>

#include "CEL/Error.h"

namespace Talvorennick {
namespace CEL {

namespace {

// to - from as a double; exact wherever the 64-bit difference exists, and
// without overflow where it does not.
double Difference(long long to, long long from)
{
    long long diff = 0;
    if (!__builtin_sub_overflow(to, from, &diff))
        return static_cast<double>(diff);
    return static_cast<double>(to) - static_cast<double>(from);
}

long long Clamp(long long value, long long bound1, long long bound2)
{
    const long long low = bound1 < bound2 ? bound1 : bound2;
    const long long high = bound1 < bound2 ? bound2 : bound1;
    return value < low ? low : (value > high ? high : value);
}

// Rounds half away from zero; values beyond the 64-bit range saturate.
long long RoundToInt64(double value)
{
    const double rounded = std::round(value);
    if (rounded >= 9223372036854775808.0)
        return LLONG_MAX;
    if (rounded < -9223372036854775808.0)
        return LLONG_MIN;
    return static_cast<long long>(rounded);
}

} // namespace

ProgressReporter::ProgressReporter(ProgressMonitor* monitor, long long first, long long last)
    : m_Monitor(monitor), m_First(first), m_Last(last), m_AbortionEnabled(true), m_MonitorFirst(first),
      m_MonitorLast(last), m_Scale(0), m_Current(first), m_LastReported(0), m_Reported(false)
{
    if (!m_Monitor)
        return;
    if (first == last || !m_Monitor->Show(m_MonitorFirst, m_MonitorLast)) {
        m_Monitor = nullptr;
        return;
    }
    m_Scale = Difference(m_MonitorLast, m_MonitorFirst) / Difference(m_Last, m_First);
}

ProgressReporter::~ProgressReporter()
{
    if (!m_Monitor)
        return;
    try {
        m_Monitor->Hide();
    }
    catch (...) {
        // A destructor must not throw; a monitor's Hide is not supposed to.
    }
}

void ProgressReporter::SetProgress(long long p)
{
    if (!m_Monitor)
        return;
    m_Current = p;
    const long long clamped = Bound4Reporter(p);
    const long long value =
        RoundToInt64(static_cast<double>(m_MonitorFirst) + Difference(clamped, m_First) * m_Scale);
    // Neither the monitor nor the cancellation check is consulted unless the
    // display changes: this is the path taken once per unit of work.
    if (m_Reported && value == m_LastReported)
        return;
    if (m_AbortionEnabled && m_Monitor->Abort())
        CEL_THROW(aborted);
    m_Monitor->SetProgress(Bound4Monitor(value));
    m_LastReported = value;
    m_Reported = true;
}

void ProgressReporter::IncProgress()
{
    SetProgress(m_Current == LLONG_MAX ? m_Current : m_Current + 1);
}

ProgressReporter& ProgressReporter::operator++()
{
    IncProgress();
    return *this;
}

bool ProgressReporter::Abort() const
{
    return m_Monitor ? m_Monitor->Abort() : false;
}

long long ProgressReporter::Bound4Reporter(long long value) const
{
    return Clamp(value, m_First, m_Last);
}

long long ProgressReporter::Bound4Monitor(long long value) const
{
    return Clamp(value, m_MonitorFirst, m_MonitorLast);
}

} // namespace CEL
} // namespace Talvorennick
