#pragma once
// What the JBIG2 and JPEG 2000 fuzz target does with one input, shared with
// the test that replays the seed corpus. The low bit of the first byte picks
// the decoder (0 JBIG2, 1 JPEG 2000), and for JPEG 2000 the next bit an
// /Indexed colour space (the samples are then indices, no palette of the
// file applied); the rest is the stream's data. A decode
// that succeeds is held to the image's size, learnt from the codec kit: the
// decoded bytes are exactly the rows the image's dimensions and depth give.
#include <cstdint>
#include <string>

#include "CEL/Error.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/JBIG2.h"
#include "pdl/cos/filters/JPX.h"
#include "pdl/cos/filters/Jbig2Stream.h"
#include "pdl/cos/filters/JpxStream.h"
#include "pdl/codeckit/JP2Header.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

inline std::string RunJbig2FuzzInput(std::string data)
{
    const std::string coded = data;
    try {
        Filter::JBIG2Decode(data, ConstObjectPtr(), nullptr, false, 7);
    } catch (const CEL::Errors&) {
        return "";
    }
    // Decoded, the page fits the scratch buffer; it tells its size.
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    try {
        char unused = 0;
        Filter::Jbig2Stream probe(Filter::Jbig2Stream::InputPtr(new IO::ConstStringBuffer(coded)),
                                  Filter::Jbig2Stream::OutputPtr(new IO::MemBuffer(&unused, 1)));
        probe.DocumentStart();
        probe.GetProperties();
        width = probe.GetWidth();
        height = probe.GetHeight();
    } catch (const CEL::Errors&) {
        return "JBIG2: a page that decoded does not open again";
    }
    if (data.size() != (width + 7) / 8 * height)
        return "JBIG2: decoded size differs from the page's";
    return "";
}

inline std::string RunJpxFuzzInput(std::string data, bool indexed)
{
    // The dictionary gets the size the codestream declares, so that the
    // decode is not refused for a size that differs.
    CodecKit::JP2Siz siz = {1, 1, 0, 0};
    CodecKit::ReadSiz(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), siz);
    const std::string coded = data;
    ObjectPtr image(new Object());
    image->MakeDictionary();
    image->dictionary.Set("Width", ObjectPtr(new Object(static_cast<long long>(siz.width))));
    image->dictionary.Set("Height", ObjectPtr(new Object(static_cast<long long>(siz.height))));
    if (indexed) {
        ObjectPtr space(new Object());
        space->MakeArray();
        space->array.PushBack(ObjectPtr(new Object("Indexed", true)));
        space->array.PushBack(ObjectPtr(new Object("DeviceGray", true)));
        space->array.PushBack(ObjectPtr(new Object(255LL)));
        space->array.PushBack(ObjectPtr(new Object(std::string(256, '\x80'), false)));
        image->dictionary.Set("ColorSpace", space);
    }
    try {
        Filter::JPXDecode(data, *image, nullptr);
    } catch (const CEL::Errors&) {
        return "";
    }
    // Decoded, the image fits the scratch buffer; decoded again into as much
    // room, it tells its components.
    size_t scratchSize = 0;
    {
        Filter::ScratchBuffer scratch(0);
        scratchSize = scratch.Size();
    }
    std::string room(scratchSize, '\0');
    Filter::JpxStream probe(IO::Stream::Ptr(new IO::ConstStringBuffer(coded)),
                            IO::Stream::Ptr(new IO::MemBuffer(&room[0], room.size())));
    try {
        probe.DecompressStart();
        probe.SetExpandPalette(!indexed);
        probe.SetDecompProperties();
        probe.GetProperties();
    } catch (const CEL::Errors&) {
        return "JPX: an image that decoded does not decode again";
    }
    const ObjectPtr bits = image->dictionary.Get("BitsPerComponent");
    if (!bits)
        return "JPX: no BitsPerComponent";
    const std::uint64_t rowBits = probe.GetWidth() * probe.GetSamplesPerPixel() * static_cast<std::uint64_t>(bits->ToInt());
    if (probe.GetWidth() != siz.width || probe.GetHeight() != siz.height ||
        data.size() != (rowBits + 7) / 8 * siz.height)
        return "JPX: decoded size differs from the image's";
    return "";
}

// "" when every check holds, else what failed.
inline std::string RunCodecKitFuzzInput(const std::uint8_t* input, size_t size)
{
    if (size < 1)
        return "";
    const std::string data(reinterpret_cast<const char*>(input) + 1, size - 1);
    return (input[0] & 1) == 0 ? RunJbig2FuzzInput(data) : RunJpxFuzzInput(data, (input[0] & 2) != 0);
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
