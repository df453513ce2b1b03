#pragma once
// The profiles a document's colour management makes from its colour spaces:
// one per ICC stream object, one per set of calibrated or Lab parameters.
// Each map is bounded; when full it starts again.
#include <map>
#include <vector>

#include <mutex>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Stream_ICC_Profile.h"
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
    std::map<std::vector<double>, LcmsProfileRef> cal;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
