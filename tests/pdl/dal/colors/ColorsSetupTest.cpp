// The colour management of a document: start-up values, the nine profiles,
// component counts, initial colours and the colour spaces of new content.
#include "pdl/dal/colors/Colors.h"

#include <atomic>
#include <filesystem>
#include <thread>

#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/dal/colors/ColorTestSupport.h"
#include "pdl/dal/functions/Functions.h"

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::ColorSpace;
using DAL::Colors;
using Kind = ADP::ColorSpace::Type;

namespace {

// Checks how a colour management object behaves from construction to first use, under start-up
// spaces and resource folders that the tests choose. Start shuts the layer down, starts it again
// with the given values and replaces m_Doc, so a Colors object is built after the Start whose
// settings it is to show. The matching flag given to Start decides whether new spaces equal to the
// start-up ones come out as device spaces. Failures are read through LastCode and LastData, which
// look at the last entry of the thrown list, the outermost one.
class ColorsSetup : public DalTest {
protected:
    // N and Range are set independently, so a test can pair N 3 with an empty Range. The stream
    // gets no profile bytes, which is enough for counts and initial colours.
    ADP::ColorSpacePtr ICC(std::uint8_t n, const std::vector<double>& range)
    {
        ADP::Stream_ICC_ProfilePtr stream(new ADP::Stream_ICC_Profile());
        stream->N = n;
        stream->Range = range;
        ADP::ColorSpacePtr space = NewSpace(Kind::ICCBased);
        space->ICCStream = stream;
        return space;
    }
    DAL::Functions m_Functions;
};

} // namespace

TEST_F(ColorsSetup, ConstructionChecksTheStartUpSpaces)
{
    // SetUp has already started the layer with Gray18, sRGB, CMYK and matching on, so this covers
    // the default set.
    EXPECT_NO_THROW(Colors(*m_Doc, m_Functions));
    Start(ColorSpace::Gray22, ColorSpace::AdobeRGB, ColorSpace::CMYK, false);
    EXPECT_NO_THROW(Colors(*m_Doc, m_Functions));
    struct Bad {
        ColorSpace gray, rgb, cmyk;
        const wchar_t* data;
    };
    // Each row puts a space with the wrong number of components in one slot. The expected data
    // text is the number of that misplaced value: 3 for SRGB, 6 for CMYK.
    const Bad bad[] = {{ColorSpace::SRGB, ColorSpace::SRGB, ColorSpace::CMYK, L"3"},
                       {ColorSpace::Gray18, ColorSpace::CMYK, ColorSpace::CMYK, L"6"},
                       {ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::SRGB, L"3"}};
    for (const Bad& b : bad) {
        // Start asserts that Initialize reports no errors, so a bad combination is accepted there
        // and refused only by the constructor below.
        Start(b.gray, b.rgb, b.cmyk, true);
        EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { Colors(*m_Doc, m_Functions); }));
        EXPECT_EQ(b.data, LastData([&] { Colors(*m_Doc, m_Functions); }));
    }
    // The profiles are made on first use, so construction does not need the
    // profile file.
    Start(ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, true, m_Temp.Path().wstring());
    EXPECT_NO_THROW(Colors(*m_Doc, m_Functions));
}

