// Images drawn by the renderer: image XObjects on every target, their decode
// arrays and masks, stencil masks, inline images, the XObject lookup of Do,
// optional content, the fill alpha, the choice of sampling, and damaged
// image data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdl/dal/rendering/ImageFixtures.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using DAL::Testing::Code;

const std::vector<int> kWhite = {255, 255, 255};
const std::vector<int> kRed = {255, 0, 0};
const std::vector<int> kGreen = {0, 255, 0};
const std::vector<int> kBlue = {0, 0, 255};
const std::vector<int> kBlack = {0, 0, 0};

// A 2 x 2 RGB image: red, green on the first row; blue, white below.
const std::string kQuadrants = "ff000000ff000000ffffffff";

std::string Image(const std::string& entries, const std::string& hex)
{
    return ImageXObject(entries, hex);
}

class RendererImages : public RendererTest {
protected:
    // Draws the page of `content` with `resources` and `objects` into a
    // 20 x 20 target of the given format, one pixel a unit.
    Target& Draw(const std::string& content, const std::string& resources = "<< >>",
                 const std::vector<std::pair<int, std::string> >& objects = {},
                 ColorSpace colorSpace = ColorSpace::SRGB, bool alpha = false,
                 const Renderer::Options& options = Renderer::Options(), const std::string& catalog = "")
    {
        OpenPage(content, resources, objects, catalog, "0 0 20 20");
        m_Target.reset(new Target(20, 20, colorSpace, alpha));
        std::unique_ptr<Renderer> renderer(m_Target->Make());
        Run(*renderer, std::string(), options);
        return *m_Target;
    }
    // Pixel (x, y) counted from the bottom-left, as user space is.
    std::vector<int> At(std::uint32_t x, std::uint32_t y) const { return m_Target->PixelValues(x, 19 - y); }
    std::vector<int> Rgb(std::uint32_t x, std::uint32_t y) const
    {
        const std::vector<int> all = At(x, y);
        return std::vector<int>(all.begin(), all.begin() + 3);
    }

    std::unique_ptr<Target> m_Target;
};

TEST_F(RendererImages, SamplesFillTheUnitSquareFirstRowAtTheTop)
{
    const std::string rgb = "/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    const auto objects = std::vector<std::pair<int, std::string> >{{10, Image(rgb, kQuadrants)}};
    const std::string resources = "<< /XObject << /Im 10 0 R >> >>";
    Draw("q 20 0 0 20 0 0 cm /Im Do Q", resources, objects);
    EXPECT_EQ(kRed, At(5, 15));
    EXPECT_EQ(kGreen, At(15, 15));
    EXPECT_EQ(kBlue, At(5, 5));
    EXPECT_EQ(kWhite, At(15, 5));
    // The same colours on a target with alpha, opaque.
    Draw("q 20 0 0 20 0 0 cm /Im Do Q", resources, objects, ColorSpace::SRGB, true);
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), At(15, 15));
    // Turned a quarter counter-clockwise: the first row runs up the left side.
    Draw("q 0 20 -20 0 20 0 cm /Im Do Q", resources, objects);
    EXPECT_EQ(kRed, At(5, 5));
    EXPECT_EQ(kGreen, At(5, 15));
    EXPECT_EQ(kBlue, At(15, 5));
    EXPECT_EQ(kWhite, At(15, 15));
    // An image that does not end on a pixel boundary covers every pixel it
    // touches, as its peers draw it.
    Draw("q 9.6 0 0 9.6 0.2 0.2 cm /Im Do Q", resources, objects);
    EXPECT_EQ(kBlue, At(0, 0));
    EXPECT_EQ(kGreen, At(9, 9));
    EXPECT_EQ(kWhite, At(10, 10));
}

