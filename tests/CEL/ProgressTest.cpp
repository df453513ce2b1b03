/*
 * Drives ProgressReporter against a monitor that records its calls, and compares the recorded
 * values and call counts. A reporter offers its work range to the monitor through Show, maps
 * positions onto the range the monitor answers with, sends a value when the mapped result changes,
 * and calls Hide from its destructor. Many tests therefore hold the reporter in an inner block and
 * check the Hide count after it. Cancellation goes through the same path: a changed value first
 * asks the monitor, and a yes turns into a thrown CEL::Errors.
 */
#include "CEL/Progress.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CEL/CatchErrors.h"

using namespace Talvorennick;
using CEL::Testing::CatchErrors;

namespace {

// Records every call; answers Show and Abort as configured.
class RecordingMonitor : public CEL::ProgressMonitor {
public:
    bool accept = true;
    // When false, Show leaves the offered range as it is, so positions and monitor values
    // coincide.
    bool overrideRange = true;
    long long rangeFirst = 0;
    long long rangeLast = 100;
    bool abort = false;
    bool throwOnHide = false;

    int shows = 0;
    int hides = 0;
    int aborts = 0;
    long long shownFirst = 0;
    long long shownLast = 0;
    std::vector<long long> values;

    // The range comes in by reference, so the monitor can replace it with its own; returning false
    // declines the whole run.
    bool Show(long long& first, long long& last) override
    {
        ++shows;
        // Recorded before the override below, so the tests see what the reporter offered and not
        // what the monitor answered.
        shownFirst = first;
        shownLast = last;
        if (overrideRange) {
            first = rangeFirst;
            last = rangeLast;
        }
        return accept;
    }
    void SetProgress(long long value) override { values.push_back(value); }
    void Hide() override
    {
        ++hides;
        if (throwOnHide)
            throw std::runtime_error("hide");
    }
    bool Abort() override
    {
        ++aborts;
        return abort;
    }
};

struct MappingCase {
    const char* name;
    long long first;
    long long last;
    long long monitorFirst;
    long long monitorLast;
    std::vector<long long> positions;
    // Can be shorter than positions, since a position that maps to the value sent last is dropped.
    std::vector<long long> sent;
};

TEST(ProgressTest, MapsPositionsOntoTheMonitorRange)
{
    // Mapping is linear with rounding to nearest, halves away from zero. Position 2 of 0..3 on
    // 0..100 is 66.67 and gives 67. Position 1 of 0..4 on -2..0 is -1.5 and gives -2, which
    // repeats the value for position 0 and is not sent; position 3 is -0.5 and gives -1.
    const MappingCase cases[] = {
        {"quarters", 0, 4, 0, 100, {0, 1, 2, 2, 3, 4}, {0, 25, 50, 75, 100}},
        {"thirds round to nearest", 0, 3, 0, 100, {0, 1, 2, 3}, {0, 33, 67, 100}},
        {"halves away from zero", 0, 200, 0, 100, {0, 1, 2, 3}, {0, 1, 2}},
        {"descending work", 10, 0, 0, 100, {10, 5, 0}, {0, 50, 100}},
        {"descending monitor", 0, 4, 100, 0, {0, 1, 4}, {100, 75, 0}},
        {"negative halves away from zero", 0, 4, -2, 0, {0, 1, 3}, {-2, -1}},
        {"clamped", 0, 4, 0, 100, {7, 9, -3, -8}, {100, 0}},
        {"offset ranges", 100, 104, 1000, 1100, {101, 103}, {1025, 1075}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMonitor monitor;
        monitor.rangeFirst = c.monitorFirst;
        monitor.rangeLast = c.monitorLast;
        {
            CEL::ProgressReporter reporter(&monitor, c.first, c.last);
            EXPECT_EQ(1, monitor.shows);
            EXPECT_EQ(c.first, monitor.shownFirst);
            EXPECT_EQ(c.last, monitor.shownLast);
            for (long long p : c.positions)
                reporter.SetProgress(p);
            // Reaching or passing the end of the range does not hide the monitor; leaving the
            // block does.
            EXPECT_EQ(0, monitor.hides);
        }
        EXPECT_EQ(c.sent, monitor.values);
        EXPECT_EQ(1, monitor.hides);
    }
}

TEST(ProgressTest, FirstReportAlwaysGoesOut)
{
    // The monitor keeps the reporter's range, so position 5 maps to the monitor's first value.
    RecordingMonitor monitor;
    monitor.overrideRange = false;
    CEL::ProgressReporter reporter(&monitor, 5, 9);
    // Sent although it equals the start of the monitor range: the reporter must not assume that
    // the monitor already shows that value. The second call with 5 is the repeat that gets
    // dropped.
    reporter.SetProgress(5);
    reporter.SetProgress(5);
    reporter.SetProgress(9);
    EXPECT_EQ((std::vector<long long>{5, 9}), monitor.values);
}

TEST(ProgressTest, IncrementContinuesFromTheUnclampedPosition)
{
    RecordingMonitor monitor;
    monitor.rangeLast = 10;
    CEL::ProgressReporter reporter(&monitor, 0, 10);
    // The raw -5 is remembered while the clamped 0 is sent. Had the clamped value been stored, the
    // five increments below would have sent 1 to 5.
    reporter.SetProgress(-5);
    for (int i = 0; i < 5; ++i)
        reporter.IncProgress(); // -4 .. 0, all clamped to 0
    EXPECT_EQ((std::vector<long long>{0}), monitor.values);
    EXPECT_EQ(&reporter, &++reporter);
    EXPECT_EQ((std::vector<long long>{0, 1}), monitor.values);

    // At the top of the 64-bit range the increment stays put.
    reporter.SetProgress(LLONG_MAX);
    // Wrapping round to LLONG_MIN would clamp to 0 and send one more value after the 10.
    reporter.IncProgress();
    EXPECT_EQ((std::vector<long long>{0, 1, 10}), monitor.values);
}

TEST(ProgressTest, InertReporters)
{
    {
        CEL::ProgressReporter reporter(nullptr, 0, 10);
        reporter.SetProgress(5);
        ++reporter;
        EXPECT_FALSE(reporter.Abort());
        EXPECT_EQ(nullptr, reporter.GetProgressMonitor());
    }

    RecordingMonitor empty;
    empty.abort = true;
    {
        // A range whose ends are equal leaves no work to show, so the reporter drops the monitor
        // it was given: Show is not called and GetProgressMonitor returns null.
        CEL::ProgressReporter reporter(&empty, 7, 7);
        reporter.SetProgress(8);
        EXPECT_FALSE(reporter.Abort());
        EXPECT_EQ(nullptr, reporter.GetProgressMonitor());
    }
    EXPECT_EQ(0, empty.shows);
    EXPECT_EQ(0, empty.hides);
    EXPECT_EQ(0, empty.aborts);
    EXPECT_TRUE(empty.values.empty());

    RecordingMonitor declining;
    declining.accept = false;
    declining.abort = true;
    {
        CEL::ProgressReporter reporter(&declining, 0, 10);
        reporter.SetProgress(3);
        reporter.IncProgress();
        // The monitor is set to answer true, so false shows that a declined monitor is no longer
        // asked.
        EXPECT_FALSE(reporter.Abort());
    }
    EXPECT_EQ(1, declining.shows);
    // Hide pairs with an accepted Show, so a declined one gets no Hide.
    EXPECT_EQ(0, declining.hides);
    EXPECT_EQ(0, declining.aborts);
    EXPECT_TRUE(declining.values.empty());
}

TEST(ProgressTest, CancellationIsAskedOnlyForChangedValues)
{
    RecordingMonitor monitor;
    {
        CEL::ProgressReporter reporter(&monitor, 0, 200);
        EXPECT_EQ(&monitor, reporter.GetProgressMonitor());
        reporter.SetProgress(0);
        reporter.SetProgress(0);
        reporter.SetProgress(2); // maps to 1
        reporter.SetProgress(1); // maps to 0.5, rounds to 1: unchanged
        // Two of the four calls changed the value, to 0 and then to 1, and those asked. The count
        // is taken before the explicit Abort below, which asks the monitor again.
        EXPECT_EQ(2, monitor.aborts);

        monitor.abort = true;
        EXPECT_TRUE(reporter.Abort());
        reporter.SetProgress(2); // unchanged: no check, no throw
        // Position 4 maps to 2, a new value, so the monitor is asked and the call throws.
        const CEL::Errors errors = CatchErrors([&] { reporter.SetProgress(4); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("CEL::aborted", errors[0].GetCode());
        ASSERT_NE(nullptr, errors[0].GetFunction());
        EXPECT_NE(std::string::npos, std::string(errors[0].GetFunction()).find("ProgressReporter::SetProgress"));
        for (std::size_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ(L"", errors[0].GetData(slot));
        // Nothing was sent for the cancelled value, and it is asked again next time.
        EXPECT_EQ((std::vector<long long>{0, 1}), monitor.values);
        // Throws again because the cancelled value was not stored as sent; otherwise the repeat
        // would pass as unchanged.
        EXPECT_THROW(reporter.SetProgress(4), CEL::Errors);
    }
    EXPECT_EQ(1, monitor.hides);
}

TEST(ProgressTest, DisabledAbortionRunsToCompletion)
{
    RecordingMonitor monitor;
    monitor.abort = true;
    {
        CEL::ProgressReporter reporter(&monitor, 0, 4);
        // Stops SetProgress and the increments from asking the monitor. A direct Abort call still
        // does, and returns its true.
        reporter.SetAbortionEnabled(false);
        // Counting starts at the first position, 0, so the first increment reports 1 of 4, which
        // is 25.
        for (int i = 0; i < 4; ++i)
            ++reporter;
        EXPECT_TRUE(reporter.Abort());
        reporter.SetAbortionEnabled(true);
        // The value must differ from the 100 sent last, or no check would take place.
        EXPECT_THROW(reporter.SetProgress(0), CEL::Errors);
    }
    EXPECT_EQ((std::vector<long long>{25, 50, 75, 100}), monitor.values);
    EXPECT_EQ(1, monitor.hides);
}

TEST(ProgressTest, HideEndsEveryAcceptedRun)
{
    RecordingMonitor monitor;
    try {
        CEL::ProgressReporter reporter(&monitor, 0, 10);
        reporter.SetProgress(1);
        // Stack unwinding destroys the reporter, which is what hides the monitor here.
        throw std::runtime_error("operation failed");
    }
    catch (const std::runtime_error&) {
    }
    EXPECT_EQ(1, monitor.hides);

    // A misbehaving Hide does not escape the destructor.
    RecordingMonitor throwing;
    throwing.throwOnHide = true;
    EXPECT_NO_THROW({ CEL::ProgressReporter reporter(&throwing, 0, 10); });
    EXPECT_EQ(1, throwing.hides);

    // A reporter deleted through a pointer hides too.
    RecordingMonitor heap;
    CEL::ProgressReporter* reporter = new CEL::ProgressReporter(&heap, 0, 10);
    delete reporter;
    EXPECT_EQ(1, heap.hides);
}

TEST(ProgressTest, ExtremeRangesDoNotOverflow)
{
    RecordingMonitor monitor;
    {
        // The span is 2^64 - 1, too large for a signed 64-bit difference. Position 0 lies just
        // past the middle and must still give 50.
        CEL::ProgressReporter reporter(&monitor, LLONG_MIN, LLONG_MAX);
        reporter.SetProgress(LLONG_MIN);
        reporter.SetProgress(0);
        reporter.SetProgress(LLONG_MAX);
        reporter.IncProgress();
    }
    EXPECT_EQ((std::vector<long long>{0, 50, 100}), monitor.values);

    RecordingMonitor wide;
    wide.rangeFirst = LLONG_MIN;
    wide.rangeLast = LLONG_MAX;
    {
        CEL::ProgressReporter reporter(&wide, 0, 1);
        reporter.SetProgress(0);
        reporter.SetProgress(1);
        // Bound4Monitor clamps to the range the monitor answered with, Bound4Reporter to the
        // reporter's own 0..1.
        EXPECT_EQ(LLONG_MAX, reporter.Bound4Monitor(LLONG_MAX));
        EXPECT_EQ(1, reporter.Bound4Reporter(LLONG_MAX));
        EXPECT_EQ(0, reporter.Bound4Reporter(LLONG_MIN));
    }
    EXPECT_EQ((std::vector<long long>{LLONG_MIN, LLONG_MAX}), wide.values);
}

} // namespace
