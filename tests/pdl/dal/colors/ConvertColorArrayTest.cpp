// Runs of colours converted in one call.
#include "pdl/dal/colors/Colors.h"

#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/dal/colors/ColorTestSupport.h"
#include "pdl/dal/functions/Functions.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::DAL::ColorTesting::Code;
using Talvorennick::PDL::DAL::ColorTesting::LastCode;

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::ColorSpace;
using DAL::Colors;
using Kind = ADP::ColorSpace::Type;

namespace {

// Exercises the conversion that takes many colours as one flat array and writes into a caller's
// buffer of stated capacity. Run passes the input with its total value count, not its number of
// colours, and returns the whole buffer, including slots the conversion left alone. The tests
// first fix the rules for counts and capacity, then take runs through the colour space families
// and compare them with literal values, other runs or a single conversion.
class ConvertRun : public ColorsTest {
protected:
    // The run converted into a buffer of `capacity` values preset to -1.
    std::vector<double> Run(const ADP::ColorSpacePtr& cs, const std::vector<double>& in, ColorSpace target,
                            std::uint32_t capacity)
    {
        std::vector<double> out(capacity, -1);
        m_Colors->ConvertColor(cs, in.data(), static_cast<std::uint32_t>(in.size()), target, out.data(), capacity,
                               ADP::FunctionPtr(), ADP::FunctionPtr());
        return out;
    }
};

} // namespace

TEST_F(ConvertRun, CountsAndCapacity)
{
    const ADP::ColorSpacePtr rgb = Space("/DeviceRGB");
    // Three RGB colours with components outside 0 to 1. sRGB is the start-up RGB space, so they
    // come back unclamped.
    const std::vector<double> nine = {1.5, 0, 0.5, 0, 1, 0, -1, 0.25, 0.75};
    EXPECT_EQ(nine, Run(rgb, nine, ColorSpace::SRGB, 9));
    std::vector<double> twelve = nine;
    // Nine values fill a buffer of twelve; the last three slots must keep their preset.
    twelve.insert(twelve.end(), {-1, -1, -1});
    EXPECT_EQ(twelve, Run(rgb, nine, ColorSpace::SRGB, 12));
    // A buffer one value short is refused, and the data text is its capacity.
    EXPECT_EQ(L"8", LastData([&] { Run(rgb, nine, ColorSpace::SRGB, 8); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Run(rgb, nine, ColorSpace::SRGB, 8); }));
    // Four values are no whole number of RGB colours. Here the data text is the input count, as
    // the capacity of 12 would be enough.
    EXPECT_EQ(L"4", LastData([&] { Run(rgb, {0, 0, 0, 0}, ColorSpace::SRGB, 12); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Run(rgb, {}, ColorSpace::SRGB, 12); }));
    for (double v : Run(Space("/DeviceCMYK"), {0.1, 0.2, 0.3, 0.4, 1, 1, 1, 1}, ColorSpace::SRGB, 6)) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    // A run gives what single conversions give.
    std::vector<double> single;
    m_Colors->ConvertColor(Space("/DeviceCMYK"), {1, 1, 1, 1}, ColorSpace::AdobeRGB, single, ADP::FunctionPtr(),
                           ADP::FunctionPtr());
    // The colour compared is the second of the run, so its three values start at offset 3. This
    // shows that the colour before it leaves no trace.
    const std::vector<double> run = Run(Space("/DeviceCMYK"), {0, 0, 0, 0, 1, 1, 1, 1}, ColorSpace::AdobeRGB, 6);
    EXPECT_EQ(single, std::vector<double>(run.begin() + 3, run.end()));
}

