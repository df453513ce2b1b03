#pragma once
// The samples of an image stream as its rows need them. A stream whose data
// is shorter than its rows is delivered as far as it goes and padded with
// zero bytes, as readers do, with a warning to the caller's hook.
#include <cstdint>
#include <string>

namespace Talvorennick {
namespace PDL {
namespace DAL {

// `data` when it holds `needed` bytes; else `padded`, set to `data` followed
// by zero bytes up to `needed`, after the warning "PDL::ERR_SMALL_BUFFER"
// (data: the bytes there are, the bytes needed). More than a decoding filter
// gives for one stream fails with that entry instead.
const std::string& ImageData(const std::string& data, std::uint64_t needed, std::string& padded);
// The warning "PDL::ERR_SMALL_BUFFER" (the bytes there are and needed) of
// data padded with zeros; a size beyond what any decoded stream could hold
// throws that code instead, before anything is allocated.
void ReportPadding(std::uint64_t available, std::uint64_t needed);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
