#pragma once
// What the fuzz target of DCT decoding does with one input, shared with the
// test that replays the seed corpus. The input is the JPEG data; the image
// dictionary takes Width and Height from the first frame header found in it,
// so that decoding gets past the size checks, except that inputs whose
// length is 2 or 3 more than a multiple of 4 get a Height one row less or
// more than the frame's. A decode must give Height rows of Width ×
// components bytes, or fail with a stream error (or the bound on decoded
// sizes) and leave the data as it was. Small gray, RGB and CMYK results are
// coded again and must decode to the same size.
#include <cstdint>
#include <string>

#include "CEL/Error.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/DCT.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

// Width and height of the first start-of-frame marker segment; false when
// there is none.
inline bool FindJpegFrameSize(const std::string& data, std::uint32_t& width, std::uint32_t& height)
{
    for (size_t i = 0; i + 9 <= data.size(); ++i) {
        if (static_cast<unsigned char>(data[i]) != 0xFF)
            continue;
        const unsigned char marker = static_cast<unsigned char>(data[i + 1]);
        if (marker < 0xC0 || marker > 0xCF || marker == 0xC4 || marker == 0xC8 || marker == 0xCC)
            continue;
        const auto byte = [&](size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])); };
        height = (byte(i + 5) << 8) | byte(i + 6);
        width = (byte(i + 7) << 8) | byte(i + 8);
        return true;
    }
    return false;
}

inline std::string RunDctFuzzInput(const std::uint8_t* input, size_t size)
{
    const std::string original(reinterpret_cast<const char*>(input), size);
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    // A frame may leave its size to later markers; the dictionary cannot.
    if (!FindJpegFrameSize(original, width, height) || width == 0 || height == 0)
        width = height = 1;
    if (size % 4 == 3)
        ++height;
    else if (size % 4 == 2 && height > 1)
        --height;
    // Larger images cost the fuzzer time and memory without new paths: they
    // are refused by the size check instead.
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    const std::uint32_t dictWidth = pixels > (1u << 22) ? width + 1 : width;

    Object stream;
    stream.MakeDictionary();
    stream.dictionary.Set("Width", ObjectPtr(new Object(static_cast<long long>(dictWidth))));
    stream.dictionary.Set("Height", ObjectPtr(new Object(static_cast<long long>(height))));
    stream.dictionary.Set("BitsPerComponent", ObjectPtr(new Object(8LL)));

    std::string data = original;
    try {
        Filter::DCTDecode(data, stream, ConstObjectPtr(), nullptr);
    } catch (const CEL::Errors& errors) {
        if (data != original)
            return "a failed decode changed the data";
        const std::string code = errors.empty() ? std::string() : errors.back().GetCode();
        if (code != "PDL::ERR_PDF_STREAM_CORRUPTED" && code != "PDL::ERR_NOT_ENOUGH_MEMORY")
            return "unexpected error " + code;
        return "";
    }
    if (pixels == 0 || data.size() % pixels != 0)
        return "decoded size is not a whole number of pixels";
    const std::uint64_t components = data.size() / pixels;
    if (components < 1 || components > 10)
        return "decoded size gives an impossible number of components";

    if (pixels > (1u << 16) || (components != 1 && components != 3 && components != 4))
        return "";
    static const char* const spaces[] = {"", "DeviceGray", "", "DeviceRGB", "DeviceCMYK"};
    std::string again = data;
    try {
        ObjectPtr parms;
        Filter::DCTEncode(again, parms, width, height, 8, spaces[components], Compression::CMImageComprQuality(50));
        Filter::DCTDecode(again, stream, ConstObjectPtr(), nullptr);
    } catch (const CEL::Errors& errors) {
        return "round trip failed with " + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    return again.size() == data.size() ? "" : "round trip changed the size";
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
