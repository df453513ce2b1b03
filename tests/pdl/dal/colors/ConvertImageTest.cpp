// Rectangles of image samples of every colour-space family into packed
// pixels of the target spaces: the checks, the roads, the lookup table and
// the errors of single rows.
#include "pdl/dal/colors/Colors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <boost/shared_array.hpp>
#include <lcms2.h>

#include "pdl/adp/Streams.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/dal/colors/ColorTestSupport.h"
#include "pdl/dal/samples/Samples.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::DAL::ColorTesting::Code;
using Talvorennick::PDL::DAL::ColorTesting::LastCode;

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::ColorSpace;
using DAL::Colors;
using Kind = ADP::ColorSpace::Type;
using Bytes = std::vector<std::uint8_t>;

namespace {

class ConvertImage : public ColorsTest {
protected:
    // The image of `height` rows packed one after another, converted whole.
    Bytes Convert(const ADP::ColorSpacePtr& cs, std::uint32_t width, std::uint32_t height, const Bytes& samples,
                  std::uint8_t bpc, ColorSpace target, const std::vector<double>& decode = {}, bool alpha = false,
                  bool outAlpha = false, std::uint8_t outBpc = 8)
    {
        const std::uint32_t nOut = Colors::GetCompNum(target) + (outAlpha ? 1 : 0);
        const std::int32_t outStride = DAL::Samples::CalcMinStride(width, nOut, outBpc);
        Bytes out(static_cast<std::size_t>(outStride) * height, 0xEE);
        m_Colors->ConvertImage(width, height, cs, alpha, decode, bpc,
                               static_cast<std::int32_t>(samples.size() / height), samples.data(), samples.size(),
                               target, outAlpha, outBpc, outStride, out.data(), out.size(), ADP::FunctionPtr(),
                               ADP::FunctionPtr(), m_Cache);
        return out;
    }
    Bytes Convert(const std::string& cs, std::uint32_t width, const Bytes& samples, std::uint8_t bpc,
                  ColorSpace target, const std::vector<double>& decode = {})
    {
        return Convert(Space(cs), width, 1, samples, bpc, target, decode);
    }
    // A single colour of the space as 8-bit target values.
    Bytes Single(const ADP::ColorSpacePtr& cs, const std::vector<double>& in, ColorSpace target)
    {
        std::vector<double> values;
        m_Colors->ConvertColor(cs, in, target, values, ADP::FunctionPtr(), ADP::FunctionPtr());
        Bytes bytes;
        for (double v : values)
            bytes.push_back(static_cast<std::uint8_t>(std::floor(v * 255 + 0.5)));
        return bytes;
    }
    static void ExpectNear(const Bytes& expected, const Bytes& actual, int tolerance = 1)
    {
        ASSERT_EQ(expected.size(), actual.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], tolerance) << "at " << i;
    }
    ADP::ColorSpacePtr ICC(std::uint8_t n, const std::string& data, const ADP::ColorSpacePtr& alternate)
    {
        ADP::Stream_ICC_ProfilePtr stream(new ADP::Stream_ICC_Profile());
        stream->N = n;
        stream->m_Data.Set(data);
        stream->Alternate = alternate;
        stream->Range.assign(2 * n, 0.0);
        for (std::size_t i = 1; i < stream->Range.size(); i += 2)
            stream->Range[i] = 1.0;
        ADP::ColorSpacePtr space = NewSpace(Kind::ICCBased);
        space->ICCStream = stream;
        return space;
    }

    boost::shared_array<std::uint8_t> m_Cache;
};

// A source space and a target, named.
struct SpaceCase {
    const char* what;
    ADP::ColorSpacePtr cs;
    ColorSpace target;
};

// Colour management that tells how many transforms it holds.
class CountingColors : public Colors {
public:
    using Colors::Colors;
    std::size_t Transforms() const { return m_Transforms.Size(); }
};

} // namespace

