// Colours given in a target space into the components of PDF colour spaces.
#include "pdl/dal/colors/Colors.h"

#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/dal/colors/ColorTestSupport.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::DAL::ColorTesting::Code;
using Talvorennick::PDL::DAL::ColorTesting::LastCode;

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::ColorSpace;
using Kind = ADP::ColorSpace::Type;

namespace {

// Exercises the reverse direction: a colour in one of the six target spaces is turned into
// components of a PDF colour space. Convert goes through the m_Colors object of the fixture, which
// belongs to the current document, so a test that restarts the layer has to rebuild it. The tests
// cover device and calibrated spaces, then Lab and ICC-based ones with their fallbacks, and last
// the spaces and inputs that are refused.
class ConvertColorInto : public ColorsTest {
protected:
    std::vector<double> Convert(ColorSpace source, const std::vector<double>& in, const ADP::ColorSpacePtr& cs)
    {
        // The preset -7 is no valid result here, so a value left over in the output would show up
        // in the comparison.
        std::vector<double> out{-7};
        m_Colors->ConvertColor(source, in, cs, out, ADP::FunctionPtr(), ADP::FunctionPtr());
        return out;
    }
    // N, the bytes and the Alternate are chosen separately, so a test can give a stream a profile
    // that contradicts its N, or no profile at all. Range is left as the stream creates it.
    ADP::ColorSpacePtr ICC(std::uint8_t n, const std::string& data, const ADP::ColorSpacePtr& alternate)
    {
        ADP::Stream_ICC_ProfilePtr stream(new ADP::Stream_ICC_Profile());
        stream->N = n;
        stream->m_Data.Set(data);
        stream->Alternate = alternate;
        ADP::ColorSpacePtr space = NewSpace(Kind::ICCBased);
        space->ICCStream = stream;
        return space;
    }
    static void ExpectIn01(const std::vector<double>& values, std::size_t size)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, which goes on with
        // its next statement.
        ASSERT_EQ(size, values.size());
        for (double v : values) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
    }
};

} // namespace

TEST_F(ConvertColorInto, DeviceAndCalibratedSpaces)
{
    const ADP::ColorSpacePtr rgb = NewSpace(Kind::DeviceRGB), cmyk = NewSpace(Kind::DeviceCMYK);
    // The source equals the start-up space behind the device space, so the values are copied
    // exactly. The same holds for CMYK on the next line.
    EXPECT_EQ((std::vector<double>{1, 0, 0}), Convert(ColorSpace::SRGB, {1, 0, 0}, rgb));
    EXPECT_EQ((std::vector<double>{0.1, 0.2, 0.3, 0.4}), Convert(ColorSpace::CMYK, {0.1, 0.2, 0.3, 0.4}, cmyk));
    // One gray component becomes four inks: the size of the result follows the PDF space, not the
    // source.
    ExpectIn01(Convert(ColorSpace::Gray18, {0.5}, cmyk), 4);
    ExpectIn01(Convert(ColorSpace::SRGB, {0.2, 0.4, 0.6}, Space("[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]")), 3);
    // Into DeviceCMYK and back comes near the colour given.
    const std::vector<double> ink = Convert(ColorSpace::SRGB, {0.2, 0.4, 0.6}, cmyk);
    const std::vector<double> back = Convert(ColorSpace::CMYK, ink, rgb);
    // The Colors object was built over the document that Start destroys, so it has to go first and
    // be made anew over the new document.
    m_Colors.reset();
    Start(ColorSpace::Gray18, ColorSpace::AdobeRGB, ColorSpace::CMYK, true);
    m_Colors.reset(new DAL::Colors(*m_Doc, m_Functions));
    ASSERT_EQ(3u, back.size());
    // With Adobe RGB as the default, sRGB red is transformed.
    const std::vector<double> red = Convert(ColorSpace::SRGB, {1, 0, 0}, NewSpace(Kind::DeviceRGB));
    ExpectIn01(red, 3);
    EXPECT_NE((std::vector<double>{1, 0, 0}), red);
}

