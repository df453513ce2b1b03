// Spot colours through a calculator tint transform give the colours pdftoppm
// draws for the same colour space.
#include "pdl/dal/colors/Colors.h"

#include <cmath>
#include <sstream>

#include <boost/shared_array.hpp>

#include "pdl/dal/colors/ColorTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::ColorSpace;
using Kind = ADP::ColorSpace::Type;

namespace {

// Draws five tints of one spot colour with pdftoppm and compares the pixels with what Colors
// computes, once colour by colour and once as an image row. The PDF and the space built in memory
// share kProgram and kTints, so a difference can only come from how the two sides evaluate them.
// PpmPixels turns the tool's output into bytes that the final loop indexes by square.
const char kProgram[] = "{ dup 0.8 mul exch dup dup mul exch 1 exch sub }";
// Both ends of the domain are included: tint 0 gives 0, 0, 1 and tint 1 gives 0.8, 1, 0. The page
// width, the row size and the loops below count on five entries.
const double kTints[] = {0, 0.25, 0.5, 0.75, 1};

// The RGB pixels of a binary PPM image, row after row.
std::vector<unsigned char> PpmPixels(const std::string& ppm, int& width, int& height)
{
    std::istringstream in(ppm);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels; skipping more could
    // swallow pixel bytes that look like whitespace.
    in.get();
    if (magic != "P6" || maxValue != 255)
        return {};
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return pixels;
}

} // namespace

TEST_F(ColorsTest, SeparationTintsMatchPdftoppm)
{
    bool present = false;
    COS::Testing::RunCommand("pdftoppm -v >/dev/null 2>&1", &present);
    if (!present)
        GTEST_SKIP() << "pdftoppm is not installed";

    // One 10 x 10 square per tint, side by side.
    std::string content = "/CS0 cs\n";
    for (int i = 0; i < 5; ++i)
        content += std::to_string(kTints[i]) + " scn " + std::to_string(10 * i) + " 0 10 10 re f\n";
    COS::Testing::PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 10] /Contents 4 0 R "
                "/Resources << /ColorSpace << /CS0 [/Separation /Spot /DeviceRGB 5 0 R] >> >> >>")
        .Stream(4, "", content)
        .Stream(5, "/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]", kProgram)
        .XRef("/Size 6 /Root 1 0 R");
    const std::string file = (m_Temp.Path() / "spot.pdf").string();
    COS::Testing::WriteFile(file, pdf.Text());
    // At 72 dpi one point becomes one pixel, so the 50 x 10 page gives a 50 x 10 image.
    COS::Testing::RunCommand("pdftoppm -r 72 '" + file + "' '" + (m_Temp.Path() / "spot").string() + "'");
    int width = 0, height = 0;
    const std::vector<unsigned char> drawn =
        PpmPixels(COS::Testing::ReadFile((m_Temp.Path() / "spot-1.ppm").string()), width, height);
    ASSERT_EQ(50, width);
    ASSERT_EQ(10, height);

    ADP::ColorSpacePtr spot = NewSpace(Kind::Separation);
    spot->ColorantName = "Spot";
    spot->AlternateSpace = NewSpace(Kind::DeviceRGB);
    // For a tint t the program leaves 0.8t, t * t and 1 - t on the stack: 0.5 gives 0.4, 0.25 and
    // 0.5, or about 102, 64 and 128 as bytes.
    spot->TintTransform = Calculator("[0 1]", "[0 1 0 1 0 1]", kProgram);
    // The same tints as an 8-bit image row.
    std::vector<std::uint8_t> samples, row(15);
    // Rounds to the nearest byte: 0.25 becomes 64 and 0.75 becomes 191.
    for (double t : kTints)
        samples.push_back(static_cast<std::uint8_t>(std::floor(t * 255 + 0.5)));
    boost::shared_array<std::uint8_t> cache;
    m_Colors->ConvertImage(5, 1, spot, false, {}, 8, 5, samples.data(), samples.size(), ColorSpace::SRGB, false, 8,
                           15, row.data(), row.size(), ADP::FunctionPtr(), ADP::FunctionPtr(), cache);
    for (int i = 0; i < 5; ++i) {
        std::vector<double> rgb;
        m_Colors->ConvertColor(spot, {kTints[i]}, ColorSpace::SRGB, rgb, ADP::FunctionPtr(), ADP::FunctionPtr());
        ASSERT_EQ(3u, rgb.size());
        // Takes the middle of each square, away from its edges: for i = 2 that is row 5, column
        // 25, byte offset 825.
        const unsigned char* pixel = &drawn[(5 * 50 + 10 * i + 5) * 3];
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(pixel[c], rgb[c] * 255, 2) << "tint " << kTints[i] << " component " << c;
            EXPECT_NEAR(pixel[c], row[3 * i + c], 2) << "image tint " << kTints[i] << " component " << c;
        }
    }
}

} // namespace QVT_UNITY_ID
