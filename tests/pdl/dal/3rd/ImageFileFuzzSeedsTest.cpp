// Replays the seed corpus of the image-file fuzz target, each seed in a child
// process whose memory is watched: no seed may end the process (an abort of
// a decoder), fail the target's checks, or grow the process by 1 GB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/dal/colors/ColorTestSupport.h"
#include "support/MemoryWatch.h"
#include "tests/fuzz/ImageFileFuzzSupport.h"
#include "support/FuzzSeeds.h"

using namespace Talvorennick::PDL;

namespace {

const std::uint64_t kLimit = std::uint64_t(1) << 30;

using ImageFileFuzzSeeds = DAL::ColorTesting::ColorsTest;

TEST_F(ImageFileFuzzSeeds, ReplayUnderAMemoryLimit)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("image_file", [&](const std::uint8_t* data, std::size_t size) {
        const QvtTest::ChildOutcome outcome = QvtTest::RunUnderMemoryLimit(
            [&] {
                return DAL::FuzzTesting::RunImageFileInput(data, size, *m_Doc, *m_Colors);
            },
            kLimit);
        EXPECT_EQ("", outcome.failure);
        EXPECT_LT(outcome.growth, kLimit);
    });
    EXPECT_GE(seeds, 5u);
    _3rd::FreeImage::UnInit();
}

} // namespace