TEST_F(RendererImages, GrayAndCMYKTargets)
{
    struct Case {
        ColorSpace target;
        bool alpha;
        std::string entries;
        std::string hex;
        std::vector<int> first;
        std::vector<int> last;
    };
    const std::vector<Case> cases = {
        {ColorSpace::Gray18, false, "/ColorSpace /DeviceGray /BitsPerComponent 8", "00405080", {0}, {128}},
        {ColorSpace::Gray18, true, "/ColorSpace /DeviceGray /BitsPerComponent 8", "00405080", {0, 255}, {128, 255}},
        {ColorSpace::Gray18, false, "/ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]", "40c0", {255}, {0}},
        {ColorSpace::CMYK, false, "/ColorSpace /DeviceCMYK /BitsPerComponent 8",
         "0a141e28ff0000000000ff0001020304", {10, 20, 30, 40}, {1, 2, 3, 4}},
        {ColorSpace::CMYK, true, "/ColorSpace /DeviceCMYK /BitsPerComponent 8",
         "0a141e28ff0000000000ff0001020304", {10, 20, 30, 40, 255}, {1, 2, 3, 4, 255}},
    };
    for (const Case& c : cases) {
        Draw("q 20 0 0 20 0 0 cm /Im Do Q", "<< /XObject << /Im 10 0 R >> >>",
             {{10, Image("/Width 2 /Height 2 " + c.entries, c.hex)}}, c.target, c.alpha);
        EXPECT_EQ(c.first, At(5, 15)) << c.entries;
        EXPECT_EQ(c.last, At(15, 5)) << c.entries;
    }
}

TEST_F(RendererImages, MasksHideWhatTheySay)
{
    const std::string rgb = "/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 ";
    const std::string gray = "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 ";
    const std::string content = "0 0 0 rg 0 0 20 20 re f q 20 0 0 20 0 0 cm /Im Do Q";
    const std::string resources = "<< /XObject << /Im 10 0 R >> >>";
    // An explicit mask of its own size (4 x 4 over the 2 x 2 image): samples
    // of 1 hide. Its left half is 1.
    Draw(content, resources,
         {{10, Image(rgb + "/Mask 11 0 R", kQuadrants)},
          {11, Image("/Width 4 /Height 4 /ImageMask true", "c0c0c0c0")}});
    EXPECT_EQ(kBlack, At(5, 15));
    EXPECT_EQ(kGreen, At(15, 15));
    EXPECT_EQ(kWhite, At(15, 5));
    // A colour key hides raw samples within it, bounds included.
    Draw(content, resources, {{10, Image(gray + "/Mask [64 128]", "3f408081")}}, ColorSpace::SRGB);
    EXPECT_EQ(kBlack, At(15, 15));
    EXPECT_EQ(kBlack, At(5, 5));
    EXPECT_NE(kBlack, At(15, 5));
    // A soft mask blends: clear, half, opaque.
    Draw(content, resources,
         {{10, Image(rgb + "/SMask 11 0 R", "ffffffffffffffffffffffff")}, {11, Image(gray, "0080ffff")}});
    EXPECT_EQ(kBlack, At(5, 15));
    EXPECT_NEAR(128, At(15, 15)[0], 1);
    EXPECT_EQ(kWhite, At(15, 5));
    // A soft mask's matte is taken out of the samples first: red pre-blended
    // with white at half alpha shows as red at half alpha.
    Draw(content, resources,
         {{10, Image(rgb + "/SMask 11 0 R", "ff8080ff8080ff8080ff8080")},
          {11, Image(gray + "/Matte [1 1 1]", "80808080")}});
    const std::vector<int> half = At(10, 10);
    EXPECT_NEAR(128, half[0], 2);
    EXPECT_NEAR(0, half[1], 1);
    EXPECT_NEAR(0, half[2], 1);
    // A soft mask overrides an explicit mask or a colour key beside it: the
    // stencil shows every sample and the key hides every one, while the
    // soft mask shows the top-left sample only.
    const std::string beside[] = {"/Mask 11 0 R", "/Mask [0 255 0 255 0 255]", "/Mask [1 1 1 1 1 1]"};
    for (const std::string& mask : beside) {
        SCOPED_TRACE(mask);
        Draw(content, resources,
             {{10, Image(rgb + mask + " /SMask 12 0 R", kQuadrants)},
              {11, Image("/Width 1 /Height 1 /ImageMask true", "00")},
              {12, Image(gray, "ff000000")}});
        EXPECT_EQ(kRed, At(5, 15));
        EXPECT_EQ(kBlack, At(15, 15));
        EXPECT_EQ(kBlack, At(5, 5));
        EXPECT_EQ(kBlack, At(15, 5));
    }
}