TEST_F(ConvertImage, RefusesBadArguments)
{
    const ADP::ColorSpacePtr gray = NewSpace(Kind::DeviceGray);
    const Bytes samples(16, 0x80);
    Bytes out(16, 0xEE);
    struct Case {
        const char* what;
        std::uint32_t width, x, cols;
        std::vector<double> decode;
        bool alpha;
        std::uint8_t bpc, outBpc;
        std::size_t samplesSize, outSize;
        std::int32_t stride;
        ErrorCode code;
        const wchar_t* data;
    };
    const Case cases[] = {
        {"3 bits", 4, 0, 4, {}, false, 3, 8, 16, 16, 4, ERR_WRONG_PARAM, L""},
        {"output of 4 bits", 4, 0, 4, {}, false, 8, 4, 16, 16, 4, ERR_WRONG_PARAM, L"4"},
        {"decode of 3 values", 4, 0, 4, {0, 1, 0}, false, 8, 8, 16, 16, 4, ERR_WRONG_PARAM, L"3"},
        {"rectangle past the row", 4, 1, 4, {}, false, 8, 8, 16, 16, 4, ERR_WRONG_PARAM, L""},
        {"no columns", 4, 0, 0, {}, false, 8, 8, 16, 16, 4, ERR_WRONG_PARAM, L""},
        {"output a byte short", 4, 0, 4, {}, false, 8, 8, 16, 15, 4, ERR_SMALL_BUFFER, L"15"},
        {"stride below a row", 4, 0, 4, {}, false, 8, 8, 16, 16, 3, ERR_WRONG_PARAM, L"3"},
        {"samples a byte short", 4, 0, 4, {}, false, 8, 8, 15, 16, 4, ERR_SMALL_BUFFER, L"15"},
        {"alpha row longer than its samples", 4, 0, 4, {0, 1, 0, 1}, true, 8, 8, 16, 16, 4, ERR_WRONG_PARAM, L"4"},
    };
    for (const Case& c : cases) {
        auto call = [&] {
            m_Colors->ConvertImage(c.width, 4, c.x, c.cols, 0, 4, gray, c.alpha, c.decode, c.bpc, c.stride,
                                   samples.data(), c.samplesSize, ColorSpace::Gray18, false, c.outBpc, 4, out.data(),
                                   c.outSize, ADP::FunctionPtr(), ADP::FunctionPtr(), m_Cache);
        };
        EXPECT_EQ(Code(c.code), LastCode(call)) << c.what;
        EXPECT_EQ(c.data, LastData(call)) << c.what;
        EXPECT_EQ(Bytes(16, 0xEE), out) << c.what;
    }
    // A row starts at its first pixel.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  m_Colors->ConvertImageRow(1, 4, gray, false, {}, 8, samples.data(), samples.size(),
                                            ColorSpace::Gray18, false, 8, out.data(), out.size(), ADP::FunctionPtr(),
                                            ADP::FunctionPtr(), m_Cache);
              }));
    m_Colors->ConvertImageRow(0, 4, gray, false, {}, 8, samples.data(), samples.size(), ColorSpace::Gray18, false, 8,
                              out.data(), out.size(), ADP::FunctionPtr(), ADP::FunctionPtr(), m_Cache);
    EXPECT_EQ(Bytes(4, 0x80), Bytes(out.begin(), out.begin() + 4));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Convert(NewSpace(Kind::Pattern), 1, 1, {0}, 8, ColorSpace::SRGB); }));
}

TEST_F(ConvertImage, DeviceSpaces)
{
    const ADP::ColorSpacePtr gray = NewSpace(Kind::DeviceGray);
    // In its own default space a gray image is only rescaled.
    EXPECT_EQ((Bytes{0x00, 0x40, 0xFF}), Convert(gray, 3, 1, {0x00, 0x40, 0xFF}, 8, ColorSpace::Gray18));
    EXPECT_EQ((Bytes{0x00, 0x55, 0xAA}), Convert(gray, 3, 1, {0x1B}, 2, ColorSpace::Gray18));
    EXPECT_FALSE(m_Cache);
    // Into another gray: the table of 256 values, each as its single colour.
    Bytes ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<std::uint8_t>(i);
    const Bytes gray22 = Convert(gray, 256, 1, ramp, 8, ColorSpace::Gray22);
    EXPECT_TRUE(m_Cache);
    for (int i = 0; i < 256; i += 51)
        ExpectNear(Single(gray, {i / 255.0}, ColorSpace::Gray22), Bytes{gray22[i]});
    // 16-bit samples are transformed row by row.
    m_Cache.reset();
    const Bytes wide = Convert(gray, 2, 1, {0x40, 0x00, 0xC0, 0x00}, 16, ColorSpace::Gray22);
    EXPECT_FALSE(m_Cache);
    ExpectNear(Single(gray, {0x4000 / 65535.0}, ColorSpace::Gray22), Bytes{wide[0]});
    ExpectNear(Single(gray, {0xC000 / 65535.0}, ColorSpace::Gray22), Bytes{wide[1]});

    // 2-bit RGB: a table of 64 entries; the pixel (1, 2, 3) reads entry 27.
    const ADP::ColorSpacePtr rgb = NewSpace(Kind::DeviceRGB);
    const Bytes adobe = Convert(rgb, 2, 1, {0x6C, 0x00}, 2, ColorSpace::AdobeRGB);
    EXPECT_TRUE(m_Cache);
    ExpectNear(Single(rgb, {1 / 3.0, 2 / 3.0, 1}, ColorSpace::AdobeRGB), Bytes(adobe.begin(), adobe.begin() + 3));
    ExpectNear(Single(rgb, {0, 0, 0}, ColorSpace::AdobeRGB), Bytes(adobe.begin() + 3, adobe.end()));
    // At 4 bits the transform road gives the same colours.
    m_Cache.reset();
    ExpectNear(adobe, Convert(rgb, 2, 1, {0x5A, 0xF0, 0x00}, 4, ColorSpace::AdobeRGB));
    EXPECT_FALSE(m_Cache);

    // CMYK into the CMYK target is copied; a decode array of 1 0 inverts it.
    const ADP::ColorSpacePtr cmyk = NewSpace(Kind::DeviceCMYK);
    EXPECT_EQ((Bytes{0, 64, 128, 255}), Convert(cmyk, 1, 1, {0, 64, 128, 255}, 8, ColorSpace::CMYK));
    EXPECT_EQ((Bytes{255, 191, 127, 0}),
              Convert(cmyk, 1, 1, {0, 64, 128, 255}, 8, ColorSpace::CMYK, {1, 0, 1, 0, 1, 0, 1, 0}));
    // Into sRGB through the profile, at 8 and 16 output bits.
    const Bytes srgb = Convert(cmyk, 1, 1, {26, 51, 77, 102}, 8, ColorSpace::SRGB);
    ExpectNear(Single(cmyk, {26 / 255.0, 51 / 255.0, 77 / 255.0, 102 / 255.0}, ColorSpace::SRGB), srgb);
    const Bytes srgb16 = Convert(cmyk, 1, 1, {26, 51, 77, 102}, 8, ColorSpace::SRGB, {}, false, false, 16);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(srgb[i], srgb16[2 * i], 1) << i;
    // The ink of the CMYK target comes back from Little CMS's 0 to 100.
    const Bytes ink = Convert(rgb, 1, 1, {255, 255, 255}, 8, ColorSpace::CMYK);
    EXPECT_EQ(Bytes(4, 0), ink);
}