TEST_F(ConvertRun, Families)
{
    // Index 1 picks ffff00, giving 1 1 0, and index 0 picks 0000ff, giving 0 0 1.
    EXPECT_EQ((std::vector<double>{1, 1, 0, 0, 0, 1}),
              Run(Space("[/Indexed /DeviceRGB 1 <0000ff ffff00>]"), {1, 0}, ColorSpace::SRGB, 6));
    // The highest index 3 promises four entries, but the table holds two. Index 2 is within the
    // promise and would start at byte 6, just past the end.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              LastCode([&] { Run(Space("[/Indexed /DeviceRGB 3 <0000ff ffff00>]"), {2}, ColorSpace::SRGB, 3); }));
    const std::string lab = "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-50 50 -50 50] >>]";
    // With the Range -50 to 50, a* 80 becomes 50 and b* -90 becomes -50; the second colour is
    // already inside.
    EXPECT_EQ(Run(Space(lab), {50, 50, -50, 20, 10, 10}, ColorSpace::SRGB, 6),
              Run(Space(lab), {50, 80, -90, 20, 10, 10}, ColorSpace::SRGB, 6));
    // Palette bytes of a Lab base span L* 0 to 100 and the Range.
    const double byte = 0x99 / 255.0;
    // 0x99 is 153, and 153 / 255 is 0.6, so 999900 means L* 60, a* -50 + 60 = 10 and b* -50.
    EXPECT_EQ(Run(Space(lab), {100, -50, 50, byte * 100, -50 + byte * 100, -50}, ColorSpace::SRGB, 6),
              Run(Space("[/Indexed " + lab + " 1 <ff00ff 999900>]"), {0, 1}, ColorSpace::SRGB, 6));
    const std::string all = "[/Separation /All /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]";
    // For All, a tint t becomes 1 - t in gray and RGB and t in each of the four inks. The tint
    // transform is not used: it would map 0 to 0, not to 1.
    EXPECT_EQ((std::vector<double>{1, 0}), Run(Space(all), {0, 1}, ColorSpace::Gray18, 2));
    EXPECT_EQ((std::vector<double>{1, 1, 1, 0, 0, 0}), Run(Space(all), {0, 1}, ColorSpace::SRGB, 6));
    EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}), Run(Space(all), {0, 1}, ColorSpace::CMYK, 8));
    const std::string none = "[/Separation /None /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [0 0] /N 1 >>]";
    EXPECT_EQ((std::vector<double>{1, 1, 1, 1, 1, 1}), Run(Space(none), {0, 1}, ColorSpace::SRGB, 6));
    const std::string cyanBlack = "[/DeviceN [/Cyan /Black] /DeviceCMYK << /FunctionType 2 /Domain [0 1] /N 1 >>]";
    // Values go to the ink their name stands for: 0.2 to the first place and 0.7 to the fourth,
    // with the unnamed inks at 0.
    EXPECT_EQ((std::vector<double>{0.2, 0, 0, 0.7, 1, 0, 0, 0}),
              Run(Space(cyanBlack), {0.2, 0.7, 1, 0}, ColorSpace::CMYK, 8));

    // A spot colour whose tint transform runs once over the whole run.
    ADP::ColorSpacePtr spot = NewSpace(Kind::Separation);
    spot->ColorantName = "Spot";
    spot->AlternateSpace = NewSpace(Kind::DeviceGray);
    // The program computes 1 - t, so the tints 0, 0.25 and 1 become 1, 0.75 and 0.
    spot->TintTransform = Calculator("[0 1]", "[0 1]", "{ 1 exch sub }");
    EXPECT_EQ((std::vector<double>{1, 0.75, 0}), Run(spot, {0, 0.25, 1}, ColorSpace::Gray18, 3));

    // ICCBased without a profile: the clamped components go to the Alternate.
    ADP::Stream_ICC_ProfilePtr stream(new ADP::Stream_ICC_Profile());
    stream->N = 3;
    stream->m_Data.Set("not a profile");
    stream->Alternate = NewSpace(Kind::DeviceRGB);
    stream->Range = {0, 1, 0, 1, 0, 1};
    ADP::ColorSpacePtr icc = NewSpace(Kind::ICCBased);
    icc->ICCStream = stream;
    // 1.5 is cut to 1 and -1 to 0 before the Alternate sees them, whereas the conversion of a
    // single colour hands the caller's values on unchanged.
    EXPECT_EQ((std::vector<double>{1, 0, 0.5}), Run(icc, {1.5, -1, 0.5}, ColorSpace::SRGB, 3));
}

} // namespace QVT_UNITY_ID