TEST_F(RendererImages, StencilMasksPaintTheFillColour)
{
    const std::string resources = "<< /XObject << /Im 10 0 R >> >>";
    const std::string checker = "/Width 2 /Height 2 /ImageMask true ";
    // Samples 0 1 / 1 0: under the default Decode the zeros paint.
    Draw("0 0 1 rg q 20 0 0 20 0 0 cm /Im Do Q", resources, {{10, Image(checker, "4080")}});
    EXPECT_EQ(kBlue, At(5, 15));
    EXPECT_EQ(kWhite, At(15, 15));
    EXPECT_EQ(kBlue, At(15, 5));
    Draw("0 0 1 rg q 20 0 0 20 0 0 cm /Im Do Q", resources, {{10, Image(checker + "/Decode [1 0]", "4080")}});
    EXPECT_EQ(kWhite, At(5, 15));
    EXPECT_EQ(kBlue, At(15, 15));
    // Numbers after the first two are not read.
    Draw("0 0 1 rg q 20 0 0 20 0 0 cm /Im Do Q", resources, {{10, Image(checker + "/Decode [0 1 5]", "4080")}});
    EXPECT_EQ(kBlue, At(5, 15));
    // A mask that also names a colour space is a mask, inline or not.
    for (const std::string& content :
         {std::string("0 0 1 rg q 20 0 0 20 0 0 cm /Im Do Q"),
          std::string("0 0 1 rg q 20 0 0 20 0 0 cm BI /W 2 /H 2 /IM true /CS /G /BPC 1 /F /AHx ID 4080> EI Q")}) {
        SCOPED_TRACE(content);
        Draw(content, resources, {{10, Image(checker + "/ColorSpace /DeviceGray /BitsPerComponent 1", "4080")}});
        EXPECT_EQ(kBlue, At(5, 15));
        EXPECT_EQ(kWhite, At(15, 15));
        EXPECT_EQ(kBlue, At(15, 5));
    }
    // The fill alpha applies, the same on targets with and without alpha.
    Draw("/A gs 0 0 1 rg q 20 0 0 20 0 0 cm /Im Do Q",
         "<< /XObject << /Im 10 0 R >> /ExtGState << /A << /ca 0.5 >> >> >>", {{10, Image(checker, "4080")}});
    const std::vector<int> half = At(5, 15);
    EXPECT_NEAR(127, half[0], 1);
    EXPECT_EQ(255, half[2]);
    Draw("/A gs 0 0 1 rg q 20 0 0 20 0 0 cm /Im Do Q",
         "<< /XObject << /Im 10 0 R >> /ExtGState << /A << /ca 0.5 >> >> >>", {{10, Image(checker, "4080")}},
         ColorSpace::SRGB, true);
    EXPECT_EQ(half, Rgb(5, 15));
    // Any other Decode fails the Do alone.
    for (const std::string decode : {"[0.5 1]", "[1 1]", "[0]"}) {
        m_Log.m_Warnings.clear();
        Draw("0 0 1 rg q 20 0 0 20 0 0 cm /Im Do Q 1 0 0 rg 0 0 2 2 re f", resources,
             {{10, Image(checker + "/Decode " + decode, "4080")}});
        EXPECT_EQ(kWhite, At(5, 15)) << decode;
        EXPECT_EQ(kRed, At(1, 1)) << decode;
        ASSERT_EQ(1u, m_Log.m_Warnings.size()) << decode;
        EXPECT_EQ(Code(ERR_PDF_SYNTAX), m_Log.m_Warnings[0].front().GetCode()) << decode;
    }
}