TEST_F(ConvertImage, LookupTableFitsTheImage)
{
    const ADP::ColorSpacePtr gray = NewSpace(Kind::DeviceGray);
    const Bytes first = Convert(gray, 1, 1, {0x40}, 8, ColorSpace::Gray22);
    // A table of the same shape is used as it is, decode array or not.
    EXPECT_EQ(first, Convert(gray, 1, 1, {0x40}, 8, ColorSpace::Gray22, {1, 0}));
    // A table of another shape (one component of 8 bits, here four of 2)
    // is built again instead of being read past its end.
    const ADP::ColorSpacePtr cmyk = NewSpace(Kind::DeviceCMYK);
    const Bytes table = Convert(cmyk, 1, 1, {0xFF}, 2, ColorSpace::SRGB);
    m_Cache.reset();
    EXPECT_EQ(table, Convert(cmyk, 1, 1, {0xFF}, 2, ColorSpace::SRGB));
    ExpectNear(Single(cmyk, {1, 1, 1, 1}, ColorSpace::SRGB), table);
}

TEST_F(ConvertImage, SeparationAndDeviceN)
{
    const std::string all = "[/Separation /All /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]";
    EXPECT_EQ((Bytes{191}), Convert(all, 1, {64}, 8, ColorSpace::Gray18));
    EXPECT_EQ((Bytes{64, 64, 64, 64}), Convert(all, 1, {64}, 8, ColorSpace::CMYK));
    const std::string none = "[/Separation /None /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]";
    EXPECT_EQ((Bytes{255, 255, 255}), Convert(none, 1, {64}, 8, ColorSpace::SRGB));
    EXPECT_EQ((Bytes{0, 0, 0, 0}), Convert(none, 1, {64}, 8, ColorSpace::CMYK));

    // A 1-bit spot image keeps the tint its transform gives (not 0 or 1).
    const std::string half = "[/Separation /Spot /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0.5] /N 1 >>]";
    EXPECT_EQ((Bytes{255, 128}), Convert(half, 2, {0x40}, 1, ColorSpace::Gray18));
    // Through a calculator into DeviceCMYK, as its single colours.
    ADP::ColorSpacePtr spot = NewSpace(Kind::Separation);
    spot->ColorantName = "Spot";
    spot->AlternateSpace = NewSpace(Kind::DeviceCMYK);
    spot->TintTransform = Calculator("[0 1]", "[0 1 0 1 0 1 0 1]", "{ dup 0.5 mul exch 0 exch 0 exch }");
    ExpectNear(Single(spot, {0.8}, ColorSpace::SRGB), Convert(spot, 1, 1, {204}, 8, ColorSpace::SRGB));
    spot->TintTransform = Calculator("[0 1 0 1]", "[0 1 0 1 0 1 0 1]", "{ pop 0 0 0 }");
    Bytes untouched(3, 0xEE);
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { untouched = Convert(spot, 1, 1, {204}, 8, ColorSpace::SRGB); }));

    // Process colourants over DeviceCMYK are the CMYK image itself.
    const Bytes samples{10, 20, 30, 40, 200, 150, 100, 50};
    const std::string process =
        "[/DeviceN [/Cyan /Magenta /Yellow /Black] /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0] /N 1 >>]";
    EXPECT_EQ(Convert(NewSpace(Kind::DeviceCMYK), 2, 1, samples, 8, ColorSpace::SRGB),
              Convert(Space(process), 2, 1, samples, 8, ColorSpace::SRGB));
    const std::string blackCyan = "[/DeviceN [/Black /Cyan] /DeviceCMYK << /FunctionType 2 /Domain [0 1] /N 1 >>]";
    EXPECT_EQ((Bytes{20, 0, 0, 10}), Convert(blackCyan, 1, {10, 20}, 8, ColorSpace::CMYK));
}

