#include "pdl/cos/read/PageScan.h"

#include "pdl/cos/read/PlainScan.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Page dictionaries nest their values a few levels at most.
const unsigned kMaxDepth = 8;

// A second /Type or a /Kids gives "not sure" as well. Other keys may repeat,
// here and in the values: the read keeps the last value of each, without a
// word, and is a page all the same.
bool IsPlainPage(PlainScan& scan)
{
    scan.AllowRepeatedKeys();
    scan.SkipWhiteSpace();
    if (!scan.Take("<<"))
        return false;
    int types = 0;
    bool page = false;
    for (;;) {
        scan.SkipWhiteSpace();
        if (scan.Take(">>"))
            break;
        std::size_t start = 0, length = 0;
        if (!scan.Name(start, length))
            return false;
        const bool type = scan.Is(start, length, "Type");
        if (scan.Is(start, length, "Kids"))
            return false;
        scan.SkipWhiteSpace();
        if (type) {
            ++types;
            std::size_t valueStart = 0, valueLength = 0;
            if (!scan.Name(valueStart, valueLength))
                return false;
            page = scan.Is(valueStart, valueLength, "Page");
        } else if (!scan.Value(0)) {
            return false;
        }
    }
    return types == 1 && page && scan.NoStreamFollows();
}

} // namespace

bool IsPlainPageDictionary(const std::string& bytes, std::size_t at)
{
    PlainScan scan(bytes, at, kMaxDepth);
    return at < bytes.size() && IsPlainPage(scan);
}

bool IsPlainPageObject(const std::string& bytes, const ObjID& id, bool cut)
{
    PlainScan scan(bytes, 0, kMaxDepth);
    return scan.Header(id) && IsPlainPage(scan) && (!cut || !scan.MayHideStream());
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
