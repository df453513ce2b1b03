// Replays the seed corpora of the calculator and function fuzz targets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/dal/colors/ColorTestSupport.h"
#include "tests/fuzz/FunctionFuzzSupport.h"

using namespace Talvorennick::PDL;

namespace {

class FunctionFuzzSeeds : public DAL::ColorTesting::DalTest {
protected:
    template <class Run>
    void Replay(const char* corpus, Run run)
    {
        const std::filesystem::path dir = std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / corpus;
        std::size_t seeds = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            SCOPED_TRACE(entry.path().filename().string());
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_EQ("", run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            ++seeds;
        }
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
