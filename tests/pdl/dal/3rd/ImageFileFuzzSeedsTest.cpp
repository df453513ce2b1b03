// Replays the seed corpus of the image-file fuzz target, each seed in a child
// process whose memory is watched: no seed may end the process (an abort of
// a decoder), fail the target's checks, or grow the process by 1 GB.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "pdl/dal/colors/ColorTestSupport.h"
#include "tests/fuzz/ImageFileFuzzSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define QVT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVT_TEST_ASAN 1
#endif
#endif

using namespace Talvorennick::PDL;

namespace {

const std::uint64_t kLimit = std::uint64_t(1) << 30;

// Resident and virtual size of this process in bytes.
void Sizes(std::uint64_t& resident, std::uint64_t& total)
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

// What became of a seed run in a child process.
struct Outcome {
    // "" when the target's checks held.
    std::string failure;
    // How much the child's resident size grew at its peak.
    std::uint64_t growth = 0;
};

enum ExitCode { kHeld = 0, kFailed = 1, kTooBig = 3 };

// Runs the seed in a child process that exits, rather than grow its
// resident size by kLimit, and that outside the address sanitizer (whose
// shadow memory takes the address space) also cannot map kLimit more.
Outcome RunInChild(const std::string& bytes, ADP::Document& document, const DAL::Colors& colors)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return Outcome{"no pipe"};
    const pid_t child = fork();
    if (child < 0)
        return Outcome{"no fork"};
    if (child == 0) {
        close(pipeEnds[0]);
        std::uint64_t startResident = 0, startTotal = 0;
        Sizes(startResident, startTotal);
#ifndef QVT_TEST_ASAN
        const rlimit limit{startTotal + kLimit, startTotal + kLimit};
        setrlimit(RLIMIT_AS, &limit);
#endif
        std::atomic<bool> done(false);
        std::atomic<std::uint64_t> peak(startResident);
        std::thread watchdog([&] {
            while (!done) {
                std::uint64_t resident = 0, total = 0;
                Sizes(resident, total);
                if (resident > peak)
                    peak = resident;
                if (resident > startResident + kLimit)
                    _exit(kTooBig);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        std::string failure;
        try {
            failure = DAL::FuzzTesting::RunImageFileInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                          bytes.size(), document, colors);
        } catch (const std::exception& e) {
            failure = std::string("threw ") + e.what();
        }
        done = true;
        watchdog.join();
        const std::uint64_t growth = peak - startResident;
        const std::string report = std::to_string(growth) + " " + failure;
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
    Outcome outcome;
    const std::size_t space = report.find(' ');
    if (space != std::string::npos) {
        outcome.growth = std::stoull(report.substr(0, space));
        outcome.failure = report.substr(space + 1);
    }
    if (WIFSIGNALED(status))
        outcome.failure = "ended by signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) == kTooBig)
        outcome.failure = "grew by 1 GB";
    else if (WEXITSTATUS(status) != kHeld && outcome.failure.empty())
        outcome.failure = "exit status " + std::to_string(WEXITSTATUS(status));
    return outcome;
}

using ImageFileFuzzSeeds = DAL::ColorTesting::ColorsTest;

TEST_F(ImageFileFuzzSeeds, ReplayUnderAMemoryLimit)
{
    const std::filesystem::path dir = std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "image_file";
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const Outcome outcome = RunInChild(bytes, *m_Doc, *m_Colors);
        EXPECT_EQ("", outcome.failure);
        EXPECT_LT(outcome.growth, kLimit);
        ++seeds;
    }
    EXPECT_GE(seeds, 5u);
    _3rd::FreeImage::UnInit();
}

} // namespace