TEST_F(RendererImages, DoLooksUpImagesThenPostScriptThenForms)
{
    const std::string image = Image("/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8", "ff0000");
    const std::string form = PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 20 20]",
                                                 "0 0 1 rg 0 0 20 20 re f");
    // One name in the image and the form maps: the image (the first entry
    // of a dictionary with the key twice goes to one map each).
    PdfText pdf;
    const std::string resources = "<< /XObject << /X 10 0 R /P 12 0 R >> >>";
    Draw("q 20 0 0 20 0 0 cm /X Do Q", resources,
         {{10, image}, {12, "<< /Type /XObject /Subtype /PS /Length 0 >>\nstream\n\nendstream"}});
    EXPECT_EQ(kRed, At(10, 10));
    // A PostScript XObject draws nothing and fails not.
    m_Log.m_Warnings.clear();
    Draw("q 20 0 0 20 0 0 cm /P Do Q", resources,
         {{10, image}, {12, "<< /Type /XObject /Subtype /PS /Length 0 >>\nstream\n\nendstream"}});
    EXPECT_EQ(kWhite, At(10, 10));
    EXPECT_TRUE(m_Log.m_Warnings.empty());
    // A name in no map fails with the name.
    Draw("/Nowhere Do 1 0 0 rg 0 0 5 5 re f", "<< /XObject << /F 11 0 R >> >>", {{11, form}});
    ASSERT_EQ(1u, m_Log.m_Warnings.size());
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), m_Log.m_Warnings[0].front().GetCode());
    EXPECT_EQ(L"Nowhere", m_Log.m_Warnings[0].front().GetData(0));
    EXPECT_EQ(kRed, At(2, 2));
    // Without image drawing, images go and forms stay.
    Renderer::Options noImages;
    noImages.m_RenderImages = false;
    Draw("q 20 0 0 20 0 0 cm /I Do Q q 0.5 0 0 0.5 0 0 cm /F Do Q", "<< /XObject << /I 10 0 R /F 11 0 R >> >>",
         {{10, image}, {11, form}}, ColorSpace::SRGB, false, noImages);
    EXPECT_EQ(kWhite, At(15, 15));
    EXPECT_EQ(kBlue, At(5, 5));
}

TEST_F(RendererImages, OptionalContentOffHidesImagesAndForms)
{
    const std::string catalog = "/OCProperties << /OCGs [20 0 R 21 0 R] /D << /OFF [20 0 R] >> >>";
    const std::string rgb = "/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 ";
    Draw("q 10 0 0 20 0 0 cm /Off Do Q q 10 0 0 20 10 0 cm /On Do Q", "<< /XObject << /Off 10 0 R /On 11 0 R >> >>",
         {{10, Image(rgb + "/OC 20 0 R", "ff0000")},
          {11, Image(rgb + "/OC << /Type /OCMD /OCGs [21 0 R] >>", "00ff00")},
          {20, "<< /Type /OCG /Name (Off) >>"},
          {21, "<< /Type /OCG /Name (On) >>"}},
         ColorSpace::SRGB, false, Renderer::Options(), catalog);
    EXPECT_EQ(kWhite, At(5, 10));
    EXPECT_EQ(kGreen, At(15, 10));
    // A stencil mask belongs to its optional content too.
    Draw("0 0 1 rg q 20 0 0 20 0 0 cm /Off Do Q", "<< /XObject << /Off 10 0 R >> >>",
         {{10, Image("/Width 1 /Height 1 /ImageMask true /OC 20 0 R", "00")},
          {20, "<< /Type /OCG /Name (Off) >>"}, {21, "<< /Type /OCG /Name (On) >>"}},
         ColorSpace::SRGB, false, Renderer::Options(), catalog);
    EXPECT_EQ(kWhite, At(10, 10));
}