TEST_F(ConvertImage, Indexed)
{
    const std::string indexed = "[/Indexed /DeviceRGB 3 <000000 336699 ccff00 ffffff>]";
    // 2-bit indexes 0 1 2 3; a palette shorter than hival + 1 entries is refused.
    EXPECT_EQ((Bytes{0x00, 0x00, 0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}),
              Convert(indexed, 4, {0x1B}, 2, ColorSpace::SRGB));
    // Indexes past hival take the last entry.
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF}), Convert(indexed, 1, {9}, 8, ColorSpace::SRGB));
    const std::string shortTable = "[/Indexed /DeviceRGB 3 <000000 336699 ccff00 ffff>]";
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Convert(shortTable, 1, {0}, 8, ColorSpace::SRGB); }));
    EXPECT_EQ(L"4", LastData([&] { Convert(shortTable, 1, {0}, 8, ColorSpace::SRGB); }));
    EXPECT_EQ(L"16", LastData([&] { Convert(indexed, 1, {0, 1}, 16, ColorSpace::SRGB); }));
    // The palette is converted through its base space.
    const Bytes adobe = Convert(indexed, 1, {1}, 8, ColorSpace::AdobeRGB);
    ExpectNear(Single(Space(indexed), {1}, ColorSpace::AdobeRGB), adobe);
}

TEST_F(ConvertImage, ICCBasedAndLab)
{
    // Data that is no profile: the Alternate, or the device space of N.
    const Bytes samples{10, 120, 250};
    const std::vector<double> decode{1, 0, 0, 1, 0, 1};
    const ADP::ColorSpacePtr rgb = NewSpace(Kind::DeviceRGB);
    EXPECT_EQ(Convert(rgb, 1, 1, samples, 8, ColorSpace::AdobeRGB, decode),
              Convert(ICC(3, "no profile", rgb), 1, 1, samples, 8, ColorSpace::AdobeRGB, decode));
    EXPECT_EQ(Convert(rgb, 1, 1, samples, 8, ColorSpace::AdobeRGB),
              Convert(ICC(3, "no profile", ADP::ColorSpacePtr()), 1, 1, samples, 8, ColorSpace::AdobeRGB));
    EXPECT_EQ(L"2", LastData([&] { Convert(ICC(2, "", ADP::ColorSpacePtr()), 1, 1, {1, 2}, 8, ColorSpace::SRGB); }));
    // The CMYK profile as an ICC stream gives what DeviceCMYK gives.
    const std::string profile = COS::Testing::ReadFile(ProfilePath());
    const Bytes ink{26, 51, 77, 102};
    EXPECT_EQ(Convert(NewSpace(Kind::DeviceCMYK), 1, 1, ink, 8, ColorSpace::SRGB),
              Convert(ICC(4, profile, ADP::ColorSpacePtr()), 1, 1, ink, 8, ColorSpace::SRGB));
    // A profile of four channels under N 3 is not used for three samples.
    EXPECT_EQ(Convert(rgb, 1, 1, samples, 8, ColorSpace::SRGB),
              Convert(ICC(3, profile, ADP::ColorSpacePtr()), 1, 1, samples, 8, ColorSpace::SRGB));

    // Lab samples read as L* 0 to 100 and the Range.
    const std::string lab = "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -50 60] >>]";
    ExpectNear(Single(Space(lab), {100, -100, 60}, ColorSpace::SRGB), Convert(lab, 1, {255, 0, 255}, 8, ColorSpace::SRGB));
}

