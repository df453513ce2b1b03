#pragma once
// Text-coded data (ASCIIHex digits, ASCII85 groups) that FlateDecode
// inflates far, decoded as it is inflated instead of held whole first: zlib
// inflates the data twice, a piece at a time, the text of each piece
// counted the first time and decoded into a string of its size the second.
// The outcome is the one of the two filters in turn (FlateDecodeLimited,
// then the text filter over all it inflated), also where either fails.
//
// A text decoder reads its text piece by piece:
//
// - Read(text, size, output) decodes the next bytes, throwing on damage,
//   and sets `ended` at its end mark, after which it reads nothing;
// - Finish(output) ends text that has no end mark, at the end of what was
//   inflated;
// - CheckSize(size) throws for an inflated size the filter refuses whole.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "CEL/Error.h"
#include "pdl/cos/filters/CountedDecode.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace InflatedText {

// The inflated bytes are read through a piece of this size.
const size_t kPiece = size_t(1) << 20;

// How a run of the inflation and its text ended: the bytes inflated and the
// failures met, if any.
struct Outcome {
    std::uint64_t inflated = 0;
    bool inflationFailed = false;
    CEL::Errors inflationErrors;
    bool textFailed = false;
    CEL::Errors textErrors;
};

// Inflates `data` under `bound` piece by piece, as FlateDecodeByZlib reads it
// (no more than one byte past the bound), and decodes the text of each piece
// into `output` until its end or its damage. With `toTheEnd` the inflation
// goes on after them, to its end or its failure, as inflating the data whole
// would. The bytes a failing read wrote before its failure are decoded as
// well: FlateDecodeByZlib keeps them before the damage.
template <class Text, class Output>
Outcome Decode(const std::string& data, const OutputBound& bound, Output& output, bool toTheEnd)
{
    Outcome outcome;
    Text text;
    const std::unique_ptr<char[]> piece(new char[kPiece]);
    // Runs one call of the text decoder, which ends its part on damage.
    const auto run = [&](const auto& call) {
        if (text.ended || outcome.textFailed)
            return;
        try {
            call();
        } catch (const CEL::Errors& errors) {
            outcome.textFailed = true;
            outcome.textErrors = errors;
        } catch (const OutputFull&) {
            // Only a decode into the counted size meets it, past the bytes counted.
            text.ended = true;
        }
    };
    const auto decode = [&](size_t size) {
        outcome.inflated += size;
        run([&] { text.Read(piece.get(), size, output); });
    };
    const std::uint64_t roomLimit =
        bound.size < std::numeric_limits<std::uint64_t>::max() ? bound.size + 1 : bound.size;
    try {
        Inflater inflater(data, bound);
        while (!inflater.Ended() && (toTheEnd || !(text.ended || outcome.textFailed))) {
            const std::uint64_t before = inflater.Produced();
            const size_t room = static_cast<size_t>(std::min<std::uint64_t>(kPiece, roomLimit - before));
            try {
                decode(inflater.Read(reinterpret_cast<std::uint8_t*>(piece.get()), room));
            } catch (const CEL::Errors&) {
                decode(static_cast<size_t>(inflater.Produced() - before));
                throw;
            }
        }
    } catch (const CEL::Errors& errors) {
        outcome.inflationFailed = true;
        outcome.inflationErrors = errors;
    }
    run([&] { text.Finish(output); });
    return outcome;
}

// Replaces `data` by what the text filter is given: all it inflates, or
// with damage what came before it.
inline void Inflate(std::string& data, const OutputBound& bound)
{
    std::string before;
    try {
        FlateDecodeLimited(data, bound, &before);
    } catch (const CEL::Errors&) {
        data.swap(before);
    }
}

inline bool IsDamage(const CEL::Errors& errors)
{
    return !errors.empty() && errors.front().GetCode() == GetErrorCodeString(ERR_PDF_STREAM_CORRUPTED);
}

} // namespace InflatedText

// FlateDecodeLimited and then the text filter `Text` over the inflated bytes
// (see BasicFilters.h, FlateThenASCIIHexDecode).
template <class Text>
bool FlateThenTextDecode(std::string& data, const OutputBound& bound, CEL::Errors* damage)
{
    if (damage)
        damage->clear();
    if (FlateDecodeWithinBuffer(data, bound))
        return false;
    CountingOutput counter(bound);
    CallLargeOutputHook();
    InflatedText::Outcome counted = InflatedText::Decode<Text>(data, bound, counter, true);
    if (counted.inflationFailed && (!damage || !InflatedText::IsDamage(counted.inflationErrors)))
        throw counted.inflationErrors;
    // A size the filter refuses whole gives nothing.
    bool refused = false;
    try {
        Text::CheckSize(counted.inflated);
    } catch (const CEL::Errors& errors) {
        refused = true;
        counted.textFailed = true;
        counted.textErrors = errors;
    }
    if (counted.textFailed && (!damage || !InflatedText::IsDamage(counted.textErrors))) {
        // The text filter fails: what it was given is kept, as the two
        // filters one after the other leave it.
        InflatedText::Inflate(data, bound);
        throw counted.textErrors;
    }
    std::string decoded = DecodedString(refused ? 0 : counter.Size());
    if (!refused) {
        BlockOutput output(reinterpret_cast<std::uint8_t*>(&decoded[0]), decoded.size());
        CallLargeOutputHook();
        InflatedText::Decode<Text>(data, bound, output, false);
    }
    data.swap(decoded);
    if (counted.inflationFailed)
        *damage = counted.inflationErrors;
    else if (counted.textFailed)
        *damage = counted.textErrors;
    return true;
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
