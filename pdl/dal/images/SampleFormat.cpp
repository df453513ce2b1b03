/*
 * Works out the layout of an image's decoded samples and separates colour from the components that
 * follow it. GetSampleFormat starts from the dictionary and lets the decoded data correct the
 * depth, supply a missing colour space and reveal extra components. SplitSamples takes that result
 * with the decoded bytes and writes colours and opacity into separate buffers.
 */
#include "pdl/dal/images/SampleFormat.h"

#include <algorithm>

#include "pdl/adp/Values.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/colors/Colors.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::ColorSpace::Type Family;

const char kJPXFilter[] = "JPXDecode";

ADP::ColorSpace::Ptr DeviceSpace(Family family)
{
    return ADP::ColorSpace::Ptr(new ADP::ColorSpace(family));
}

} // namespace

SampleFormat GetSampleFormat(const ADP::Stream_XObject_Image& image)
{
    SampleFormat format;
    format.colorSpace = image.ColorSpace;
    format.bits = image.BitsPerComponent;
    const ADP::StreamData& data = image.m_Data;
    // An image mask, or data with neither the filter nor decoded entries to consult, keeps the
    // dictionary's values and is not decoded here.
    if (image.ImageMask || (!data.NamesFilter(kJPXFilter) && !data.DecodedEntry("BitsPerComponent") &&
                            !data.DecodedEntry("ColorSpace")))
        return format;

    // Called for its effect: the data must be decoded before the entries below are looked up.
    data.Get();
    const COS::ConstObjectPtr bits = data.DecodedEntry("BitsPerComponent");
    if (bits && bits->type == COS::Object::Numeric) {
        const std::int64_t value = bits->ToInt();
        // Any other value, such as 12, leaves the dictionary's depth in place.
        if (value == 1 || value == 2 || value == 4 || value == 8 || value == 16)
            format.bits = static_cast<std::uint8_t>(value);
    }
    const std::uint32_t components = image.DecodedComponents(format.bits);
    const COS::ConstObjectPtr space = data.DecodedEntry("ColorSpace");
    if (format.colorSpace.IsEmpty() && space && space->type == COS::Object::Name) {
        Family family;
        if (ADP::ColorSpace::DeviceFamily(space->text, family))
            format.colorSpace = DeviceSpace(family);
        else if (space->text == "ICCBased" && components > 0)
            format.colorSpace = DeviceSpace(components <= 2 ? Family::DeviceGray
                                            : components == 3 ? Family::DeviceRGB
                                                              : Family::DeviceCMYK);
    }
    // Without a colour space the colour components cannot be counted, so no extras are reported.
    if (format.colorSpace.IsEmpty())
        return format;
    const std::uint32_t colours = Colors::GetCompNum(format.colorSpace);
    // Four decoded components over DeviceRGB leave one extra. Without SMaskInData it is still
    // counted, so that it gets skipped, but it is not used as opacity.
    if (components > colours) {
        format.extra = components - colours;
        std::int64_t inData = 0;
        if (!image.SMaskInData.IsEmpty())
            inData = image.SMaskInData->m_Value;
        format.opacity = inData == 1 || inData == 2;
        format.premultiplied = inData == 2;
    }
    return format;
}

bool SplitSamples(const std::string& data, std::uint32_t width, std::uint32_t height, std::uint32_t colours,
                  const SampleFormat& format, std::string& samples, std::vector<std::uint8_t>* opacity)
{
    if (format.bits != 8 && format.bits != 16)
        return false;
    const std::uint64_t sampleBytes = format.bits / 8;
    const std::uint64_t pixels = std::uint64_t(width) * height;
    const std::uint64_t pixelBytes = (std::uint64_t(colours) + format.extra) * sampleBytes;
    const std::uint64_t colourBytes = colours * sampleBytes;
    // Dividing the size, rather than multiplying pixels by pixelBytes, keeps huge dimensions from
    // overflowing the test. Colours plus extra must be above zero.
    if (data.size() / pixelBytes < pixels)
        return false;
    samples.assign(static_cast<std::size_t>(pixels * colourBytes), '\0');
    // Without an `opacity` buffer the colours are copied as stored, even when they are
    // premultiplied.
    const bool alpha = opacity && format.opacity;
    if (alpha)
        opacity->assign(static_cast<std::size_t>(pixels), 0);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data.data());
    unsigned char* out = reinterpret_cast<unsigned char*>(&samples[0]);
    for (std::uint64_t i = 0; i < pixels; ++i, in += pixelBytes, out += colourBytes) {
        std::copy(in, in + colourBytes, out);
        if (!alpha)
            continue;
        // The opacity's high byte; 16-bit colours keep both bytes.
        const unsigned a = in[colourBytes];
        (*opacity)[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(a);
        if (!format.premultiplied || a == 255)
            continue;
        for (std::uint64_t c = 0; c < colours; ++c) {
            unsigned char* value = out + c * sampleBytes;
            // Undoes the multiplication with rounding: 64 at opacity 128 gives (16320 + 64) / 128
            // = 128. A colour larger than its opacity is capped at 255, and opacity 0 gives 0
            // instead of a division by zero.
            const unsigned v = a == 0 ? 0 : std::min(255u, (value[0] * 255u + a / 2) / a);
            value[0] = static_cast<unsigned char>(v);
        }
    }
    return true;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