// Copies of one profile in several ICC streams (one per image in files
// joined from others) share the transforms made for the first; an image of
// fewer pixels than the grid of an integer pipeline takes the double road
// without making that pipeline.
TEST_F(ConvertImage, TransformsAreSharedByEqualProfiles)
{
    const std::string profile = COS::Testing::ReadFile(ProfilePath());
    CountingColors colors(*m_Doc, m_Functions);
    auto convert = [&](const ADP::ColorSpacePtr& cs, std::uint32_t width, std::uint32_t height) {
        const Bytes samples(std::size_t(width) * height * 4, 0x40);
        Bytes out(std::size_t(width) * height * 3);
        boost::shared_array<std::uint8_t> cache;
        colors.ConvertImage(width, height, cs, false, {}, 8, std::int32_t(width * 4), samples.data(), samples.size(),
                            ColorSpace::SRGB, false, 8, std::int32_t(width * 3), out.data(), out.size(),
                            ADP::FunctionPtr(), ADP::FunctionPtr(), cache);
        return out;
    };
    const Bytes first = convert(ICC(4, profile, ADP::ColorSpacePtr()), 20, 10);
    const std::size_t made = colors.Transforms();
    EXPECT_EQ(1u, made);
    EXPECT_EQ(first, convert(ICC(4, profile, ADP::ColorSpacePtr()), 20, 10));
    EXPECT_EQ(first, convert(ICC(4, profile, ADP::ColorSpacePtr()), 10, 20));
    EXPECT_EQ(made, colors.Transforms());
    // A large image tries the integer pipeline (kept only when it matches).
    convert(ICC(4, profile, ADP::ColorSpacePtr()), 600, 480);
    EXPECT_EQ(made + 1, colors.Transforms());
}

// DeviceGray's black and white go into sRGB without a transform, as the
// transform through the default gray profile gives them (the general path,
// run beside): single colours, runs, and 1-bit images, whose table holds
// only them. Any other gray, and a decode array whose values are not
// exactly 0 and 1, take the transform.
TEST_F(ConvertImage, GrayBlackAndWhiteIntoSRGBAsTheTransformGivesThem)
{
    class GrayColors : public CountingColors {
    public:
        using CountingColors::CountingColors;
        std::vector<double> ThroughProfile(double gray) const
        {
            std::vector<double> out;
            Transform(DefaultGrayProfile(), &gray, ColorSpace::SRGB, out);
            return out;
        }
    };
    const ADP::ColorSpacePtr gray = NewSpace(Kind::DeviceGray);
    m_Colors.reset();
    for (ColorSpace defaultGray : {ColorSpace::Gray18, ColorSpace::Gray22}) {
        Start(defaultGray, ColorSpace::SRGB, ColorSpace::CMYK, true);
        GrayColors colors(*m_Doc, m_Functions);
        for (double v : {0.0, 1.0}) {
            GrayColors shortcut(*m_Doc, m_Functions);
            std::vector<double> single;
            shortcut.ConvertColor(gray, {v}, ColorSpace::SRGB, single, ADP::FunctionPtr(), ADP::FunctionPtr());
            double run[6] = {-1, -1, -1, -1, -1, -1};
            const double pair[2] = {v, 1 - v};
            shortcut.ConvertColor(gray, pair, 2, ColorSpace::SRGB, run, 6, ADP::FunctionPtr(), ADP::FunctionPtr());
            EXPECT_EQ(0u, shortcut.Transforms());
            const std::vector<double> expected = colors.ThroughProfile(v), other = colors.ThroughProfile(1 - v);
            EXPECT_EQ(expected, single) << v;
            EXPECT_EQ(expected, std::vector<double>(run, run + 3)) << v;
            EXPECT_EQ(other, std::vector<double>(run + 3, run + 6)) << v;
        }
        // A 1-bit image against the same pixels at 8 bits, whose table of
        // 256 grays takes the transform.
        const Bytes bits{0xA5, 0x3C}, bytes{255, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 0};
        for (const std::vector<double>& decode : {std::vector<double>{}, {0, 1}, {1, 0}}) {
            auto convert = [&](const Bytes& samples, std::uint8_t bpc, Colors& with) {
                Bytes out(16 * 3);
                boost::shared_array<std::uint8_t> cache;
                with.ConvertImage(8, 2, gray, false, decode, bpc, std::int32_t(samples.size() / 2), samples.data(),
                                  samples.size(), ColorSpace::SRGB, false, 8, 8 * 3, out.data(), out.size(),
                                  ADP::FunctionPtr(), ADP::FunctionPtr(), cache);
                return out;
            };
            GrayColors fresh(*m_Doc, m_Functions);
            const Bytes fromBits = convert(bits, 1, fresh);
            if (decode.empty()) {
                EXPECT_EQ(0u, fresh.Transforms());
            }
            EXPECT_EQ(convert(bytes, 8, colors), fromBits) << int(defaultGray) << " " << decode.size();
        }
        EXPECT_EQ(1u, colors.Transforms());
    }
}