TEST_F(ColorsSetup, TheCMYKProfileFailsAtEachUseThatNeedsIt)
{
    // The scratch folder serves as the resource folder and holds no ICCs directory yet, so the
    // profile cannot be found.
    Start(ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, false, m_Temp.Path().wstring());
    Colors colors(*m_Doc, m_Functions);
    std::vector<double> out;
    auto convert = [&](const char* space, const std::vector<double>& in, ColorSpace target) {
        colors.ConvertColor(Space(space), in, target, out, ADP::FunctionPtr(), ADP::FunctionPtr());
    };
    // Neither side of this conversion is CMYK, so it succeeds although the start-up CMYK space has
    // no profile to load.
    EXPECT_NO_THROW(convert("/DeviceRGB", {1, 0, 0}, ColorSpace::Gray22));
    // Nothing is kept from a failure: the next use fails the same way.
    for (int i = 0; i < 2; ++i) {
        // The list runs from the innermost error outwards: the failed file lookup comes first,
        // then the library's own code wrapped around it.
        const std::vector<std::string> codes = Codes([&] { convert("/DeviceCMYK", {0, 0, 0, 1}, ColorSpace::SRGB); });
        ASSERT_EQ(2u, codes.size());
        EXPECT_EQ("CEL::externalResourceNotFound", codes[0]);
        EXPECT_EQ(Code(ERR_MISSING_RESOURCE), codes[1]);
    }
    // CMYK as the target needs the profile just as a CMYK source does, and so does creating a CMYK
    // space with matching off. The data text is the bare file name, without the folder.
    EXPECT_EQ(Code(ERR_MISSING_RESOURCE), LastCode([&] { convert("/DeviceRGB", {1, 0, 0}, ColorSpace::CMYK); }));
    EXPECT_EQ(L"ISOcoated_v2_bas.ICC", LastData([&] { colors.CreateColorSpace(ColorSpace::CMYK); }));

    // The bytes kept from the build's profile do not stand in for the file
    // of another resource folder.
    Start(ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, false);
    // This conversion must succeed before the folder changes again, so that the good profile has
    // been loaded once when the damaged one is tried.
    Colors good(*m_Doc, m_Functions);
    EXPECT_NO_THROW(good.ConvertColor(Space("/DeviceCMYK"), {0, 0, 0, 1}, ColorSpace::SRGB, out, ADP::FunctionPtr(),
                                      ADP::FunctionPtr()));
    // The file goes where the build's resources keep it, ICCs under the resource folder. It is
    // written only now because the checks above rely on its absence.
    std::filesystem::create_directories(m_Temp.Path() / "ICCs");
    COS::Testing::WriteFile((m_Temp.Path() / "ICCs" / "ISOcoated_v2_bas.ICC").string(), "not a profile");
    Start(ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, false, m_Temp.Path().wstring());
    Colors damaged(*m_Doc, m_Functions);
    // A file that exists but cannot be read as a profile gives a different code from a missing
    // file.
    EXPECT_EQ(Code(ERR_RESOURCE_DAMAGED), LastCode([&] {
                  damaged.ConvertColor(Space("/DeviceCMYK"), {0, 0, 0, 1}, ColorSpace::SRGB, out, ADP::FunctionPtr(),
                                       ADP::FunctionPtr());
              }));
    // Creating the space copies the file's bytes into the stream without parsing them, so it works
    // on the same object whose conversion has just failed.
    EXPECT_EQ("not a profile", damaged.CreateColorSpace(ColorSpace::CMYK)->ICCStream->m_Data.Get());
}

TEST_F(ColorsSetup, DocumentsOnTwoThreadsMakeTheirCMYKProfilesAtOnce)
{
    // Each document's first CMYK conversion, on its own thread, gives the
    // colours of one document converting alone.
    const std::vector<double> ink = {0.1, 0.2, 0.3, 0.4}, red = {1, 0, 0};
    // Reference colours for both directions, computed on one thread before any other is started.
    std::vector<double> toRGB, toCMYK;
    {
        Colors alone(*m_Doc, m_Functions);
        alone.ConvertColor(Space("/DeviceCMYK"), ink, ColorSpace::SRGB, toRGB, ADP::FunctionPtr(), ADP::FunctionPtr());
        alone.ConvertColor(Space("/DeviceRGB"), red, ColorSpace::CMYK, toCMYK, ADP::FunctionPtr(), ADP::FunctionPtr());
    }
    // Each round builds new documents and Colors objects, so the first use of the profile happens
    // again on both threads.
    for (int round = 0; round < 4; ++round) {
        ADP::Document doc1(0), doc2(0);
        DAL::Functions functions1, functions2;
        Colors colors1(doc1, functions1), colors2(doc2, functions2);
        // A start gate: each thread counts itself in and spins until both have arrived. Without it
        // the first thread could finish before the second begins, and the two would not overlap.
        std::atomic<int> ready{0};
        auto run = [&](Colors* colors, std::vector<double>* rgb, std::vector<double>* cmyk) {
            // The spaces are the thread's own, as a document's objects would be.
            const ADP::ColorSpacePtr cmykSpace = NewSpace(Kind::DeviceCMYK), rgbSpace = NewSpace(Kind::DeviceRGB);
            ++ready;
            while (ready < 2) {
            }
            // The first conversion makes this object's CMYK profile while the other thread does
            // the same; the second then goes the opposite way, into CMYK.
            colors->ConvertColor(cmykSpace, ink, ColorSpace::SRGB, *rgb, ADP::FunctionPtr(), ADP::FunctionPtr());
            colors->ConvertColor(rgbSpace, red, ColorSpace::CMYK, *cmyk, ADP::FunctionPtr(), ADP::FunctionPtr());
        };
        std::vector<double> rgb1, rgb2, cmyk1, cmyk2;
        std::thread first(run, &colors1, &rgb1, &cmyk1), second(run, &colors2, &rgb2, &cmyk2);
        // Both threads must be joined before the result vectors are read, and before the thread
        // objects are destroyed, since destroying a joinable thread ends the program.
        first.join();
        second.join();
        EXPECT_EQ(toRGB, rgb1);
        EXPECT_EQ(toRGB, rgb2);
        EXPECT_EQ(toCMYK, cmyk1);
        EXPECT_EQ(toCMYK, cmyk2);
    }
}

