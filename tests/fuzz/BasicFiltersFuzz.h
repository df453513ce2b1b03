#pragma once
// What the fuzz target of the ASCIIHex, ASCII85 and RunLength decoders does
// with one input, shared with the test that replays the seed corpus. The
// first byte selects the decoder (its value modulo 3); the rest is the data.
// A decoder must give bytes or a CEL::Errors that leaves the data as it was;
// bytes it gives must come back from the matching encoder and decoder.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/cos/filters/BasicFilters.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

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
