// Mask planes of images: explicit masks (inverted, converted), colour keys,
// soft masks handed out in place or converted, scaling to the image, the
// soft mask's preference over the others, refusals, and planes whose data
// is shorter than their rows.
#include "pdl/dal/images/MaskBitmap.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdl/dal/DalTestSupport.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/dal/MemoryObject.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace QVT_UNITY_ID {

using namespace Testing;
typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image> Image;
typedef ADP::ColorSpace::Type Family;
typedef std::vector<std::uint8_t> Bytes;

Image NewImage(std::uint32_t width, std::uint32_t height, Family family, std::uint8_t bits, const Bytes& samples)
{
    Image image(new ADP::Stream_XObject_Image());
    image->Width = width;
    image->Height = height;
    image->ColorSpace = ADP::ColorSpace::Ptr(new ADP::ColorSpace(family));
    image->BitsPerComponent = bits;
    image->m_Data.Set(std::string(samples.begin(), samples.end()));
    return image;
}

// A 1-bit explicit mask without colour space.
Image NewMask(std::uint32_t width, std::uint32_t height, const Bytes& samples)
{
    Image mask = NewImage(width, height, Family::DeviceGray, 1, samples);
    mask->ColorSpace = ADP::ColorSpace::Ptr();
    mask->ImageMask = true;
    return mask;
}

struct Plane {
    std::uint32_t width = 7, height = 7;
    std::uint8_t bits = 7;
    std::int32_t stride = 7;
    PDL::MemoryObject samples;
    const std::uint8_t* data = nullptr;

    Bytes Values() const { return Bytes(data, data + static_cast<std::size_t>(stride) * height); }
    bool InSamples() const { return data == samples.GetBytes(); }
};

class MaskBitmapTest : public DalTest {
protected:
    static Plane Make(const Image& image, std::uint8_t depth, bool rescale, const char* marker = nullptr)
    {
        Plane plane;
        if (marker) {
            plane.samples.Realloc(1, 0);
            *plane.samples.GetBytes() = static_cast<std::uint8_t>(*marker);
        }
        GenerateMaskBitmap(image, depth, rescale, plane.width, plane.bits, plane.stride, plane.height, plane.samples,
                           plane.data);
        return plane;
    }
};

TEST_F(MaskBitmapTest, ExplicitMaskIsInverted)
{
    // 10 pixels: 1 0 1 1 0 0 0 0 | 1 1, padded.
    Image image = NewImage(10, 1, Family::DeviceRGB, 8, Bytes(30, 0x80));
    image->Mask = NewMask(10, 1, {0xB0, 0xC0});

    const Plane wide = Make(image, 8, false);
    EXPECT_EQ(8, wide.bits);
    EXPECT_EQ(10, wide.stride);
    EXPECT_EQ((Bytes{0, 255, 0, 0, 255, 255, 255, 255, 0, 0}), wide.Values());
    EXPECT_TRUE(wide.InSamples());

    // At depth 1 no conversion: the complement of the stored bytes, padding too.
    const Plane bit = Make(image, 1, false);
    EXPECT_EQ(1, bit.bits);
    EXPECT_EQ(2, bit.stride);
    EXPECT_EQ((Bytes{0x4F, 0x3F}), bit.Values());
    EXPECT_TRUE(bit.InSamples());

    // A decode array of [1 0] is applied before the inversion.
    image->Mask->Decode = {1, 0};
    EXPECT_EQ((Bytes{255, 0, 255, 255, 0, 0, 0, 0, 255, 255}), Make(image, 8, false).Values());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Make(image, 1, false); }));

    // Scaled to the image: a 5 x 1 mask over the 10 x 1 image.
    image->Mask = NewMask(5, 1, {0x50});
    const Plane scaled = Make(image, 8, true);
    EXPECT_EQ(10u, scaled.width);
    EXPECT_EQ(10, scaled.stride);
    EXPECT_EQ((Bytes{255, 255, 0, 0, 255, 255, 0, 0, 255, 255}), scaled.Values());
    EXPECT_EQ(5u, Make(image, 8, false).width);
    // Only 8 bits scale.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Make(image, 16, true); }));
}

TEST_F(MaskBitmapTest, ColourKey)
{
    Image image = NewImage(3, 2, Family::DeviceRGB, 8, {0, 10, 5, 11, 0, 0, 10, 10, 10, 255, 255, 255, 3, 4, 5, 0, 0, 11});
    image->MaskArray = {0, 10, 0, 10, 0, 10};
    const Plane plane = Make(image, 8, false);
    EXPECT_EQ(3u, plane.width);
    EXPECT_EQ(2u, plane.height);
    EXPECT_EQ(3, plane.stride);
    EXPECT_EQ((Bytes{0, 255, 0, 255, 0, 255}), plane.Values());
    EXPECT_TRUE(plane.InSamples());
    EXPECT_EQ((Bytes{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}), Make(image, 16, false).Values());

    image->MaskArray = {0, 10, 0, 10};
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Make(image, 8, false); }));
    image->MaskArray = {0, 10, 0, 10, 0, 10};
    image->ColorSpace = ADP::ColorSpace::Ptr(new ADP::ColorSpace(Family::Pattern));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Make(image, 8, false); }));
}