TEST_F(RendererImages, InlineImages)
{
    // Abbreviated keys and names, a colour space of the resources (Indexed),
    // a stencil mask.
    Draw("q 20 0 0 20 0 0 cm BI /W 2 /H 1 /CS /RGB /BPC 8 /F /AHx ID ff00000000ff> EI Q "
         "q 10 0 0 10 0 0 cm BI /W 2 /H 1 /CS /P /BPC 8 /F /AHx ID 0100> EI Q "
         "0 1 0 rg q 10 0 0 10 10 0 cm BI /W 1 /H 1 /IM true /F /AHx ID 00> EI Q",
         "<< /ColorSpace << /P [/Indexed /DeviceRGB 1 <ffff000000ff>] >> >>");
    EXPECT_EQ(kRed, At(5, 15));
    EXPECT_EQ(kBlue, At(15, 15));
    EXPECT_EQ((std::vector<int>{0, 0, 255}), At(2, 5));
    EXPECT_EQ((std::vector<int>{255, 255, 0}), At(7, 5));
    EXPECT_EQ(kGreen, At(15, 5));
    // What fails fails the image alone.
    const std::vector<std::pair<std::string, ErrorCode> > failures = {
        {"BI /W 1 /H 1 /BPC 8 /F /AHx ID 00> EI", ERR_PDF_RESOURCE_DAMAGED},
        {"BI /W 1 /H 1 /BPC 8 /CS /Nowhere /F /AHx ID 00> EI", ERR_PDF_STRUCTURE},
        {"BI /W 0 /H 1 /BPC 8 /CS /G /F /AHx ID 00> EI", ERR_PDF_RESOURCE_DAMAGED},
    };
    for (const auto& failure : failures) {
        m_Log.m_Warnings.clear();
        Draw("q 20 0 0 20 0 0 cm " + failure.first + " Q 1 0 0 rg 0 0 2 2 re f");
        EXPECT_EQ(kRed, At(1, 1)) << failure.first;
        ASSERT_EQ(1u, m_Log.m_Warnings.size()) << failure.first;
        EXPECT_EQ(Code(failure.second), m_Log.m_Warnings[0].front().GetCode()) << failure.first;
    }
}

TEST_F(RendererImages, FillAlphaAndTheChoiceOfSampling)
{
    const std::string rgb = "/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    // ca 0.5: the same colour bytes with and without alpha in the target.
    const std::string resources = "<< /XObject << /Im 10 0 R >> /ExtGState << /A << /ca 0.5 >> >> >>";
    Draw("/A gs q 20 0 0 20 0 0 cm /Im Do Q", resources, {{10, Image(rgb, kQuadrants)}});
    const std::vector<int> half = At(5, 15);
    EXPECT_EQ(255, half[0]);
    EXPECT_NEAR(127, half[1], 1);
    Draw("/A gs q 20 0 0 20 0 0 cm /Im Do Q", resources, {{10, Image(rgb, kQuadrants)}}, ColorSpace::SRGB, true);
    EXPECT_EQ(half, Rgb(5, 15));
    // On gray and CMYK targets too: halfway between the image and the paper
    // (a target with alpha, cleared transparent, takes half coverage).
    for (const ColorSpace target : {ColorSpace::Gray18, ColorSpace::CMYK})
        for (const bool alpha : {false, true}) {
            const std::string entries = target == ColorSpace::CMYK
                                            ? "/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8"
                                            : "/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8";
            const std::string sample = target == ColorSpace::CMYK ? "c8643200" : "40";
            const int paper = target == ColorSpace::CMYK ? 0 : 255;
            const std::size_t colours = target == ColorSpace::CMYK ? 4 : 1;
            Draw("q 20 0 0 20 0 0 cm /Im Do Q", resources, {{10, Image(entries, sample)}}, target, alpha);
            const std::vector<int> full = At(10, 10);
            Draw("/A gs q 20 0 0 20 0 0 cm /Im Do Q", resources, {{10, Image(entries, sample)}}, target, alpha);
            const std::vector<int> halfway = At(10, 10);
            ASSERT_EQ(full.size(), halfway.size());
            for (std::size_t i = 0; i < colours; ++i)
                EXPECT_NEAR((full[i] + paper) / 2, halfway[i], 1) << int(target) << " alpha " << alpha << " " << i;
            if (alpha) {
                EXPECT_NEAR(128, halfway.back(), 1);
            }
        }

    // 24 columns of 0 and 255 on 20 pixels (1.2 samples a pixel): resampled,
    // pixels mix both; nearest neighbour keeps them pure.
    std::string stripes;
    for (int i = 0; i < 24; ++i)
        stripes += i % 2 ? "ff" : "00";
    const std::vector<std::pair<int, std::string> > objects = {
        {10, Image("/Width 24 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", stripes)}};
    Renderer::Options options;
    options.m_DownsampleImages = false;
    const auto mixed = [&] {
        int count = 0;
        for (std::uint32_t x = 1; x < 19; ++x)
            count += At(x, 10)[0] > 40 && At(x, 10)[0] < 215;
        return count;
    };
    Draw("q 20 0 0 20 0 0 cm /Im Do Q", "<< /XObject << /Im 10 0 R >> >>", objects, ColorSpace::SRGB, false, options);
    EXPECT_GT(mixed(), 10);
    options.m_ResampleImages = false;
    Draw("q 20 0 0 20 0 0 cm /Im Do Q", "<< /XObject << /Im 10 0 R >> >>", objects, ColorSpace::SRGB, false, options);
    EXPECT_EQ(0, mixed());
}

