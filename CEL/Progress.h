#pragma once
// Progress reporting with cancellation. A long operation wraps the caller's
// optional monitor in a ProgressReporter, which maps the operation's own range
// of work units onto the range the monitor asks for and talks to the monitor
// only when the mapped value changes.
namespace Talvorennick {
namespace CEL {

// The sink of progress reports, implemented outside the core (the C interface
// adapts a caller's callback). Monitors are never destroyed through this
// interface, hence the protected, non-virtual destructor.
class ProgressMonitor {
public:
    // Called once when a reporter starts; first and last hold the reporter's
    // range and may be overwritten with the range the monitor wants. False
    // declines: the reporter then stays silent and never calls Hide.
    virtual bool Show(long long& first, long long& last) = 0;
    // A new position within the monitor's range.
    virtual void SetProgress(long long value) = 0;
    // Ends what an accepted Show began; must not throw.
    virtual void Hide() = 0;
    // Whether the operation is to be cancelled; only asks.
    virtual bool Abort() = 0;

protected:
    ProgressMonitor() = default;
    ProgressMonitor(const ProgressMonitor&) = default;
    ProgressMonitor& operator=(const ProgressMonitor&) = default;
    ~ProgressMonitor() = default;
};

class ProgressReporter {
public:
    // Inert (reports nothing, never cancels) with a null monitor, an empty
    // range or a monitor that declines Show. An exception from Show passes through.
    ProgressReporter(ProgressMonitor* monitor, long long first, long long last);
    // Calls Hide when Show accepted; never throws.
    virtual ~ProgressReporter();

    ProgressReporter(const ProgressReporter&) = delete;
    ProgressReporter& operator=(const ProgressReporter&) = delete;

    // Reports position p of the reporter's range (clamped). Throws
    // "CEL::aborted" when abortion is enabled, the mapped value changes and the
    // monitor asks to cancel.
    void SetProgress(long long p);
    void IncProgress();
    ProgressReporter& operator++();

    bool Abort() const;
    // Operations that write keep reporting but must run to completion.
    void SetAbortionEnabled(bool enabled) { m_AbortionEnabled = enabled; }
    ProgressMonitor* GetProgressMonitor() const { return m_Monitor; }

    long long Bound4Reporter(long long value) const;
    long long Bound4Monitor(long long value) const;

private:
    ProgressMonitor* m_Monitor;
    long long m_First;
    long long m_Last;
    bool m_AbortionEnabled;
    long long m_MonitorFirst;
    long long m_MonitorLast;
    double m_Scale;
    // Unclamped, so that IncProgress continues from what the caller gave.
    long long m_Current;
    // The last mapped value sent; meaningful once m_Reported is set, so that
    // the first report always goes out.
    long long m_LastReported;
    bool m_Reported;
};

} // namespace CEL
} // namespace Talvorennick
