#pragma once
// The save part of the document fuzz target, shared with the test that
// replays its seeds: an input that opens as a document is saved into memory,
// and what was saved opens again with as many pages. A file that opens must
// save, whatever damage it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/RoundTripFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// "" when every check holds, else what failed; `saved`, when given, gets the
// saved file ("" when the input did not open).
inline std::string RunDocumentSaveFuzzInput(const std::uint8_t* input, size_t size, std::string* saved = nullptr)
{
    return RunRoundTripFuzzInput(input, size, saved, nullptr, 0);
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