TEST_F(RendererImages, TheWidestFootprintsAverageTheirSamples)
{
    // White samples far more than the 20 x 20 pixels (inline images are not
    // reduced first), upright and turned, draw white on every target: 4000 x
    // 23 gives the widest footprints the scale limit lets through (512 by 3
    // taps), 4000 x 400 footprints the limit narrows.
    for (const int height : {23, 400}) {
        std::string samples;
        for (int left = 4000 * height * 3; left > 0; left -= 128)
            samples += {char(257 - std::min(left, 128)), char(0xff)};
        samples += char(128);
        const std::string image =
            "BI /W 4000 /H " + std::to_string(height) + " /CS /RGB /BPC 8 /F /RL ID " + samples + " EI";
        for (const ColorSpace target : {ColorSpace::SRGB, ColorSpace::Gray18, ColorSpace::CMYK}) {
            const std::vector<std::uint8_t> white = Draw("1 1 1 rg 0 0 20 20 re f", "<< >>", {}, target).bytes;
            for (const char* placement : {"20 0 0 20 0 0", "0 20 -20 0 20 0"}) {
                Draw(std::string("q ") + placement + " cm " + image + " Q", "<< >>", {}, target);
                EXPECT_EQ(white, m_Target->bytes) << height << " rows, " << placement << ", target " << int(target);
            }
        }
    }
}

TEST_F(RendererImages, IndexedImagesReducedByColour)
{
    // Indexes 0 (red) and 2 (blue) alternating on 64 x 64 samples drawn on
    // 8 x 8 pixels: purple, where averaged indexes would give 1 (green).
    std::string samples;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; x += 2)
            samples += "0002";
    Draw("q 8 0 0 8 0 0 cm /Im Do Q", "<< /XObject << /Im 10 0 R >> >>",
         {{10, Image("/Width 64 /Height 64 /ColorSpace [/Indexed /DeviceRGB 2 <ff000000ff000000ff>] "
                     "/BitsPerComponent 8",
                     samples)}});
    // (Blocks of 5 or 6 samples across: not quite half of each.)
    const std::vector<int> pixel = At(4, 4);
    EXPECT_NEAR(127, pixel[0], 20);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_NEAR(127, pixel[2], 20);
}

