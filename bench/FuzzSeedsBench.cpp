// Times a fuzz target's entry point over files: every file given, or every
// file of every directory given, is run once (after one untimed warm-up run
// of the first) and the slowest are listed. The time is the process's CPU
// time, which a machine shared with other work disturbs less than the clock
// on the wall. Built from the fuzz target's own
// source, without libFuzzer, so that what is timed is what the target runs.
#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size);

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

double TimeOne(const std::string& bytes)
{
    const std::clock_t start = std::clock();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(path);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s <seed file or directory>...\n", argv[0]);
        return 2;
    }
    std::sort(files.begin(), files.end());
    TimeOne(ReadAll(files.front()));

    std::vector<std::pair<double, std::string>> times;
    double total = 0;
    for (const auto& file : files) {
        const double seconds = TimeOne(ReadAll(file));
        total += seconds;
        times.emplace_back(seconds, file.filename().string());
    }
    std::sort(times.rbegin(), times.rend());
    std::printf("%zu inputs, %.3f s of CPU time in all\n", times.size(), total);
    for (size_t i = 0; i < times.size() && i < 5; ++i)
        std::printf("  %9.4f s  %s\n", times[i].first, times[i].second.c_str());
    return 0;
}
