#pragma once
// How the decoded samples of an image XObject are laid out. Mostly as its
// dictionary says; JPEG 2000 data tells its own depth, its colour space when
// the dictionary names none, and may hold components after the colour ones,
// an opacity first ("SMaskInData" tells whether it is used).
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Stream_XObject_Image;
} // namespace ADP

namespace DAL {

struct SampleFormat {
    // Empty when neither the dictionary nor the data names one.
    ADP::ColorSpace::Ptr colorSpace;
    std::uint8_t bits = 1;
    // Components in each pixel after the colour ones.
    std::uint32_t extra = 0;
    // The first of them is the image's opacity ("SMaskInData" 1 or 2), with
    // the colours multiplied by it for 2.
    bool opacity = false;
    bool premultiplied = false;
};

// The format of the image's samples. Data that names the filter "JPXDecode"
// is decoded for it (the image must be pinned), and its errors pass on; a
// colour space the data names only as ICC-based is taken as the device
// space of as many components. Any other image is not read.
SampleFormat GetSampleFormat(const ADP::Stream_XObject_Image& image);

// The colour samples of `width` × `height` pixels of `data` in `format`,
// which has extra components, and, when `opacity` is given and the format
// has one, the 8-bit opacity of each pixel (the colours divided by it when
// they were multiplied). `colours` is the number of colour components. Only
// 8 and 16 bits: false for other depths, and for data shorter than its rows.
bool SplitSamples(const std::string& data, std::uint32_t width, std::uint32_t height, std::uint32_t colours,
                  const SampleFormat& format, std::string& samples, std::vector<std::uint8_t>* opacity);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
