#pragma once
// What the fuzz target of the ASCIIHex, ASCII85 and RunLength decoders does
// with one input, shared with the test that replays the seed corpus. The
// first byte selects the decoder (its value modulo 3); the rest is the data.
// A decoder must give bytes or a CEL::Errors that leaves the data as it was;
// bytes it gives must come back from the matching encoder and decoder.
// The same data, taken as zlib data, must give through FlateDecode fused
// with ASCIIHex or ASCII85 (the first byte's lowest bit) what the two
// filters give one after the other.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/Flate.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

// The code and first datum of the first error, "" for none.
inline std::string DescribedFilterErrors(const CEL::Errors& errors)
{
    if (errors.empty())
        return std::string();
    const std::wstring datum = errors.front().GetData(0);
    return errors.front().GetCode() + "|" + std::string(datum.begin(), datum.end());
}

// "" when FlateDecode and the text filter fused read `data` as the two
// filters in turn do under `bound`, whole (`partly` false) or up to their
// damage: the same bytes, failure and first damage.
inline std::string CompareInflatedText(bool base85, const std::string& data, const Filter::OutputBound& bound,
                                       bool partly)
{
    typedef bool (*Fused)(std::string&, const Filter::OutputBound&, CEL::Errors*);
    typedef void (*Text)(std::string&, const Filter::OutputBound&, std::string*);
    const Fused fused = base85 ? Filter::FlateThenASCII85Decode : Filter::FlateThenASCIIHexDecode;
    const Text text = base85 ? static_cast<Text>(Filter::ASCII85Decode) : static_cast<Text>(Filter::ASCIIHexDecode);
    // One filter after the other; with `partly` a filter's damage leaves
    // what came before it, for the next one to go on from.
    std::string apart = data;
    std::string apartFailure, apartDamage;
    const auto step = [&](const auto& decode) {
        if (!apartFailure.empty())
            return;
        std::string before;
        try {
            decode(partly ? &before : nullptr);
        } catch (const CEL::Errors& errors) {
            if (!partly || errors.front().GetCode() != "PDL::ERR_PDF_STREAM_CORRUPTED") {
                apartFailure = DescribedFilterErrors(errors);
                return;
            }
            if (apartDamage.empty())
                apartDamage = DescribedFilterErrors(errors);
            apart.swap(before);
        }
    };
    std::string together = data;
    std::string togetherFailure, togetherDamage;
    CEL::Errors damage;
    bool wasFused = false;
    try {
        wasFused = fused(together, bound, partly ? &damage : nullptr);
        togetherDamage = DescribedFilterErrors(damage);
    } catch (const CEL::Errors& errors) {
        togetherFailure = DescribedFilterErrors(errors);
    }
    if (!wasFused && togetherFailure.empty())
        return std::string(); // left to the two filters in turn: nothing to compare
    step([&](std::string* before) { Filter::FlateDecodeLimited(apart, bound, before); });
    step([&](std::string* before) { text(apart, bound, before); });
    if (!apartFailure.empty() && !togetherFailure.empty())
        apart = together; // a failure's data is the caller's to drop
    const std::string name = std::string(base85 ? "FlateDecode with ASCII85" : "FlateDecode with ASCIIHex") +
                             (partly ? " up to the damage" : "") + " under " + std::to_string(bound.size);
    if (togetherFailure != apartFailure)
        return name + ": fails with \"" + togetherFailure + "\", in turn with \"" + apartFailure + "\"";
    if (togetherFailure.empty() && togetherDamage != apartDamage)
        return name + ": damage \"" + togetherDamage + "\", in turn \"" + apartDamage + "\"";
    if (togetherFailure.empty() && together != apart)
        return name + ": " + std::to_string(together.size()) + " bytes, in turn " + std::to_string(apart.size());
    return std::string();
}

// "" when the input behaves, else what went wrong.
inline std::string RunBasicFiltersInput(const std::uint8_t* input, size_t size)
{
    typedef void (*Codec)(std::string&);
    static const struct {
        const char* name;
        Codec encode;
        Codec decode;
    } pairs[] = {
        {"ASCIIHex", Filter::ASCIIHexEncode, Filter::ASCIIHexDecode},
        {"ASCII85", Filter::ASCII85Encode, Filter::ASCII85Decode},
        {"RunLength", Filter::RunLengthEncode, Filter::RunLengthDecode},
    };
    if (size == 0)
        return std::string();
    const auto& pair = pairs[input[0] % 3];
    const std::string original(reinterpret_cast<const char*>(input) + 1, size - 1);
    for (const Filter::OutputBound& bound : {Filter::OutputBound(), Filter::OutputBound(4096),
                                             Filter::OutputBound(4096, true)})
        for (const bool partly : {false, true}) {
            const std::string failure = CompareInflatedText((input[0] & 1) != 0, original, bound, partly);
            if (!failure.empty())
                return failure;
        }

    std::string data = original;
    try {
        pair.decode(data);
    } catch (const CEL::Errors& errors) {
        if (data != original)
            return std::string(pair.name) + ": a failed decode changed the data";
        const std::string code = errors.empty() ? std::string() : errors.back().GetCode();
        if (code != "PDL::ERR_PDF_STREAM_CORRUPTED" && code != "PDL::ERR_NOT_ENOUGH_MEMORY")
            return std::string(pair.name) + ": unexpected error " + code;
        return std::string();
    }

    const std::string decoded = data;
    try {
        pair.encode(data);
        pair.decode(data);
    } catch (const CEL::Errors& errors) {
        return std::string(pair.name) + ": round trip failed with " +
               (errors.empty() ? std::string() : errors.back().GetCode());
    }
    if (data != decoded)
        return std::string(pair.name) + ": round trip changed the bytes";
    return std::string();
}

// The contents of every file in a seed directory, in name order.
inline std::vector<std::string> ReadBasicFiltersSeeds(const std::string& directory)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(directory, error))
        if (item.is_regular_file())
            paths.push_back(item.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> seeds;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