TEST_F(RendererImages, IndexesDrawAsTheColoursTheyStandFor)
{
    // Indexes of 1 to 8 bits, read through the converted colours of their
    // values, give every pixel that the same colours given as RGB samples
    // give, converted pixel by pixel: upright, flipped, turned, magnified,
    // under a soft mask, on every target.
    const int W = 37, H = 29;
    std::uint32_t seed = 5;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<int> mask(13 * 11);
    for (int& m : mask)
        m = int(next() & 255);
    const std::string softMask = Image("/Width 13 /Height 11 /ColorSpace /DeviceGray /BitsPerComponent 8", Hex(mask));
    for (const int bits : {1, 2, 4, 8}) {
        const int levels = 1 << bits;
        std::vector<int> palette(std::size_t(levels) * 3);
        for (int& b : palette)
            b = int(next() & 255);
        // Noise with blocks of one index, as scans and glyphs have.
        std::vector<int> indexes(std::size_t(W) * H);
        for (int& i : indexes)
            i = int(next() % unsigned(levels));
        for (int block = 0; block < 6; ++block) {
            const int x0 = int(next() % W), y0 = int(next() % H), value = int(next() % unsigned(levels));
            for (int y = y0; y < std::min(H, y0 + 12); ++y)
                for (int x = x0; x < std::min(W, x0 + 15); ++x)
                    indexes[std::size_t(y) * W + x] = value;
        }
        const int stride = (W * bits + 7) / 8;
        std::vector<int> packed(std::size_t(stride) * H), expanded;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int index = indexes[std::size_t(y) * W + x], at = x * bits;
                packed[std::size_t(y) * stride + at / 8] |= index << (8 - bits - at % 8);
                for (int c = 0; c < 3; ++c)
                    expanded.push_back(palette[std::size_t(index) * 3 + c]);
            }
        const std::string size = "/Width 37 /Height 29 ";
        const std::string indexed = size + "/ColorSpace [/Indexed /DeviceRGB " + std::to_string(levels - 1) + " <" +
                                    Hex(palette) + ">] /BitsPerComponent " + std::to_string(bits);
        const std::string rgb = size + "/ColorSpace /DeviceRGB /BitsPerComponent 8";
        for (const char* placement : {"20 0 0 20 0 0", "20 0 0 -20 0 20", "14 6 -6 14 5 0", "0 20 -20 0 20 0",
                                      "45 0 0 45 -10 -10", "13.3 0 0 17.1 0.4 0.7"})
            for (const bool masked : {false, true})
                for (const ColorSpace target : {ColorSpace::SRGB, ColorSpace::Gray18, ColorSpace::CMYK}) {
                    const std::string content = std::string("q ") + placement + " cm /Im Do Q";
                    const std::string extra = masked ? " /SMask 11 0 R" : "";
                    Draw(content, "<< /XObject << /Im 10 0 R >> >>",
                         {{10, Image(indexed + extra, Hex(packed))}, {11, softMask}}, target);
                    const std::vector<std::uint8_t> drawn = m_Target->bytes;
                    Draw(content, "<< /XObject << /Im 10 0 R >> >>",
                         {{10, Image(rgb + extra, Hex(expanded))}, {11, softMask}}, target);
                    EXPECT_EQ(m_Target->bytes, drawn)
                        << bits << " bits, " << placement << (masked ? ", masked" : "") << ", target " << int(target);
                }
    }
}

