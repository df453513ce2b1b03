// Images that were left out or drawn wrong on files of other projects, each
// beside MuPDF and poppler by the comparison metric: the file itself, from
// ../shared/corpus-faults (skipped where the folder is missing), and a small
// fixture made here with the same cause.
#include <gtest/gtest.h>

#include <string>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/JPX.h"
#include "pdl/cos/filters/FaxLzwTestSupport.h"
#include "pdl/cos/filters/JBIG2.h"
#include "pdl/cos/filters/Jbig2Fixtures.h"
#include "pdl/dal/rendering/PeerSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

class ImageFaultPeers : public PeerTest {
protected:
    // A page of `width` × `height` pt that draws image object 10 over it,
    // on a green ground that shows what the image leaves uncovered.
    std::string ImagePage(const std::string& name, int width, int height, const std::string& image)
    {
        const std::string w = std::to_string(width), h = std::to_string(height);
        return Write(name, OnePagePdf("0 0.6 0 rg 0 0 " + w + " " + h + " re f q " + w + " 0 0 " + h +
                                          " 0 0 cm /Im Do Q",
                                      "<< /XObject << /Im 10 0 R >> >>", {{10, image}}, "", "0 0 " + w + " " + h));
    }

    bool Warned(const std::string& code) const
    {
        for (const std::string& warned : m_Log.LastCodes())
            if (warned == code)
                return true;
        return false;
    }
};

// A box of a JP2 file.
std::string Box(const std::string& type, const std::string& payload)
{
    const std::uint32_t size = static_cast<std::uint32_t>(payload.size() + 8);
    std::string box;
    for (int i = 3; i >= 0; --i)
        box += static_cast<char>(size >> (8 * i));
    return box + type + payload;
}

// A DCT image whose dictionary is one row taller than its frame: its rows
// are drawn at the dictionary's height, the last one repeated.
TEST_F(ImageFaultPeers, JpegFrameOneRowShorterThanItsDictionary)
{
    const int width = 120, height = 80;
    std::string samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            samples += {static_cast<char>(x * 2), static_cast<char>(y * 3), static_cast<char>(200 - x - y)};
    COS::ObjectPtr parms;
    COS::Filter::DCTEncode(samples, parms, width, height, 8, "DeviceRGB", COS::Compression::CMImageComprQuality(90));
    const std::string path =
        ImagePage("dct-height.pdf", width, height + 1,
                  PdfText::StreamBody("/Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                                          " /Height " + std::to_string(height + 1) +
                                          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                                      samples));
    Check("fixture", path, 1, Renderer::Options());
    EXPECT_TRUE(Warned("PDL::ERR_PDF_STREAM_CORRUPTED"));
    CheckFault("fmtc-veraPDFHiResChangedHeight.pdf", {72.0});
}

// A JPEG 2000 image of one 4-bit component under an /Indexed colour space
// whose file holds a palette of its own: the samples are indices into the
// colour space's palette, as the peers draw them.
TEST_F(ImageFaultPeers, JpegTwoThousandIndicesUnderAnIndexedColorSpace)
{
    const int width = 64, height = 40;
    std::string samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 2)
            samples += static_cast<char>((((x / 8 + y / 8 * 3) % 16) << 4) | ((x / 8 + y / 8 * 3) % 16));
    COS::Object unused;
    COS::Filter::JPXEncode(samples, unused, width, height, 4, "DeviceGray", COS::Compression::CMImageComprQuality(100));
    // The file's own palette, gray levels, into its header box.
    std::string pclr = std::string("\x00\x10\x03\x07\x07\x07", 6);
    for (int entry = 0; entry < 16; ++entry)
        pclr += std::string(3, static_cast<char>(entry * 17));
    std::string cmap;
    for (char column = 0; column < 3; ++column)
        cmap += std::string("\x00\x00\x01", 3) + column;
    const std::string::size_type header = samples.find("jp2h");
    ASSERT_NE(std::string::npos, header);
    const std::uint32_t length = (std::uint32_t(std::uint8_t(samples[header - 4])) << 24) |
                                 (std::uint32_t(std::uint8_t(samples[header - 3])) << 16) |
                                 (std::uint32_t(std::uint8_t(samples[header - 2])) << 8) |
                                 std::uint8_t(samples[header - 1]);
    const std::string boxes = samples.substr(header + 4, length - 8) + Box("pclr", pclr) + Box("cmap", cmap);
    const std::string jp2 = samples.substr(0, header - 4) + Box("jp2h", boxes) + samples.substr(header - 4 + length);
    // The image's palette: colours far from the file's gray levels.
    std::string palette;
    for (int entry = 0; entry < 16; ++entry) {
        static const char* const hex = "0123456789ABCDEF";
        const int rgb[3] = {entry * 16, 255 - entry * 12, (entry % 3) * 120};
        for (int c : rgb)
            palette += {hex[c >> 4], hex[c & 15]};
    }
    const std::string path = ImagePage(
        "jpx-indexed.pdf", width, height,
        PdfText::StreamBody("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                std::to_string(height) + " /ColorSpace [/Indexed /DeviceRGB 15 <" + palette +
                                ">] /BitsPerComponent 4 /Filter /JPXDecode",
                            jp2));
    // At 72 dpi, one sample to a pixel: magnified, the peers smooth the
    // edges between palette colours, which ours keeps sharp.
    Check("fixture", path, 1, Renderer::Options(), false, std::string(), {72});
    CheckFault("pdfjs-issue12213.pdf", {72.0});
}