// A soft mask overrides an explicit mask or a colour key beside it, even
// one the plane could not be made from.
TEST_F(MaskBitmapTest, SoftMaskWinsOverExplicitMaskAndColourKey)
{
    Image image = NewImage(3, 1, Family::DeviceRGB, 8, Bytes(9, 0));
    image->SMask = NewImage(3, 1, Family::DeviceGray, 8, {0x33, 0, 0xFF});
    image->Mask = NewMask(3, 1, {0x00});
    EXPECT_EQ((Bytes{0x33, 0, 0xFF}), Make(image, 8, false).Values());
    image->Mask = Image();
    for (const std::vector<std::uint16_t>& key : {std::vector<std::uint16_t>{0, 0, 0, 0, 0, 0}, {0, 10}}) {
        image->MaskArray = key;
        EXPECT_EQ((Bytes{0x33, 0, 0xFF}), Make(image, 8, false).Values());
    }
}

TEST_F(MaskBitmapTest, SoftMaskInPlaceOrConverted)
{
    Image image = NewImage(4, 2, Family::DeviceGray, 8, Bytes(8, 0));
    image->SMask = NewImage(4, 2, Family::DeviceGray, 8, {0, 64, 128, 255, 1, 2, 3, 4});
    // Handed out in place: the samples keep what they held.
    const Plane inPlace = Make(image, 8, true, "k");
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(image->SMask->m_Data.Get().data()), inPlace.data);
    EXPECT_EQ(1u, inPlace.samples.GetSize());
    EXPECT_EQ('k', *inPlace.samples.GetBytes());
    EXPECT_EQ((Bytes{0, 64, 128, 255, 1, 2, 3, 4}), inPlace.Values());
    image->SMask->Decode = {0, 1};
    EXPECT_FALSE(Make(image, 8, false).InSamples());

    image->SMask->Decode = {1, 0};
    const Plane inverted = Make(image, 8, false);
    EXPECT_TRUE(inverted.InSamples());
    EXPECT_EQ((Bytes{255, 191, 127, 0, 254, 253, 252, 251}), inverted.Values());

    image->SMask->Decode.clear();
    const Plane deep = Make(image, 16, false);
    EXPECT_EQ(8, deep.stride);
    EXPECT_EQ((Bytes{0, 0, 0x40, 0x40}), Bytes(deep.data, deep.data + 4));

    // Half size, scaled to the image only when asked.
    image->SMask = NewImage(2, 1, Family::DeviceGray, 8, {255, 0});
    const Plane scaled = Make(image, 8, true);
    EXPECT_EQ(4u, scaled.width);
    EXPECT_EQ(2u, scaled.height);
    EXPECT_EQ(4, scaled.stride);
    EXPECT_EQ((Bytes{255, 255, 0, 0, 255, 255, 0, 0}), scaled.Values());
    const Plane kept = Make(image, 8, false);
    EXPECT_EQ(2u, kept.width);
    EXPECT_EQ(1u, kept.height);

    image->SMask->ColorSpace = ADP::ColorSpace::Ptr(new ADP::ColorSpace(Family::DeviceRGB));
    try {
        Make(image, 8, false);
        ADD_FAILURE();
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), errors.back().GetCode());
        EXPECT_EQ(L"1", errors.back().GetData(0));
    }
    image->SMask->ColorSpace = ADP::ColorSpace::Ptr();
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), LastCode([&] { Make(image, 8, false); }));
}

TEST_F(MaskBitmapTest, Refusals)
{
    Image stencil = NewMask(8, 1, {0});
    // The depth is checked before the image is looked at.
    try {
        Make(stencil, 3, false);
        ADD_FAILURE();
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.back().GetCode());
        EXPECT_EQ(L"3", errors.back().GetData(0));
    }
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { Make(Image(), 8, false); }));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { Make(stencil, 8, false); }));
    const Image unmasked = NewImage(1, 1, Family::DeviceGray, 8, {0});
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { Make(unmasked, 8, false); }));
}

// Every plane's rows are checked against its stream's bytes before they are
// read, inverted, handed out or scaled, and before a buffer is sized from
// them.
// Mask data shorter than its rows is padded with zero bytes (with a warning,
// see ImageTest): an explicit mask's missing rows show the image, a soft
// mask's hide it.
TEST_F(MaskBitmapTest, ShortDataIsPadded)
{
    const std::string small = Code(ERR_SMALL_BUFFER);
    Image image = NewImage(16, 2, Family::DeviceGray, 8, Bytes(32, 0));
    image->Mask = NewMask(16, 2, {0xFF, 0xFF, 0xF0});
    EXPECT_EQ((Bytes{0x00, 0x00, 0x0F, 0xFF}), Make(image, 1, false).Values());
    const Plane explicitPlane = Make(image, 8, false);
    EXPECT_EQ(0x00, explicitPlane.Values()[16 + 3]);
    EXPECT_EQ(0xFF, explicitPlane.Values()[16 + 4]);
    EXPECT_EQ(0xFF, explicitPlane.Values()[31]);

    image->Mask = Image();
    image->SMask = NewImage(8, 2, Family::DeviceGray, 8, Bytes(15, 0x80));
    Bytes padded(15, 0x80);
    padded.push_back(0);
    EXPECT_EQ(padded, Make(image, 8, false).Values());
    EXPECT_EQ(32u, Make(image, 8, true).Values().size());

    // A colour key over an image far larger than its data.
    Image huge = NewImage(100000, 100000, Family::DeviceRGB, 8, Bytes(30, 0));
    huge->MaskArray = {0, 10, 0, 10, 0, 10};
    try {
        Make(huge, 8, false);
        ADD_FAILURE();
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ(small, errors.back().GetCode());
        EXPECT_EQ(L"30", errors.back().GetData(0));
    }
}

} // namespace QVT_UNITY_ID
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