TEST_F(ColorsSetup, ComponentCountsAndInitialColours)
{
    struct Case {
        std::string space;
        unsigned count;
        std::vector<double> initial;
    };
    // Initial components are 0 moved to the nearest bound of their range: the Lab Range [10 20 -50
    // -5] excludes 0 twice and gives a* 10 and b* -5. DeviceCMYK starts at black, and Separation
    // and DeviceN start at full tint, one value per colourant name.
    const Case cases[] = {
        {"/DeviceGray", 1, {0}},
        {"/DeviceRGB", 3, {0, 0, 0}},
        {"/DeviceCMYK", 4, {0, 0, 0, 1}},
        {"[/CalGray << /WhitePoint [1 1 1] >>]", 1, {0}},
        {"[/CalRGB << /WhitePoint [1 1 1] >>]", 3, {0, 0, 0}},
        {"[/Lab << /WhitePoint [1 1 1] /Range [10 20 -50 -5] >>]", 3, {0, 10, -5}},
        {"[/Lab << /WhitePoint [1 1 1] >>]", 3, {0, 0, 0}},
        {"[/Indexed /DeviceRGB 1 <000000ffffff>]", 1, {0}},
        {"[/Separation /Spot /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]", 1, {1}},
        {"[/DeviceN [/A /B /C] /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]", 3, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const ADP::ColorSpacePtr space = Space(c.space);
        EXPECT_EQ(c.count, Colors::GetCompNum(space)) << c.space;
        // The preset 9 shows that the output is replaced and not appended to.
        std::vector<double> initial{9};
        Colors::GetDefaultColor(space, initial);
        EXPECT_EQ(c.initial, initial) << c.space;
    }
    EXPECT_EQ(3u, Colors::GetCompNum(ICC(3, {0, 1, 0, 1, 0, 1})));
    std::vector<double> initial;
    // 0 lies inside [-1, 1] and stays; it lies below [0.5, 2] and is raised to 0.5.
    Colors::GetDefaultColor(ICC(2, {-1, 1, 0.5, 2}), initial);
    EXPECT_EQ((std::vector<double>{0, 0.5}), initial);
    // A Range too short for N does not read past it.
    Colors::GetDefaultColor(ICC(3, {}), initial);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), initial);
    // The vector still holds three zeros from the call before, so N 0 has to empty it.
    Colors::GetDefaultColor(ICC(0, {}), initial);
    EXPECT_TRUE(initial.empty());

    ADP::ColorSpacePtr many = NewSpace(Kind::DeviceN);
    // A DeviceN space of 256 names counts as 0 components, so a count of 0 does not imply an empty
    // name list.
    many->DeviceNParams.Names.assign(256, "X");
    EXPECT_EQ(0u, Colors::GetCompNum(many));
    // The two functions refuse a Pattern space with different codes, so a caller cannot test for
    // one code in both cases.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Colors::GetCompNum(NewSpace(Kind::Pattern)); }));
    EXPECT_EQ(Code(ERR_NOT_IMPLEMENTED), LastCode([&] { Colors::GetDefaultColor(NewSpace(Kind::Pattern), initial); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Colors::GetDefaultColor(ADP::ColorSpacePtr(), initial); }));
    // This overload takes a target space instead of a PDF one; 7 is one past CMYK, the last value.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { Colors::GetCompNum(static_cast<ColorSpace>(7)); }));
    EXPECT_EQ(4u, Colors::GetCompNum(ColorSpace::CMYK));
}

