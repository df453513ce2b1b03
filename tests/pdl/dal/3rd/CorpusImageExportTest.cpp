// Gray and RGB images of corpus files, exported as PNG through the document
// image, give the pixels pdfimages -png gives for the same images; a CMYK
// JPEG gives what transicc makes of the samples pdfimages decodes.
#include <FreeImage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/images/Image.h"

using namespace Talvorennick::PDL;

// The document layer started, for opening documents.
using CorpusImageExport = DAL::Testing::DalTest;

namespace {

// transicc's sRGB values (0 to 255) of CMYK inks (0 to 100) over the build's
// CMYK profile.
std::vector<std::vector<double>> TransiccToSRGB(const std::vector<std::vector<double>>& inks, const std::string& dir)
{
    // The inks go through a file because the transicc command below reads its colours from
    // standard input, one line of four numbers per colour.
    const std::string input = dir + "/inks.txt";
    {
        // The inner scope closes the stream, and so flushes the file, before transicc starts
        // reading it.
        std::ofstream out(input);
        for (const std::vector<double>& ink : inks)
            out << ink[0] << ' ' << ink[1] << ' ' << ink[2] << ' ' << ink[3] << '\n';
    }
    const std::string profile =
        (std::filesystem::path(QVT_BUILD_DIR) / "res" / "ICCs" / "ISOcoated_v2_bas.ICC").string();
    // Option -n asks for terse output, bare numbers that the loop below can parse; -t1 selects the
    // relative colorimetric intent and -c0 turns precalculation off.
    std::istringstream lines(COS::Testing::RunCommand("transicc -n -c0 -t1 -i" + profile + " -o*sRGB < " + input +
                                                      " 2>/dev/null"));
    std::vector<std::vector<double>> rgb;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream values(line);
        std::vector<double> pixel(3);
        // Lines that don't begin with three numbers are dropped, so a failed transicc run gives a
        // short or empty result instead of an error. The caller has to compare sizes before it
        // pairs results with inks by index.
        if (values >> pixel[0] >> pixel[1] >> pixel[2])
            rgb.push_back(pixel);
    }
    return rgb;
}

} // namespace