// A decode array applies on every road: it maps Indexed samples to indices
// (rounded, kept within the palette) and replaces an ICC stream's Range
// (the inverted CMYK of Adobe's JPEGs is [1 0 1 0 1 0 1 0]).
TEST_F(ConvertImage, DecodeOnEveryRoad)
{
    const std::string indexed = "[/Indexed /DeviceRGB 3 <000000 336699 ccff00 ffffff>]";
    EXPECT_EQ(Convert(indexed, 4, {0xE4}, 2, ColorSpace::SRGB), Convert(indexed, 4, {0x1B}, 2, ColorSpace::SRGB, {3, 0}));
    // 1-bit samples through [0 2.6]: indices 0 and 3 (2.6 rounded).
    EXPECT_EQ(Convert(indexed, 2, {0x30}, 2, ColorSpace::SRGB), Convert(indexed, 2, {0x40}, 1, ColorSpace::SRGB, {0, 2.6}));
    // Through [-2 7]: -2, 1, 4, 7 are kept within the palette: 0, 1, 3, 3.
    EXPECT_EQ(Convert(indexed, 4, {0x1F}, 2, ColorSpace::SRGB), Convert(indexed, 4, {0x1B}, 2, ColorSpace::SRGB, {-2, 7}));

    const std::string profile = COS::Testing::ReadFile(ProfilePath());
    const Bytes ink{26, 51, 77, 102, 0, 255, 128, 9}, inverted{229, 204, 178, 153, 255, 0, 127, 246};
    const std::vector<double> invert{1, 0, 1, 0, 1, 0, 1, 0};
    const Bytes device = Convert(NewSpace(Kind::DeviceCMYK), 2, 1, ink, 8, ColorSpace::SRGB);
    EXPECT_EQ(device, Convert(NewSpace(Kind::DeviceCMYK), 2, 1, inverted, 8, ColorSpace::SRGB, invert));
    EXPECT_EQ(device, Convert(ICC(4, profile, ADP::ColorSpacePtr()), 2, 1, inverted, 8, ColorSpace::SRGB, invert));
    // A gray profile, through the lookup table.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE grayProfile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsUInt32Number size = 0;
    ASSERT_TRUE(cmsSaveProfileToMem(grayProfile, nullptr, &size));
    std::string grayBytes(size, '\0');
    ASSERT_TRUE(cmsSaveProfileToMem(grayProfile, &grayBytes[0], &size));
    cmsCloseProfile(grayProfile);
    cmsFreeToneCurve(curve);
    const ADP::ColorSpacePtr gray = ICC(1, grayBytes, ADP::ColorSpacePtr());
    m_Cache.reset();
    const Bytes plain = Convert(gray, 4, 1, {255, 170, 85, 0}, 8, ColorSpace::SRGB);
    m_Cache.reset(); // a table is made for one decode array
    EXPECT_EQ(plain, Convert(gray, 4, 1, {0, 85, 170, 255}, 8, ColorSpace::SRGB, {1, 0}));
    EXPECT_EQ(255, plain[0]);
}

TEST_F(ConvertImage, FailingRowsAreCollected)
{
    // The tint transform divides by the integer tint: rows of tint 0 fail.
    ADP::ColorSpacePtr spot = NewSpace(Kind::Separation);
    spot->ColorantName = "Spot";
    spot->AlternateSpace = NewSpace(Kind::DeviceGray);
    spot->TintTransform = Calculator("[0 1]", "[0 1]", "{ 255 mul cvi 255 exch idiv 255 div }");
    const Bytes samples{255, 255, 0, 255};
    Bytes out(4, 0xEE);
    const std::vector<std::string> codes = Codes([&] {
        m_Colors->ConvertImage(1, 4, spot, false, {}, 8, 1, samples.data(), samples.size(), ColorSpace::Gray18,
                               false, 8, 1, out.data(), out.size(), ADP::FunctionPtr(), ADP::FunctionPtr(), m_Cache);
    });
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(Code(ERR_PS_UNDEFINED_RESULT), codes.front());
    EXPECT_EQ((Bytes{1, 1, 0xEE, 1}), out);
}

