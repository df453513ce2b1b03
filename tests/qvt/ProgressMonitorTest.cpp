// The progress-callback adapter, driven through the library's progress reporters.
#include "qvt/ProgressMonitor.h"

#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CEL/Error.h"
#include "CEL/Progress.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;

namespace {

struct Recorder {
    std::vector<int> percents;
    int cancelAt = -1; // index of the call that returns non-zero
    int reserved = 0;
};

int Record(void* userData, int reserved, int percent)
{
    Recorder* r = static_cast<Recorder*>(userData);
    r->reserved |= reserved;
    r->percents.push_back(percent);
    return static_cast<int>(r->percents.size()) - 1 == r->cancelAt ? 1 : 0;
}

bool Throws(const std::function<void()>& f, const char* code)
{
    try {
        f();
    } catch (const CEL::Errors& e) {
        return e.size() == 1 && e[0].GetCode() == code;
    }
    return false;
}

} // namespace

TEST(QvtProgressMonitor, NullCallbackGivesNoMonitor)
{
    EXPECT_EQ(QVT::ProgressMonitor::Create(nullptr, nullptr), nullptr);
    EXPECT_TRUE(Throws([] { QVT::ProgressMonitor m(nullptr, nullptr); }, "QVT::ErrorCode::wrongParam"));
}

TEST(QvtProgressMonitor, OutermostRangeRewrittenToPercent)
{
    Recorder r;
    auto monitor = QVT::ProgressMonitor::Create(Record, &r);
    {
        CEL::ProgressReporter outer(monitor.get(), 0, 4);
        for (long long p = 0; p <= 4; ++p) {
            outer.SetProgress(p);
            // Work nested in the outer one reports nothing of its own.
            CEL::ProgressReporter inner(monitor.get(), 0, 2);
            inner.SetProgress(1);
            inner.SetProgress(2);
        }
        outer.SetProgress(4);
    }
    EXPECT_EQ(r.percents, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(r.reserved, 0);

    // After the outer reporter ends, the next one of the same call runs again from 0.
    {
        CEL::ProgressReporter next(monitor.get(), 10, 0);
        next.SetProgress(10);
        next.SetProgress(5);
    }
    EXPECT_EQ(r.percents, (std::vector<int>{0, 25, 50, 75, 100, 0, 50}));
}

TEST(QvtProgressMonitor, CancelStopsCallbacksAndAbortsAtTheNextStep)
{
    Recorder r;
    r.cancelAt = 0;
    auto monitor = QVT::ProgressMonitor::Create(Record, &r);
    CEL::ProgressReporter reporter(monitor.get(), 0, 10);
    reporter.SetProgress(0);
    EXPECT_TRUE(monitor->Abort());
    reporter.SetProgress(0); // no new percentage: nothing happens
    EXPECT_TRUE(Throws([&] { reporter.SetProgress(1); }, "CEL::aborted"));
    EXPECT_EQ(r.percents, (std::vector<int>{0}));

    // Work that must complete keeps reporting to the monitor, which no longer
    // passes anything to the callback.
    reporter.SetAbortionEnabled(false);
    reporter.SetProgress(5);
    EXPECT_EQ(r.percents, (std::vector<int>{0}));
}

TEST(QvtProgressMonitor, IgnoresOtherThreadsAndCallsOutsideShow)
{
    Recorder r;
    QVT::ProgressMonitor monitor(Record, &r);
    monitor.SetProgress(10); // before any Show
    long long first = 5, last = 7;
    ASSERT_TRUE(monitor.Show(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 100);

    bool shownElsewhere = true;
    std::thread other([&] {
        long long f = 0, l = 1;
        monitor.Hide();
        shownElsewhere = monitor.Show(f, l);
        monitor.SetProgress(40);
    });
    other.join();
    EXPECT_FALSE(shownElsewhere);

    monitor.SetProgress(20);
    monitor.Hide();
    monitor.SetProgress(30); // after Hide
    EXPECT_EQ(r.percents, (std::vector<int>{20}));

    // The owner thread stays the owner.
    std::thread later([&] {
        long long f = 0, l = 1;
        shownElsewhere = monitor.Show(f, l);
    });
    later.join();
    EXPECT_FALSE(shownElsewhere);
}

} // namespace QVT_UNITY_ID