// Group 4 rows each padded to a byte (/EncodedByteAlign true), coded by
// Ghostscript: decoded as coded, not as one row and then white ones. (No file
// of the faults folder has them.)
TEST_F(ImageFaultPeers, ByteAlignedGroupFourRows)
{
    if (!PDL::Testing::HaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::uint32_t width = 120, height = 90;
    std::string image;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; x += 8)
            image += static_cast<char>(((x / 16 + y / 15) % 2) ? 0xFF : (y % 30 < 15 ? 0x00 : 0x0F));
    const std::string coded = PDL::Testing::GhostscriptByteAlignedG4(image, width, height, FilePath(""));
    ASSERT_FALSE(coded.empty());
    const std::string path = ImagePage(
        "g4-aligned.pdf", int(width), int(height),
        PdfText::StreamBody("/Type /XObject /Subtype /Image /Width 120 /Height 90 /ColorSpace /DeviceGray "
                            "/BitsPerComponent 1 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 120 "
                            "/Rows 90 /EncodedByteAlign true >>",
                            coded));
    Check("fixture", path, 1, Renderer::Options());
}

// JBIG2 whose Huffman-coded symbol dictionary needs tables of a megabyte:
// decoded within the budget, not refused beyond it. The fixture's dictionary
// is one poppler refuses (it draws the image blank); ours and MuPDF's agree.
TEST_F(ImageFaultPeers, HuffmanCodedJbig2SymbolDictionary)
{
    const int width = 96, height = 64;
    std::string rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 8)
            rows += static_cast<char>(((x / 16 + y / 16) % 2) ? 0xFF : 0x00);
    COS::ObjectPtr parms;
    COS::Filter::JBIG2Encode(rows, parms, width, height, 1);
    const std::string path = ImagePage(
        "jbig2-huffman.pdf", width, height,
        PdfText::StreamBody("/Type /XObject /Subtype /Image /Width 96 /Height 64 /ColorSpace /DeviceGray "
                            "/BitsPerComponent 1 /Filter /JBIG2Decode",
                            PDL::Testing::WithHuffmanDictionary(rows)));
    Check("fixture", path, 1, Renderer::Options());
    CheckFault("pdfjs-bitmap-symbol-symhuffrefineone.pdf", {72.0});
}

// Fills in an /Indexed space over /Lab: the palette bytes span L* 0 to 100
// and the base's Range, not 0 to 1 (which drew every fill black).
TEST_F(ImageFaultPeers, FillsInAnIndexedSpaceOverLab)
{
    std::string content;
    for (int i = 0; i < 4; ++i)
        content += std::to_string(i) + " sc " + std::to_string(i * 25) + " 0 25 100 re f ";
    const std::string path =
        Write("indexed-lab.pdf",
              OnePagePdf("/P cs " + content,
                         "<< /ColorSpace << /P [/Indexed [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-60 60 -80 80] "
                         ">>] 3 <40c0c0 a0208c e08060 ffa0ff>] >> >>"));
    Check("fixture", path, 1, Renderer::Options());
    CheckFault("vera-indexed-lab-palette.pdf", {72.0});
}

// One image drawn 41 times in transparency groups under a 1-bit soft mask of
// 34,862 x 4,332 samples, reduced once for each size it is drawn at: the
// page draws as the peers draw it.
TEST_F(ImageFaultPeers, ASoftMaskedImageDrawnManyTimes)
{
    CheckFault("pdfjs-issue16263.pdf", {72.0});
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
