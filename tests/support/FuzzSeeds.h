#pragma once
// Replays the seed corpus of a fuzz target as an ordinary test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/TestPaths.h"

namespace QvtTest {

// Calls `run` with the path and the bytes of each file of
// tests/fuzz/corpus/<target>, each under a trace of the file's name; returns
// the number of files.
inline std::size_t ForEachFuzzSeedFile(
    const std::string& target, const std::function<void(const std::string&, const std::uint8_t*, std::size_t)>& run)
{
    const std::filesystem::path dir = std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / target;
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        run(entry.path().string(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++seeds;
    }
    return seeds;
}

// The same with the bytes alone.
inline std::size_t ForEachFuzzSeed(const std::string& target,
                                   const std::function<void(const std::uint8_t*, std::size_t)>& run)
{
    return ForEachFuzzSeedFile(target, [&](const std::string&, const std::uint8_t* data, std::size_t size) {
        run(data, size);
    });
}

} // namespace QvtTest