// Compares decoded bitmaps row by row rather than PNG files, so differences in compression or
// metadata don't count.
TEST_F(CorpusImageExport, PngEqualsPdfimages)
{
    struct Case {
        const char* file;
        COS::ObjNo object;
        int number; // in pdfimages' list
    };
    const Case cases[] = {{"pdfium-tagged-table.pdf", 6, 0},
                          {"qpdf-inline-images.pdf", 6, 1},
                          {"qpdf-inline-images.pdf", 8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = std::filesystem::path(COS::Testing::kCorpusDir) / c.file;
        // GTEST_SKIP returns from the test body, so one absent file also skips the cases after it.
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DAL::Document::Ptr document = OpenBytes(bytes);
        const DAL::Core::Ptr core = document->GetCore();
        const DAL::Image image(core, ADP::Stream_XObject_Image::Create(core->DocumentADP,
                                                                       ADP::Testing::Ref(c.object), true));
        ASSERT_EQ(8, image.GetBPC());
        const MemoryObject png = image.Export(DAL::BitmapFormat::PNG);

        const std::string prefix = (m_Temp.Path() / "x").string();
        COS::Testing::RunCommand("pdfimages -png -f 1 -l 1 " + path.string() + " " + prefix);
        // pdfimages appends a counter of three digits to the prefix: number 2 gives x-002.png. The
        // eight characters of the suffix and the terminator fit in the 16 bytes.
        char name[16];
        std::snprintf(name, sizeof name, "-%03d.png", c.number);
        FIBITMAP* theirs = FreeImage_Load(FIF_PNG, (prefix + name).c_str(), 0);
        // FreeImage reads from the exported buffer itself, so png must outlive the memory stream.
        FIMEMORY* memory = FreeImage_OpenMemory(png.GetBytes(), static_cast<DWORD>(png.GetSize()));
        FIBITMAP* ours = FreeImage_LoadFromMemory(FIF_PNG, memory, 0);
        ASSERT_TRUE(theirs && ours);
        ASSERT_EQ(FreeImage_GetWidth(theirs), FreeImage_GetWidth(ours));
        ASSERT_EQ(FreeImage_GetHeight(theirs), FreeImage_GetHeight(ours));
        // Equal width and depth make the rows equally long, which keeps the memcmp below inside
        // both bitmaps.
        ASSERT_EQ(FreeImage_GetBPP(theirs), FreeImage_GetBPP(ours));
        std::size_t differing = 0;
        // FreeImage_GetLine leaves out the alignment bytes at the row end, so their content can't
        // matter. The sum counts differing rows, not pixels.
        for (unsigned y = 0; y < FreeImage_GetHeight(ours); ++y)
            differing += std::memcmp(FreeImage_GetScanLine(theirs, y), FreeImage_GetScanLine(ours, y),
                                     FreeImage_GetLine(ours)) != 0;
        EXPECT_EQ(0u, differing);
        FreeImage_Unload(theirs);
        FreeImage_Unload(ours);
        FreeImage_CloseMemory(memory);
        // The last two cases extract from the same document under the same prefix. Emptying the
        // folder keeps a case from loading a file that an earlier one left behind.
        for (const auto& entry : std::filesystem::directory_iterator(m_Temp.Path()))
            std::filesystem::remove(entry.path());
    }
}

// A CMYK JPEG of the corpus exports as transicc converts the samples that
// pdfimages decodes from it (the decoders differ by a few levels).
TEST_F(CorpusImageExport, CMYKJpegAsTransiccConverts)
{
    const std::filesystem::path path = std::filesystem::path(COS::Testing::kCorpusDir) / "qpdf-image-streams.pdf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    const std::string prefix = (m_Temp.Path() / "x").string();
    COS::Testing::RunCommand("pdfimages -tiff -f 2 -l 2 " + path.string() + " " + prefix);
    // TIFF_CMYK keeps the four ink samples; without it FreeImage would convert them to RGB while
    // loading.
    FIBITMAP* theirs = FreeImage_Load(FIF_TIFF, (prefix + "-000.tif").c_str(), TIFF_CMYK);
    ASSERT_TRUE(theirs);
    ASSERT_EQ(32u, FreeImage_GetBPP(theirs));
    const unsigned width = FreeImage_GetWidth(theirs), height = FreeImage_GetHeight(theirs);

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DAL::Document::Ptr document = OpenBytes(bytes);
    const DAL::Core::Ptr core = document->GetCore();
    const DAL::Image image(core, ADP::Stream_XObject_Image::Create(core->DocumentADP, ADP::Testing::Ref(16), true));
    const MemoryObject png = image.Export(DAL::BitmapFormat::PNG);
    FIMEMORY* memory = FreeImage_OpenMemory(png.GetBytes(), static_cast<DWORD>(png.GetSize()));
    FIBITMAP* ours = FreeImage_LoadFromMemory(FIF_PNG, memory, 0);
    ASSERT_TRUE(ours);
    ASSERT_EQ(width, FreeImage_GetWidth(ours));
    ASSERT_EQ(height, FreeImage_GetHeight(ours));
    ASSERT_EQ(24u, FreeImage_GetBPP(ours));

    // Every 37th pixel, in both bitmaps' bottom-up rows.
    std::vector<std::vector<double>> inks;
    std::vector<const BYTE*> pixels;
    // The counter runs through the rows as if they were joined: at a width of 100, 111 means x =
    // 11 in row 1.
    for (unsigned at = 0; at < width * height; at += 37) {
        const unsigned x = at % width, y = at / width;
        const BYTE* cmyk = FreeImage_GetScanLine(theirs, y) + 4 * x;
        // Samples of 0 to 255 become the percentages transicc expects: 51 / 2.55 = 20 and 255 /
        // 2.55 = 100.
        inks.push_back({cmyk[0] / 2.55, cmyk[1] / 2.55, cmyk[2] / 2.55, cmyk[3] / 2.55});
        // These pointers lead into the bitmap's own memory, so it has to stay loaded until the
        // comparison is over.
        pixels.push_back(FreeImage_GetScanLine(ours, y) + 3 * x);
    }
    const std::vector<std::vector<double>> expected = TransiccToSRGB(inks, m_Temp.Path().string());
    ASSERT_EQ(inks.size(), expected.size());
    double largest = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // FreeImage keeps 24-bit pixels as blue, green, red.
        const double rgb[3] = {double(pixels[i][FI_RGBA_RED]), double(pixels[i][FI_RGBA_GREEN]),
                               double(pixels[i][FI_RGBA_BLUE])};
        // Expected values are clamped to what a byte can hold, so -3 would count as 0 and 258 as
        // 255.
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::fabs(rgb[c] - std::min(255.0, std::max(0.0, expected[i][c]))));
    }
    // The limit is for the worst channel of the sampled pixels, not for a mean, so a single badly
    // converted pixel fails the test.
    EXPECT_LE(largest, 12.0);
    FreeImage_Unload(ours);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(theirs);
}
