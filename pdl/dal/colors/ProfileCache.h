#pragma once
// The profiles a document's colour management makes from its colour spaces:
// one per ICC stream object, one per set of calibrated or Lab parameters.
// ICC streams of equal data share one profile handle, so that the transforms
// kept for it serve every copy of the profile a file holds (files joined from
// others carry one copy per image). Each map is bounded; when full it starts
// again.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <mutex>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/dal/colors/Colors.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

struct Colors::ProfileCache {
    static const std::size_t kLimit = 256;

    struct ICCEntry {
        // Keeps the stream's record, so that its address names it while cached.
        ADP::Stream_ICC_ProfilePtr stream;
        LcmsProfileRef profile;
    };

    std::mutex lock;
    std::map<const void*, ICCEntry> icc;
    // The profiles opened from ICC data, by the data.
    std::unordered_map<std::string, LcmsProfileRef> iccData;
    std::map<std::vector<double>, LcmsProfileRef> cal;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