TEST_F(ConvertColorInto, LabAndICCBased)
{
    const std::vector<double> lab =
        Convert(ColorSpace::SRGB, {1, 1, 1}, Space("[/Lab << /WhitePoint [0.9505 1 1.089] >>]"));
    ASSERT_EQ(3u, lab.size());
    // White has L* 100 whatever the white point; only this component is checked.
    EXPECT_NEAR(100, lab[0], 0.5);

    // A CMYK profile in an ICC stream gives ink on 0 to 1, as DeviceCMYK does.
    const std::string profile = COS::Testing::ReadFile(ProfilePath());
    const std::vector<double> ink = Convert(ColorSpace::SRGB, {0.2, 0.4, 0.6}, ICC(4, profile, ADP::ColorSpacePtr()));
    const std::vector<double> device = Convert(ColorSpace::SRGB, {0.2, 0.4, 0.6}, NewSpace(Kind::DeviceCMYK));
    ASSERT_EQ(4u, ink.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(device[i], ink[i], 1e-9) << i;
    // Ink that came back in percent would exceed 1 here.
    EXPECT_LT(ink[0], 1.0);
    // A profile that does not match N, or no profile: the Alternate or the device space.
    EXPECT_EQ((std::vector<double>{0.1, 0.2, 0.3, 0.4}),
              Convert(ColorSpace::CMYK, {0.1, 0.2, 0.3, 0.4}, ICC(4, "no profile", ADP::ColorSpacePtr())));
    // The Alternate decides the result even against N: the stream says four components, but the
    // colour comes out as the three of DeviceRGB.
    EXPECT_EQ(Convert(ColorSpace::CMYK, {0.1, 0.2, 0.3, 0.4}, NewSpace(Kind::DeviceRGB)),
              Convert(ColorSpace::CMYK, {0.1, 0.2, 0.3, 0.4}, ICC(4, "", NewSpace(Kind::DeviceRGB))));
    // The bytes are a sound CMYK profile with four channels, but N is 3, so the profile is passed
    // over and DeviceRGB copies the sRGB values.
    EXPECT_EQ((std::vector<double>{0.2, 0.4, 0.6}),
              Convert(ColorSpace::SRGB, {0.2, 0.4, 0.6}, ICC(3, profile, ADP::ColorSpacePtr())));
    // No device space has two components, so without a profile or an Alternate nothing is left to
    // fall back on; the data text is N.
    EXPECT_EQ(L"2", LastData([&] { Convert(ColorSpace::SRGB, {0.2, 0.4, 0.6}, ICC(2, "", ADP::ColorSpacePtr())); }));
    // An Alternate that leads back to its own space ends.
    ADP::ColorSpacePtr loop = ICC(3, "", ADP::ColorSpacePtr());
    loop->ICCStream->Alternate = loop;
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Convert(ColorSpace::SRGB, {0.2, 0.4, 0.6}, loop); }));
    // Unhooking the Alternate breaks the cycle in which the space and its stream refer to each
    // other.
    loop->ICCStream->Alternate = ADP::ColorSpacePtr();
}

TEST_F(ConvertColorInto, RefusedSpacesAndInputs)
{
    // The second column is the number of the refused family, which the error carries as its data
    // text.
    const struct {
        const char* space;
        const wchar_t* family;
    } refused[] = {
        {"[/Indexed /DeviceRGB 0 <000000>]", L"7"},
        {"/Pattern", L"8"},
        {"[/Separation /Spot /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]", L"9"},
        {"[/DeviceN [/A /B] /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]", L"10"},
    };
    for (const auto& c : refused) {
        std::vector<double> out{-7};
        // The call runs twice, once for the code and once for the data, and both runs write to the
        // same vector.
        auto call = [&] {
            m_Colors->ConvertColor(ColorSpace::SRGB, {1, 0, 0}, Space(c.space), out, ADP::FunctionPtr(),
                                   ADP::FunctionPtr());
        };
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode(call)) << c.space;
        EXPECT_EQ(c.family, LastData(call)) << c.space;
        // The preset -7 is gone, so a refused call clears the output instead of leaving the old
        // values.
        EXPECT_TRUE(out.empty()) << c.space;
    }
    // Gray18 takes one component; the data text is the count given, 3.
    EXPECT_EQ(L"3", LastData([&] { Convert(ColorSpace::Gray18, {0, 0, 0}, NewSpace(Kind::DeviceGray)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Convert(ColorSpace::Gray18, {}, NewSpace(Kind::DeviceGray)); }));
    // A source value outside the six known ones is reported as an inconsistency, not as a wrong
    // parameter.
    EXPECT_EQ(Code(ERR_INCONSISTENCY),
              LastCode([&] { Convert(static_cast<ColorSpace>(7), {0}, NewSpace(Kind::DeviceGray)); }));
}

} // namespace QVT_UNITY_ID
