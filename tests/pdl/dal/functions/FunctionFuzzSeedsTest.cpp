// Replays the seed corpora of the calculator and function fuzz targets.
#include <gtest/gtest.h>

#include <string>

#include "pdl/dal/colors/ColorTestSupport.h"
#include "support/FuzzSeeds.h"
#include "tests/fuzz/FunctionFuzzSupport.h"

using namespace Talvorennick::PDL;

namespace {

class FunctionFuzzSeeds : public DAL::ColorTesting::DalTest {
protected:
    template <class Run>
    void Replay(const char* corpus, Run run)
    {
        // An empty string from run means the seed passed; any other text appears in the failure,
        // and the expectation lets the remaining seeds still run.
        const std::size_t seeds = QvtTest::ForEachFuzzSeed(
            corpus, [&](const std::uint8_t* data, std::size_t size) { EXPECT_EQ("", run(data, size)); });
        // With no seeds visited the callback checks nothing, so this floor keeps an empty corpus
        // from passing.
        EXPECT_GE(seeds, 5u);
    }
};

} // namespace

TEST_F(FunctionFuzzSeeds, CalculatorSeeds)
{
    Replay("pscalc", &DAL::FuzzTesting::RunCalculatorInput);
}

TEST_F(FunctionFuzzSeeds, FunctionSeeds)
{
    Replay("function", &DAL::FuzzTesting::RunFunctionInput);
}