TEST_F(ColorsSetup, NewColourSpacesAreRecognised)
{
    // With the C interface's start-up values.
    Colors colors(*m_Doc, m_Functions);
    // Entry v - 1 belongs to value v. With matching on, the start-up spaces 1, 3 and 6 become
    // device spaces and the other three stay calibrated.
    const Kind expected[] = {Kind::DeviceGray, Kind::CalGray, Kind::DeviceRGB,
                               Kind::CalRGB,     Kind::CalRGB,  Kind::DeviceCMYK};
    for (int v = 1; v <= 6; ++v) {
        const ADP::ColorSpacePtr made = colors.CreateColorSpace(static_cast<ColorSpace>(v));
        EXPECT_EQ(expected[v - 1], made->Family) << v;
        // Every created space is compared with all six values and must be recognised as its own
        // value only.
        for (int w = 1; w <= 6; ++w)
            EXPECT_EQ(v == w, Colors::IsEqualCS(static_cast<ColorSpace>(w), made)) << v << " " << w;
    }
    EXPECT_EQ(2.2, colors.CreateColorSpace(ColorSpace::Gray22)->CalGrayParams.Gamma);
    EXPECT_EQ(2.2, colors.CreateColorSpace(ColorSpace::AppleRGB)->CalRGBParams.Gamma[0]);
    // DeviceGray stands for the start-up gray, here Gray18, so it is not taken for Gray22.
    EXPECT_FALSE(Colors::IsEqualCS(ColorSpace::Gray22, NewSpace(Kind::DeviceGray)));
    // Gamma alone does not identify a space: both spaces have 1.8, and only the one with the white
    // point [0.9505 1 1.089] is Gray18. DeviceGray and this CalGray therefore both count as Gray18
    // here.
    EXPECT_FALSE(Colors::IsEqualCS(ColorSpace::Gray18, Space("[/CalGray << /WhitePoint [1 1 1] /Gamma 1.8 >>]")));
    EXPECT_TRUE(Colors::IsEqualCS(ColorSpace::Gray18, Space("[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 1.8 >>]")));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { colors.CreateColorSpace(static_cast<ColorSpace>(0)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Colors::IsEqualCS(ColorSpace::SRGB, ADP::ColorSpacePtr()); }));

    // Without the flag every value gets its calibrated or ICC space; each
    // CMYK one adds its own profile stream to the document.
    Start(ColorSpace::Gray22, ColorSpace::AppleRGB, ColorSpace::CMYK, false);
    Colors other(*m_Doc, m_Functions);
    for (int v = 1; v <= 6; ++v) {
        const ADP::ColorSpacePtr made = other.CreateColorSpace(static_cast<ColorSpace>(v));
        EXPECT_NE(Kind::DeviceGray, made->Family);
        EXPECT_TRUE(Colors::IsEqualCS(static_cast<ColorSpace>(v), made)) << v;
    }
    ADP::ColorSpacePtr a = other.CreateColorSpace(ColorSpace::CMYK);
    const ADP::ColorSpacePtr b = other.CreateColorSpace(ColorSpace::CMYK);
    ASSERT_EQ(Kind::ICCBased, a->Family);
    EXPECT_TRUE(a->ICCStream.IsIndirect());
    EXPECT_NE(a->ICCStream.GetObjID(), b->ICCStream.GetObjID());
    // A Range makes it another space, even over the same bytes.
    a->ICCStream->Range = {0, 1, 0, 1, 0, 1, 0, 1};
    // The Range set above spells out 0 to 1 for each component, which is the default in PDF, and
    // still the space no longer counts as the CMYK one.
    EXPECT_FALSE(Colors::IsEqualCS(ColorSpace::CMYK, a));
}