TEST_F(RendererImages, ImagesDrawnAgainGiveThePixelsOfTheirBands)
{
    // An image drawn again takes the pixels its earlier drawing converted
    // whole: the same as the bands of every drawing give (the shortcuts
    // off), in every placement, masked or not, partly clipped, on every
    // target.
    const int W = 37, H = 29;
    std::uint32_t seed = 11;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) & 255);
    };
    std::vector<int> mask(13 * 11), rgb(std::size_t(W) * H * 3), cmyk(std::size_t(W) * H * 4),
        two(std::size_t(W) * H * 2);
    for (int& m : mask)
        m = next();
    for (int& v : rgb)
        v = next();
    for (int& v : cmyk)
        v = next();
    for (int& v : two)
        v = next();
    const std::string size = "/Width 37 /Height 29 /BitsPerComponent 8 ";
    const std::string softMask = Image("/Width 13 /Height 11 /ColorSpace /DeviceGray /BitsPerComponent 8", Hex(mask));
    const std::string content = "q 20 0 0 20 0 0 cm /Im Do Q q 20 0 0 -20 0 20 cm /Im Do Q q 14 6 -6 14 5 0 cm /Im Do Q "
                                "q 0 20 -20 0 20 0 cm /Im Do Q q 0 0 9 9 re W n 45 0 0 45 -10 -10 cm /Im Do Q "
                                "q 3 0 0 2 1 1 cm /Im Do Q q /Half gs 13.3 0 0 17.1 0.4 0.7 cm /Im Do Q";
    const std::string resources = "<< /XObject << /Im 10 0 R >> /ExtGState << /Half << /ca 0.5 >> >> >>";
    struct Case {
        const char* space;
        const std::vector<int>* samples;
    };
    const Case cases[] = {{"/DeviceRGB", &rgb},
                          {"/DeviceRGB /Decode [1 0 0 1 0.2 0.7]", &rgb},
                          {"[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] >>]", &rgb},
                          {"/DeviceCMYK", &cmyk},
                          // A tint transform of one output for three: no conversion succeeds.
                          {"[/DeviceN [/A /B] /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>]",
                           &two}};
    for (const Case& c : cases)
        for (const bool masked : {false, true})
            for (const ColorSpace target : {ColorSpace::SRGB, ColorSpace::Gray18, ColorSpace::CMYK}) {
                OpenPage(content, resources,
                         {{10, Image(size + "/ColorSpace " + c.space + (masked ? " /SMask 11 0 R" : ""),
                                     Hex(*c.samples))},
                          {11, softMask}},
                         "", "0 0 20 20");
                Target kept(20, 20, target, false), bands(20, 20, target, false);
                std::unique_ptr<Renderer> a(kept.Make()), b(bands.Make());
                b->SetPatternShortcuts(false);
                Run(*a, std::string());
                Run(*b, std::string());
                EXPECT_EQ(bands.bytes, kept.bytes) << c.space << (masked ? ", masked" : "") << ", target " << int(target);
            }
}

TEST_F(RendererImages, DamagedDataDrawsWhatItCanAndWarns)
{
    const std::string rgb = "/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 ";
    const std::string resources = "<< /XObject << /Im 10 0 R >> >>";
    const std::string content = "q 20 0 0 20 0 0 cm /Im Do Q 1 0 0 rg 0 0 2 2 re f";
    struct Case {
        std::string name;
        std::string image;
        ErrorCode warning;
        std::vector<int> topLeft;
        std::vector<int> bottomRight;
    };
    const std::vector<Case> cases = {
        // Data that stops early reads as zeros.
        {"short", Image(rgb, "ff000000ff00"), ERR_SMALL_BUFFER, kRed, kBlack},
        {"short mask", Image(rgb + "/SMask 11 0 R", kQuadrants), ERR_SMALL_BUFFER, kRed, kWhite},
        {"empty", Image("/Width 0 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8", kQuadrants),
         ERR_PDF_RESOURCE_DAMAGED, kWhite, kWhite},
        // More missing than may be padded, or sides no drawing reaches:
        // nothing is drawn.
        {"far too short", Image("/Width 10000 /Height 10000 /ColorSpace /DeviceRGB /BitsPerComponent 8", kQuadrants),
         ERR_SMALL_BUFFER, kWhite, kWhite},
        {"too wide", Image("/Width 4000000000 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1", "00"),
         ERR_NOT_ENOUGH_RESOURCES, kWhite, kWhite},
        // A soft mask that names the page tree: read as an image it is no
        // stream, so the image is not drawn.
        {"soft mask of another class", Image(rgb + "/SMask 2 0 R", kQuadrants), ERR_PDF_SYNTAX, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        m_Log.m_Warnings.clear();
        Draw(content, resources,
             {{10, c.image}, {11, Image("/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", "ffff")}});
        EXPECT_EQ(kRed, At(1, 1)) << c.name;
        EXPECT_EQ(c.topLeft, At(5, 15)) << c.name;
        EXPECT_EQ(c.bottomRight, At(15, 5)) << c.name;
        ASSERT_FALSE(m_Log.m_Warnings.empty()) << c.name;
        EXPECT_EQ(Code(c.warning), m_Log.m_Warnings[0].front().GetCode()) << c.name;
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