TEST_F(ConvertImage, AlphaChannel)
{
    // Same space: the alpha channel is rescaled with the colours.
    const ADP::ColorSpacePtr rgb = NewSpace(Kind::DeviceRGB);
    EXPECT_EQ((Bytes{1, 2, 3, 0x80}), Convert(rgb, 1, 1, {1, 2, 3, 0x80}, 8, ColorSpace::SRGB, {}, true, true));
    // Through a transform the colours convert and the alpha is copied.
    const Bytes cmyk = Convert(rgb, 1, 1, {255, 255, 255, 0x80}, 8, ColorSpace::CMYK, {}, true, true);
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0x80}), cmyk);
    // Without a source alpha the output is opaque.
    EXPECT_EQ((Bytes{255, 255}), Convert(NewSpace(Kind::DeviceGray), 1, 1, {255}, 8, ColorSpace::Gray22, {}, false, true));
}

// Whole-byte samples without alpha go through an integer transform where it
// matches the double road, whose colours stay within one 8-bit level of
// those of the double road (which an alpha channel still takes); an 8-bit
// image of several rows converts each distinct colour once, to the same
// pixels as row by row.
TEST_F(ConvertImage, IntegerTransformsStayWithinOneLevel)
{
    const std::string profile = COS::Testing::ReadFile(ProfilePath());
    const struct {
        const char* what;
        ADP::ColorSpacePtr cs;
        std::uint8_t bpc;
        ColorSpace target;
        std::uint8_t outBpc;
    } cases[] = {
        {"DeviceCMYK to sRGB", NewSpace(Kind::DeviceCMYK), 8, ColorSpace::SRGB, 8},
        {"DeviceCMYK to gray", NewSpace(Kind::DeviceCMYK), 8, ColorSpace::Gray22, 8},
        {"DeviceRGB to CMYK", NewSpace(Kind::DeviceRGB), 8, ColorSpace::CMYK, 8},
        {"DeviceRGB to Adobe RGB, 16 bits", NewSpace(Kind::DeviceRGB), 16, ColorSpace::AdobeRGB, 16},
        {"DeviceGray to sRGB, 16 to 8 bits", NewSpace(Kind::DeviceGray), 16, ColorSpace::SRGB, 8},
        {"ICCBased CMYK to Apple RGB", ICC(4, profile, ADP::ColorSpacePtr()), 8, ColorSpace::AppleRGB, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t n = Colors::GetCompNum(c.cs), nOut = Colors::GetCompNum(c.target);
        const std::uint32_t bytes = c.bpc / 8, outBytes = c.outBpc / 8;
        // Rows enough that the integer pipeline is worth making (its grid
        // has 23^4 nodes for four channels); each row holds the same samples.
        const std::uint32_t width = 996, height = 300;
        Bytes row, withAlpha;
        for (std::uint32_t i = 0; i < width; ++i) {
            for (std::uint32_t k = 0; k < n; ++k)
                for (std::uint32_t b = 0; b < bytes; ++b)
                    row.push_back(static_cast<std::uint8_t>((i * (37 + 22 * k) + b * 101 + k * 59) % 256));
            withAlpha.insert(withAlpha.end(), row.end() - n * bytes, row.end());
            withAlpha.insert(withAlpha.end(), bytes, 0xFF);
        }
        Bytes plain;
        for (std::uint32_t r = 0; r < height; ++r)
            plain.insert(plain.end(), row.begin(), row.end());
        const Bytes integer = Convert(c.cs, width, height, plain, c.bpc, c.target, {}, false, false, c.outBpc);
        const Bytes doubles = Convert(c.cs, width, 1, withAlpha, c.bpc, c.target, {}, true, true, c.outBpc);
        const std::size_t outRow = static_cast<std::size_t>(width) * nOut * outBytes;
        for (std::uint32_t r = 1; r < height; ++r)
            ASSERT_TRUE(std::equal(integer.begin(), integer.begin() + outRow, integer.begin() + r * outRow));
        int worst = 0;
        for (std::uint32_t i = 0; i < width; ++i)
            for (std::uint32_t k = 0; k < nOut; ++k) {
                const std::size_t a = (static_cast<std::size_t>(i) * nOut + k) * outBytes;
                const std::size_t d = (static_cast<std::size_t>(i) * (nOut + 1) + k) * outBytes;
                const int va = outBytes == 2 ? integer[a] << 8 | integer[a + 1] : integer[a];
                const int vd = outBytes == 2 ? doubles[d] << 8 | doubles[d + 1] : doubles[d];
                worst = std::max(worst, std::abs(va - vd));
            }
        EXPECT_LE(worst, outBytes == 2 ? 257 : 1);
        EXPECT_EQ(integer, Convert(c.cs, width / 2, 2 * height, plain, c.bpc, c.target, {}, false, false, c.outBpc));
    }
}

// An 8-bit image of several rows converts each distinct colour once: every
// pixel comes out as its row converted alone gives it, with thousands of
// colours, runs of one colour, black (all components 0) and full ink.
TEST_F(ConvertImage, DistinctColoursGiveTheirRowsPixels)
{
    const std::string profile = COS::Testing::ReadFile(ProfilePath());
    const SpaceCase cases[] = {
        {"ICCBased CMYK to sRGB", ICC(4, profile, ADP::ColorSpacePtr()), ColorSpace::SRGB},
        {"DeviceRGB to CMYK", NewSpace(Kind::DeviceRGB), ColorSpace::CMYK},
        {"DeviceCMYK to gray", NewSpace(Kind::DeviceCMYK), ColorSpace::Gray22},
    };
    // Few enough pixels that no integer pipeline is tried.
    const std::uint32_t width = 160, height = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t n = Colors::GetCompNum(c.cs);
        Bytes samples;
        std::uint32_t seed = 12345;
        for (std::uint32_t i = 0; i < width * height; ++i) {
            seed = seed * 1103515245u + 12345u;
            const std::uint32_t pick = (seed >> 8) % 16;
            for (std::uint32_t k = 0; k < n; ++k) {
                std::uint8_t v = static_cast<std::uint8_t>(seed >> (8 * (k % 3)) ^ k * 77);
                if (pick == 0)
                    v = 0;
                else if (pick == 1)
                    v = 255;
                else if (pick < 6 && !samples.empty())
                    v = samples[samples.size() - n]; // a run of the colour before
                samples.push_back(v);
            }
        }
        const Bytes whole = Convert(c.cs, width, height, samples, 8, c.target);
        Bytes rows;
        const std::size_t rowBytes = std::size_t(width) * n;
        for (std::uint32_t r = 0; r < height; ++r) {
            const Bytes row(samples.begin() + std::ptrdiff_t(r * rowBytes),
                            samples.begin() + std::ptrdiff_t((r + 1) * rowBytes));
            const Bytes converted = Convert(c.cs, width, 1, row, 8, c.target);
            rows.insert(rows.end(), converted.begin(), converted.end());
        }
        EXPECT_EQ(rows, whole);
    }
}

