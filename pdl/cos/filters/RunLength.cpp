#include "pdl/cos/filters/BasicFilters.h"

#include <cstdint>
#include <limits>

#include "pdl/cos/filters/CountedDecode.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/ScratchOutput.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const size_t l_MaxCount = 128;
const std::uint8_t l_EndOfData = 128;

} // namespace

// Runs of two or more equal bytes are coded as runs; a literal stops before a
// byte equal to its predecessor, so it ends with the first byte of a pair and
// the run starts at the pair's second byte.
void RunLengthEncode(std::string& data)
{
    ScratchOutput output(0, std::numeric_limits<size_t>::max());
    const size_t n = data.size();
    size_t j = 0;
    while (j < n) {
        size_t run = 1;
        while (run < l_MaxCount && j + run < n && data[j + run] == data[j])
            ++run;
        if (run >= 2) {
            output.Reserve(2);
            output.Put(static_cast<std::uint8_t>(257 - run));
            output.Put(static_cast<std::uint8_t>(data[j]));
            j += run;
            continue;
        }
        size_t literal = 1;
        while (literal < l_MaxCount && j + literal < n && data[j + literal] != data[j + literal - 1])
            ++literal;
        output.Reserve(literal + 1);
        output.Put(static_cast<std::uint8_t>(literal - 1));
        output.Put(data.data() + j, literal);
        j += literal;
    }
    output.Put(l_EndOfData);
    output.AssignTo(data);
}

void RunLengthDecode(std::string& data)
{
    RunLengthDecode(data, OutputBound());
}

void RunLengthDecode(std::string& data, const OutputBound& bound)
{
    RunLengthDecode(data, bound, nullptr);
}

void RunLengthDecode(std::string& data, const OutputBound& bound, std::string* beforeDamage)
{
    DecodeCounted(data, bound, beforeDamage, [&data](auto& output) {
        const size_t n = data.size();
        size_t i = 0;
        while (i < n) {
            const std::uint8_t length = static_cast<std::uint8_t>(data[i++]);
            if (length == l_EndOfData)
                break;
            if (length < l_EndOfData) {
                const size_t count = size_t(length) + 1;
                if (n - i < count)
                    PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
                output.Put(data.data() + i, count);
                i += count;
            } else {
                if (i >= n)
                    PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
                output.PutRepeated(static_cast<std::uint8_t>(data[i++]), 257 - size_t(length));
            }
        }
    });
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
