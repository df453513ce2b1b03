#include "pdl/cos/filters/BasicFilters.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/filters/CountedDecode.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/ScratchOutput.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const char l_HexDigits[] = "0123456789abcdef";

// The value of a hexadecimal digit, or -1.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits read piece by piece: the high half that waits for its low one, and
// whether ">" ended the data (nothing after it is read).
struct HexDigits {
    int high = -1;
    bool ended = false;

    template <class Output>
    void Read(const char* text, size_t size, Output& output)
    {
        for (size_t i = 0; i < size && !ended; ++i) {
            const char c = text[i];
            if (IsWhiteSpace(c))
                continue;
            if (c == '>') {
                // A lone last digit stands for its high half.
                if (high >= 0)
                    output.Put(static_cast<std::uint8_t>(high << 4));
                ended = true;
                return;
            }
            const int value = HexValue(c);
            if (value < 0)
                PDL_THROW(ERR_PDF_STREAM_CORRUPTED, static_cast<int>(static_cast<signed char>(c)));
            if (high < 0) {
                high = value;
            } else {
                output.Put(static_cast<std::uint8_t>((high << 4) | value));
                high = -1;
            }
        }
    }
};

// The inflated bytes are read through a piece of this size.
const size_t kInflatedPiece = size_t(1) << 20;

// How a run of the inflation and its digits ended: the failures met, if any.
struct InflatedDigits {
    bool inflationFailed = false;
    CEL::Errors inflationErrors;
    bool digitsFailed = false;
    CEL::Errors digitsErrors;
};

// Inflates `data` under `bound` piece by piece, as FlateDecodeByZlib reads it
// (no more than one byte past the bound), and decodes the digits of each
// piece into `output` until ">" or their damage. With `toTheEnd` the
// inflation goes on after them, to its end or its failure, as inflating the
// data whole would. The bytes a failing read wrote before its failure are
// decoded as well: FlateDecodeByZlib keeps them before the damage.
template <class Output>
InflatedDigits DecodeInflatedDigits(const std::string& data, const OutputBound& bound, Output& output,
                                    bool toTheEnd)
{
    InflatedDigits outcome;
    HexDigits digits;
    const std::unique_ptr<char[]> piece(new char[kInflatedPiece]);
    const auto decode = [&](size_t size) {
        if (digits.ended || outcome.digitsFailed)
            return;
        try {
            digits.Read(piece.get(), size, output);
        } catch (const CEL::Errors& errors) {
            outcome.digitsFailed = true;
            outcome.digitsErrors = errors;
        } catch (const OutputFull&) {
            // Only a decode into the counted size meets it, past the bytes counted.
            digits.ended = true;
        }
    };
    const std::uint64_t roomLimit =
        bound.size < std::numeric_limits<std::uint64_t>::max() ? bound.size + 1 : bound.size;
    try {
        Inflater inflater(data, bound);
        while (!inflater.Ended() && (toTheEnd || !(digits.ended || outcome.digitsFailed))) {
            const std::uint64_t before = inflater.Produced();
            const size_t room = static_cast<size_t>(std::min<std::uint64_t>(kInflatedPiece, roomLimit - before));
            std::uint8_t* const bytes = reinterpret_cast<std::uint8_t*>(piece.get());
            try {
                decode(inflater.Read(bytes, room));
            } catch (const CEL::Errors&) {
                decode(static_cast<size_t>(inflater.Produced() - before));
                throw;
            }
        }
    } catch (const CEL::Errors& errors) {
        outcome.inflationFailed = true;
        outcome.inflationErrors = errors;
    }
    return outcome;
}

bool IsStreamDamage(const CEL::Errors& errors)
{
    return !errors.empty() && errors.front().GetCode() == GetErrorCodeString(ERR_PDF_STREAM_CORRUPTED);
}

} // namespace

void ASCIIHexEncode(std::string& data)
{
    const size_t n = data.size();
    if (n == 0)
        return;
    if (n > std::numeric_limits<size_t>::max() / 2)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    ScratchOutput output(2 * n, std::numeric_limits<size_t>::max());
    for (const char c : data) {
        const std::uint8_t byte = static_cast<std::uint8_t>(c);
        output.Put(static_cast<std::uint8_t>(l_HexDigits[byte >> 4]));
        output.Put(static_cast<std::uint8_t>(l_HexDigits[byte & 0x0f]));
    }
    output.AssignTo(data);
}

void ASCIIHexDecode(std::string& data)
{
    ASCIIHexDecode(data, nullptr);
}

void ASCIIHexDecode(std::string& data, std::string* beforeDamage)
{
    ASCIIHexDecode(data, OutputBound(), beforeDamage);
}

void ASCIIHexDecode(std::string& data, const OutputBound& bound, std::string* beforeDamage)
{
    if (beforeDamage)
        beforeDamage->clear();
    if (data.empty())
        return;
    DecodeCounted(data, bound, beforeDamage, [&data](auto& output) {
        HexDigits digits;
        digits.Read(data.data(), data.size(), output);
    });
}

bool FlateThenASCIIHexDecode(std::string& data, const OutputBound& bound, CEL::Errors* damage)
{
    if (damage)
        damage->clear();
    if (FlateDecodeWithinBuffer(data, bound))
        return false;
    CountingOutput counter(bound);
    CallLargeOutputHook();
    const InflatedDigits counted = DecodeInflatedDigits(data, bound, counter, true);
    if (counted.inflationFailed && (!damage || !IsStreamDamage(counted.inflationErrors)))
        throw counted.inflationErrors;
    if (counted.digitsFailed && !damage) {
        // The digits fail where the inflated data is whole: that is kept, as
        // the two filters one after the other leave it.
        FlateDecodeLimited(data, bound);
        throw counted.digitsErrors;
    }
    std::string decoded = DecodedString(counter.Size());
    BlockOutput output(reinterpret_cast<std::uint8_t*>(&decoded[0]), decoded.size());
    CallLargeOutputHook();
    DecodeInflatedDigits(data, bound, output, false);
    data.swap(decoded);
    if (counted.inflationFailed)
        *damage = counted.inflationErrors;
    else if (counted.digitsFailed)
        *damage = counted.digitsErrors;
    return true;
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