// An 8-bit image on the integer road takes a colour met before from the
// colours it converted last: each colour comes out as the same samples at 16
// bits (v × 257, which is how 8-bit samples enter the transform) give it,
// wherever it stands, with thousands of colours sharing places in that
// table.
TEST_F(ConvertImage, RepeatedColoursOnTheIntegerRoad)
{
    const std::string profile = COS::Testing::ReadFile(ProfilePath());
    const SpaceCase cases[] = {
        // Pairs whose integer pipeline passes its check.
        {"DeviceCMYK to gray", NewSpace(Kind::DeviceCMYK), ColorSpace::Gray22},
        {"ICCBased CMYK to gray", ICC(4, profile, ADP::ColorSpacePtr()), ColorSpace::Gray22},
    };
    // More pixels than the integer pipeline's grid has nodes (23^4).
    const std::uint32_t width = 640, height = 480;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t n = Colors::GetCompNum(c.cs), nOut = Colors::GetCompNum(c.target);
        Bytes palette;
        std::uint32_t seed = 777;
        for (std::uint32_t i = 0; i < 20000 * n; ++i) {
            seed = seed * 1103515245u + 12345u;
            palette.push_back(static_cast<std::uint8_t>(seed >> 16));
        }
        Bytes samples, reversed;
        for (std::uint32_t i = 0; i < width * height; ++i) {
            seed = seed * 1103515245u + 12345u;
            const std::size_t pick = (seed >> 8) % 20000;
            samples.insert(samples.end(), palette.begin() + std::ptrdiff_t(pick * n),
                           palette.begin() + std::ptrdiff_t((pick + 1) * n));
        }
        for (std::size_t i = width * height; i-- > 0;)
            reversed.insert(reversed.end(), samples.begin() + std::ptrdiff_t(i * n),
                            samples.begin() + std::ptrdiff_t((i + 1) * n));
        Bytes wide;
        for (std::uint8_t v : samples) {
            wide.push_back(v);
            wide.push_back(v);
        }
        const Bytes forward = Convert(c.cs, width, height, samples, 8, c.target);
        const Bytes backward = Convert(c.cs, width, height, reversed, 8, c.target);
        EXPECT_EQ(Convert(c.cs, width, height, wide, 16, c.target), forward);
        int wrong = 0;
        for (std::size_t i = 0; i < std::size_t(width) * height; ++i)
            wrong += !std::equal(forward.begin() + std::ptrdiff_t(i * nOut), forward.begin() + std::ptrdiff_t((i + 1) * nOut),
                                 backward.begin() + std::ptrdiff_t((std::size_t(width) * height - 1 - i) * nOut));
        EXPECT_EQ(0, wrong);
    }
}

} // namespace QVT_UNITY_ID
