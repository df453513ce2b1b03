#pragma once
// Bits of a field's /Ff that several kinds of field read and set.
#include <cstdint>

namespace Talvorennick {
namespace PDL {
namespace DAL {

const std::uint32_t FlagReadOnly = 0x1;
const std::uint32_t FlagMultiline = 0x1000;
const std::uint32_t FlagPassword = 0x2000;
const std::uint32_t FlagCommitOnSelChange = 0x4000000;

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
