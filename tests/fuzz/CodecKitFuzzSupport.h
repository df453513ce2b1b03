#pragma once
// What the JBIG2 and JPEG 2000 fuzz target does with one input, shared with
// the test that replays the seed corpus. The low bit of the first byte picks
// the decoder (0 JBIG2, 1 JPEG 2000); the rest is the stream's data. The
// image's size is learnt from the codec kit first, so that a decode that
// succeeds can be held to it: the decoded bytes are exactly the rows the
// image's dimensions and depth give.
#include <cstdint>
#include <string>

#include "CEL/Error.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/JBIG2.h"
#include "pdl/cos/filters/JPX.h"
#include "pdl/cos/filters/Jbig2Stream.h"
#include "pdl/cos/filters/JpxStream.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

inline std::string RunJbig2FuzzInput(std::string data)
{
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    try {
        char unused = 0;
        Filter::Jbig2Stream probe(Filter::Jbig2Stream::InputPtr(new IO::ConstStringBuffer(data)),
                                  Filter::Jbig2Stream::OutputPtr(new IO::MemBuffer(&unused, 1)));
        probe.DocumentStart();
        probe.GetProperties();
        width = probe.GetWidth();
        height = probe.GetHeight();
    } catch (const CEL::Errors&) {
    }
    try {
        Filter::JBIG2Decode(data, ConstObjectPtr(), nullptr, false, 7);
    } catch (const CEL::Errors&) {
        return "";
    }
    if (data.size() != (width + 7) / 8 * height)
        return "JBIG2: decoded size differs from the page's";
    return "";
}

inline std::string RunJpxFuzzInput(std::string data)
{
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t components = 0;
    try {
        char unused = 0;
        Filter::JpxStream probe(IO::Stream::Ptr(new IO::ConstStringBuffer(data)),
                                IO::Stream::Ptr(new IO::MemBuffer(&unused, 1)));
        probe.DecompressStart();
        probe.SetDecompProperties();
        probe.GetProperties();
        width = probe.GetWidth();
        height = probe.GetHeight();
        components = probe.GetSamplesPerPixel();
    } catch (const CEL::Errors&) {
        return "";
    }
    ObjectPtr image(new Object());
    image->MakeDictionary();
    image->dictionary.Set("Width", ObjectPtr(new Object(static_cast<long long>(width))));
    image->dictionary.Set("Height", ObjectPtr(new Object(static_cast<long long>(height))));
    try {
        Filter::JPXDecode(data, *image, nullptr);
    } catch (const CEL::Errors&) {
        return "";
    }
    const ObjectPtr bits = image->dictionary.Get("BitsPerComponent");
    if (!bits)
        return "JPX: no BitsPerComponent";
    const std::uint64_t rowBits = width * components * static_cast<std::uint64_t>(bits->ToInt());
    if (data.size() != (rowBits + 7) / 8 * height)
        return "JPX: decoded size differs from the image's";
    return "";
}

// "" when every check holds, else what failed.
inline std::string RunCodecKitFuzzInput(const std::uint8_t* input, size_t size)
{
    if (size < 1)
        return "";
    const std::string data(reinterpret_cast<const char*>(input) + 1, size - 1);
    return (input[0] & 1) == 0 ? RunJbig2FuzzInput(data) : RunJpxFuzzInput(data);
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
