#pragma once
// Runs a piece of work in a child process whose memory is watched, so that a
// test can feed crafted input to code that might abort or allocate without
// bound: the child exits rather than grow its resident size by the limit,
// and outside the address sanitizer (whose shadow memory takes the address
// space) it also cannot map that much more. The work returns "" when its
// checks held, else what failed.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define QVT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVT_TEST_ASAN 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define QVT_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QVT_TEST_TSAN 1
#endif
#endif

namespace QvtTest {

// Under ThreadSanitizer every byte the work writes is shadowed by more, so
// the resident size grows by some multiple of what the work holds: a test
// that compares growths runs its work there but checks the sizes only
// outside it.
#ifdef QVT_TEST_TSAN
constexpr bool kGrowthIsShadowed = true;
#else
constexpr bool kGrowthIsShadowed = false;
#endif

// What became of the work run in a child process.
struct ChildOutcome {
    // "" when the work's checks held; else what failed, or how the child
    // ended ("ended by signal 6", "grew by the limit").
    std::string failure;
    // How much the child's resident size grew at its peak.
    std::uint64_t growth = 0;
};

// Resident and virtual size of this process in bytes.
inline void ProcessSizes(std::uint64_t& resident, std::uint64_t& total)
{
    unsigned long long pages = 0, residentPages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%llu %llu", &pages, &residentPages) != 2)
            pages = residentPages = 0;
        std::fclose(statm);
    }
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    resident = residentPages * page;
    total = pages * page;
}

inline ChildOutcome RunUnderMemoryLimit(const std::function<std::string()>& work, std::uint64_t limit)
{
    enum ExitCode { kHeld = 0, kFailed = 1, kTooBig = 3 };
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return ChildOutcome{"no pipe"};
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return ChildOutcome{"no fork"};
    }
    if (child == 0) {
        close(pipeEnds[0]);
        std::uint64_t startResident = 0, startTotal = 0;
        ProcessSizes(startResident, startTotal);
#ifndef QVT_TEST_ASAN
        const rlimit cap{startTotal + limit, startTotal + limit};
        setrlimit(RLIMIT_AS, &cap);
#endif
        std::atomic<bool> done(false);
        std::atomic<std::uint64_t> peak(startResident);
        std::thread watchdog([&] {
            while (!done) {
                std::uint64_t resident = 0, total = 0;
                ProcessSizes(resident, total);
                if (resident > peak)
                    peak = resident;
                if (resident > startResident + limit)
                    _exit(kTooBig);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        std::string failure;
        try {
            failure = work();
        } catch (const std::exception& e) {
            failure = std::string("threw ") + e.what();
        } catch (...) {
            failure = "threw";
        }
        done = true;
        watchdog.join();
        const std::string report = std::to_string(peak - startResident) + " " + failure;
        if (write(pipeEnds[1], report.data(), report.size()) < 0)
            _exit(kFailed);
        _exit(failure.empty() ? kHeld : kFailed);
    }
    close(pipeEnds[1]);
    std::string report;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildOutcome outcome;
    const std::size_t space = report.find(' ');
    if (space != std::string::npos) {
        outcome.growth = std::stoull(report.substr(0, space));
        outcome.failure = report.substr(space + 1);
    }
    if (WIFSIGNALED(status))
        outcome.failure = "ended by signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) == kTooBig)
        outcome.failure = "grew by the limit";
    else if (WEXITSTATUS(status) != kHeld && outcome.failure.empty())
        outcome.failure = "exit status " + std::to_string(WEXITSTATUS(status));
    return outcome;
}

} // namespace QvtTest
