// Image files read into image XObjects: the colour types and depths the
// library delivers, transparency as soft masks, row order, the file errors,
// and a saved document checked with pdfimages.
#include <FreeImage.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <filesystem>
#include <fstream>

#include "pdl/adp/Streams.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/colors/ColorTestSupport.h"
#include "pdl/io/StringBuffer.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL;
namespace FI = Talvorennick::PDL::_3rd::FreeImage;
using Bytes = std::vector<std::uint8_t>;
using Family = ADP::ColorSpace::Type;

namespace {

// A bitmap made through the library's C interface, freed with the holder.
struct Bitmap {
    // Takes ownership. Null is accepted, since FreeImage_Load returns it on failure and the tests
    // check dib afterwards.
    explicit Bitmap(FIBITMAP* bitmap) : dib(bitmap) {}
    ~Bitmap()
    {
        if (dib)
            FreeImage_Unload(dib);
    }
    // The source is left null so that its destructor frees nothing. Copying is deleted because two
    // holders would unload the same bitmap twice.
    Bitmap(Bitmap&& other) noexcept : dib(other.dib) { other.dib = nullptr; }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    // Row `r` counted from the top.
    BYTE* Top(unsigned r) const { return FreeImage_GetScanLine(dib, FreeImage_GetHeight(dib) - 1 - r); }
    FIBITMAP* dib;
};

// The samples as the image's stream gives them back: rows from the top, each ending at a whole
// byte without FreeImage's alignment.
std::string Data(const ADP::Stream_XObject_ImagePtr& image) { return image->m_Data.Get(); }

// The image as /Im0 of page 3's resources, which the page holds directly.
void PlaceOnPage(ADP::Document& document, const ADP::Stream_XObject_ImagePtr& image)
{
    // Counts on object 3 0 being the page, as it is in the small documents that the two saving
    // tests build.
    ADP::Memory::SwapablePtr<ADP::Dictionary_Page> page(
        document.GetObjectPtr(COS::ConstObjectPtr(new COS::Object(COS::ObjID(3, 0)))));
    page.MarkModified();
    // The name has to match the "/Im0 Do" in those documents' content streams, or the image would
    // not be drawn.
    page->Resources->XObject().EntriesA["Im0"] = image;
}
// Converts to unsigned values, so that a sample of 200 compares as 200 even where char is signed.
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Save writes a bitmap with FreeImage itself and Read loads that file through CreateImageADP into
// the fixture's document, so a test knows the source pixels and still goes through a real file of
// the chosen format.
class FreeImageRead : public ColorTesting::ColorsTest {
protected:
    void TearDown() override
    {
        // The library is stopped while the base fixture is still intact; the next test's first use
        // of the bridge starts it again.
        FI::UnInit();
        ColorsTest::TearDown();
    }
    std::wstring Save(const Bitmap& bitmap, FREE_IMAGE_FORMAT format, const std::string& name)
    {
        const std::filesystem::path path = m_Temp.Path() / name;
        // An ASSERT can't be used in a function that returns a value. A failed save is recorded
        // and the path is returned all the same, so the read that follows will usually fail too.
        EXPECT_TRUE(FreeImage_Save(format, bitmap.dib, path.string().c_str(), 0));
        return path.wstring();
    }
    ADP::Stream_XObject_ImagePtr Read(const Bitmap& bitmap, FREE_IMAGE_FORMAT format, const std::string& name)
    {
        // The format decides how the file is written and the name is independent of it, which lets
        // a test pair PNG data with a wrong extension.
        return FI::CreateImageADP(Save(bitmap, format, name), *m_Doc, *m_Colors);
    }

    // A 3 x 2 RGBA bitmap; pixel (x, y) from the top has red 10 x + 1,
    // green 20 y + 2, blue 3, alpha 40 x + 100 y.
    static Bitmap Rgba()
    {
        Bitmap b(FreeImage_Allocate(3, 2, 32));
        for (unsigned y = 0; y < 2; ++y)
            for (unsigned x = 0; x < 3; ++x) {
                // The FI_RGBA constants are the byte offsets of the channels within a pixel, whose
                // order depends on the platform. Pixel (2, 1) gets red 21, green 22, blue 3 and
                // alpha 180.
                BYTE* p = b.Top(y) + 4 * x;
                p[FI_RGBA_RED] = static_cast<BYTE>(10 * x + 1);
                p[FI_RGBA_GREEN] = static_cast<BYTE>(20 * y + 2);
                p[FI_RGBA_BLUE] = 3;
                p[FI_RGBA_ALPHA] = static_cast<BYTE>(40 * x + 100 * y);
            }
        return b;
    }
};

} // namespace

TEST_F(FreeImageRead, RgbaBecomesRgbWithSoftMask)
{
    const Bitmap rgba = Rgba();
    const ADP::Stream_XObject_ImagePtr image = Read(rgba, FIF_PNG, "rgba.png");
    EXPECT_TRUE(image.IsIndirect());
    EXPECT_EQ(3u, image->Width);
    EXPECT_EQ(2u, image->Height);
    EXPECT_EQ(8, image->BitsPerComponent);
    EXPECT_EQ(Family::DeviceRGB, image->ColorSpace->Family);
    EXPECT_TRUE(image->Decode.empty());
    // Alpha is split off without being multiplied into the colours: the first pixel has alpha 0
    // and still keeps 1, 2, 3.
    EXPECT_EQ((Bytes{1, 2, 3, 11, 2, 3, 21, 2, 3, 1, 22, 3, 11, 22, 3, 21, 22, 3}), AsBytes(Data(image)));
    ASSERT_FALSE(image->SMask.IsEmpty());
    EXPECT_EQ(Family::DeviceGray, image->SMask->ColorSpace->Family);
    EXPECT_EQ(8, image->SMask->BitsPerComponent);
    // Values are 40 x + 100 y, so the top row is 0, 40, 80. Rows in the wrong order would put 100,
    // 140, 180 first.
    EXPECT_EQ((Bytes{0, 40, 80, 100, 140, 180}), AsBytes(Data(image->SMask)));
    // The soft mask is added first.
    EXPECT_LT(image->SMask.GetObjID().objNo, image.GetObjID().objNo);

    // Opaque alpha gives no soft mask; a misleading extension loads by signature.
    Bitmap opaque(FreeImage_Allocate(1, 1, 32));
    // FreeImage_Allocate clears the pixels, so the colour is black and alpha alone needs a value.
    opaque.Top(0)[FI_RGBA_ALPHA] = 255;
    const ADP::Stream_XObject_ImagePtr plain = Read(opaque, FIF_PNG, "opaque.bmp");
    EXPECT_TRUE(plain->SMask.IsEmpty());
    EXPECT_EQ(3u, Data(plain).size());
    // A path outside ASCII reaches the library as UTF-8.
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, opaque.dib, (m_Temp.Path() / "bild-\xC3\xA4.png").string().c_str(), 0));
    // The same file name as above, now as a wide string: the two bytes C3 A4 are the UTF-8 form of
    // U+00E4.
    const std::wstring wide = m_Temp.Path().wstring() + L"/bild-\u00E4.png";
    EXPECT_EQ(3u, Data(FI::CreateImageADP(wide, *m_Doc, *m_Colors)).size());
}

TEST_F(FreeImageRead, PalettesGraysAndDepths)
{
    // 4-bit palette BMP, 3 pixels wide: rows of 2 bytes, hival 15, 48-byte lookup.
    Bitmap four(FreeImage_Allocate(3, 2, 4));
    RGBQUAD* palette = FreeImage_GetPalette(four.dib);
    // RGBQUAD lists blue, green, red. Entry 1 is therefore blue 1, green 2, red 14, which the
    // lookup has to return as 14, 2, 1.
    for (unsigned i = 0; i < 16; ++i)
        palette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(2 * i), static_cast<BYTE>(15 - i), 0};
    // Two palette indices share a byte, the left pixel in the high half: 0x12 0x30 stands for the
    // pixels 1, 2, 3, and the last half byte is unused.
    four.Top(0)[0] = 0x12;
    four.Top(0)[1] = 0x30;
    four.Top(1)[0] = 0xFE;
    four.Top(1)[1] = 0xD0;
    const ADP::Stream_XObject_ImagePtr indexed = Read(four, FIF_BMP, "four.bmp");
    EXPECT_EQ(4, indexed->BitsPerComponent);
    // Three pixels need 12 bits and so 2 bytes, while FreeImage aligns its rows to 4. Four bytes
    // for two rows show that the alignment is gone.
    EXPECT_EQ((Bytes{0x12, 0x30, 0xFE, 0xD0}), AsBytes(Data(indexed)));
    ASSERT_EQ(Family::Indexed, indexed->ColorSpace->Family);
    EXPECT_EQ(15, indexed->ColorSpace->HiVal);
    EXPECT_EQ(Family::DeviceRGB, indexed->ColorSpace->Base->Family);
    const std::string lookup = indexed->ColorSpace->LookupStream->m_Data.Get();
    // Stops the test on a wrong size, because substr throws if its start lies beyond the end.
    ASSERT_EQ(48u, lookup.size());
    EXPECT_EQ((Bytes{14, 2, 1}), AsBytes(lookup.substr(3, 3))); // red, green, blue of entry 1
    EXPECT_TRUE(indexed->ColorSpace->LookupStream.IsIndirect());
    EXPECT_TRUE(indexed->SMask.IsEmpty());

    // 1-bit min-is-white TIFF: Decode [1 0], bytes unchanged.
    Bitmap white(FreeImage_Allocate(10, 1, 1));
    // White at index 0 and black at index 1 is what makes this bitmap min-is-white.
    FreeImage_GetPalette(white.dib)[0] = RGBQUAD{255, 255, 255, 0};
    FreeImage_GetPalette(white.dib)[1] = RGBQUAD{0, 0, 0, 0};
    white.Top(0)[0] = 0xA5;
    white.Top(0)[1] = 0x80;
    const ADP::Stream_XObject_ImagePtr mono = Read(white, FIF_TIFF, "white.tif");
    EXPECT_EQ(1, mono->BitsPerComponent);
    // The reversed range maps sample 0 to 1, which is white in DeviceGray, so the meaning is kept
    // without inverting the bits.
    EXPECT_EQ((std::vector<double>{1, 0}), mono->Decode);
    EXPECT_EQ(Family::DeviceGray, mono->ColorSpace->Family);
    EXPECT_EQ((Bytes{0xA5, 0x80}), AsBytes(Data(mono)));

    // 8-bit gray: one component, no Decode, its grey palette notwithstanding.
    Bitmap gray(FreeImage_Allocate(2, 1, 8));
    // Index i has grey level i, so the indices can serve as gray samples directly and no palette
    // is needed.
    for (unsigned i = 0; i < 256; ++i)
        FreeImage_GetPalette(gray.dib)[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    gray.Top(0)[0] = 7;
    gray.Top(0)[1] = 200;
    const ADP::Stream_XObject_ImagePtr grey = Read(gray, FIF_PNG, "gray.png");
    EXPECT_EQ(Family::DeviceGray, grey->ColorSpace->Family);
    EXPECT_TRUE(grey->Decode.empty());
    EXPECT_EQ((Bytes{7, 200}), AsBytes(Data(grey)));

    // 24-bit, 3 pixels wide: rows of 9 bytes whatever the alignment.
    Bitmap rgb(FreeImage_Allocate(3, 1, 24));
    // The 9 bytes of pixels sit in a FreeImage row of 12. The blue, green, red order in memory has
    // to come out as red, green, blue.
    for (unsigned x = 0; x < 3; ++x) {
        rgb.Top(0)[3 * x + FI_RGBA_RED] = static_cast<BYTE>(x);
        rgb.Top(0)[3 * x + FI_RGBA_GREEN] = 50;
        rgb.Top(0)[3 * x + FI_RGBA_BLUE] = 60;
    }
    EXPECT_EQ((Bytes{0, 50, 60, 1, 50, 60, 2, 50, 60}), AsBytes(Data(Read(rgb, FIF_BMP, "rgb.bmp"))));
}

TEST_F(FreeImageRead, TransparentPalettesAndSixteenBits)
{
    // Palette PNG with a transparency table: Indexed image and a soft mask.
    Bitmap pal(FreeImage_Allocate(3, 1, 8));
    // Shades of red rather than greys, so the image can't be taken for a gray one and must stay
    // Indexed.
    for (unsigned i = 0; i < 256; ++i)
        FreeImage_GetPalette(pal.dib)[i] = RGBQUAD{0, 0, static_cast<BYTE>(255 - i), 0};
    BYTE table[2] = {0, 128};
    // The table covers indices 0 and 1. Index 2 lies beyond it and counts as opaque, which gives
    // the mask 0, 128, 255 for the three pixels.
    FreeImage_SetTransparencyTable(pal.dib, table, 2);
    pal.Top(0)[0] = 0;
    pal.Top(0)[1] = 1;
    pal.Top(0)[2] = 2;
    const ADP::Stream_XObject_ImagePtr indexed = Read(pal, FIF_PNG, "pal.png");
    EXPECT_EQ(Family::Indexed, indexed->ColorSpace->Family);
    EXPECT_EQ((Bytes{0, 1, 2}), AsBytes(Data(indexed)));
    ASSERT_FALSE(indexed->SMask.IsEmpty());
    EXPECT_EQ((Bytes{0, 128, 255}), AsBytes(Data(indexed->SMask)));
    // The same as GIF.
    const ADP::Stream_XObject_ImagePtr gif = Read(pal, FIF_GIF, "pal.gif");
    ASSERT_FALSE(gif->SMask.IsEmpty());
    // GIF can mark a palette index as transparent but has no partial alpha, so the middle pixel
    // with its 128 is left out. The cast keeps 255 from reading as -1 where char is signed.
    EXPECT_EQ(0, static_cast<std::uint8_t>(Data(gif->SMask)[0]));
    EXPECT_EQ(255, static_cast<std::uint8_t>(Data(gif->SMask)[2]));

    // 16-bit RGB PNG: 16 bits per component, high byte first.
    Bitmap rgb16(FreeImage_AllocateT(FIT_RGB16, 2, 1));
    FIRGB16* px = reinterpret_cast<FIRGB16*>(rgb16.Top(0));
    // FreeImage holds 16-bit samples as machine words, whereas PDF wants the high byte first:
    // 0x0102 must become 1, 2 and 0x8000 must become 0x80, 0.
    px[0] = FIRGB16{0x0102, 0x0304, 0x0506};
    px[1] = FIRGB16{0xFFFF, 0x8000, 0x0001};
    const ADP::Stream_XObject_ImagePtr wide = Read(rgb16, FIF_PNG, "rgb16.png");
    EXPECT_EQ(16, wide->BitsPerComponent);
    EXPECT_EQ(Family::DeviceRGB, wide->ColorSpace->Family);
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6, 0xFF, 0xFF, 0x80, 0, 0, 1}), AsBytes(Data(wide)));
    // 16-bit RGBA: an 8-bit soft mask.
    Bitmap rgba16(FreeImage_AllocateT(FIT_RGBA16, 1, 1));
    *reinterpret_cast<FIRGBA16*>(rgba16.Top(0)) = FIRGBA16{0x1122, 0x3344, 0x5566, 0x7788};
    const ADP::Stream_XObject_ImagePtr alpha16 = Read(rgba16, FIF_PNG, "rgba16.png");
    EXPECT_EQ((Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}), AsBytes(Data(alpha16)));
    ASSERT_FALSE(alpha16->SMask.IsEmpty());
    EXPECT_EQ(8, alpha16->SMask->BitsPerComponent);
    // The colours keep their 16 bits, but alpha 0x7788 is reduced to 0x77.
    EXPECT_EQ((Bytes{0x77}), AsBytes(Data(alpha16->SMask)));
    // 16-bit gray.
    Bitmap gray16(FreeImage_AllocateT(FIT_UINT16, 1, 1));
    *reinterpret_cast<WORD*>(gray16.Top(0)) = 0xABCD;
    const ADP::Stream_XObject_ImagePtr g16 = Read(gray16, FIF_PNG, "gray16.png");
    EXPECT_EQ(Family::DeviceGray, g16->ColorSpace->Family);
    EXPECT_EQ((Bytes{0xAB, 0xCD}), AsBytes(Data(g16)));
}

TEST_F(FreeImageRead, FileAndMemoryErrors)
{
    using ColorTesting::LastCode;
    EXPECT_EQ("PDL::ERR_FILE_OPEN", LastCode([&] { FI::CreateImageADP(m_Temp.Path().wstring() + L"/none.png", *m_Doc, *m_Colors); }));
    // A directory exists but holds no image data, so it counts as a wrong format and not as a file
    // that can't be opened.
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT", LastCode([&] { FI::CreateImageADP(m_Temp.Path().wstring(), *m_Doc, *m_Colors); }));
    EXPECT_EQ("CEL::wrongParam", LastCode([&] { FI::CreateImageADP(std::wstring(), *m_Doc, *m_Colors); }));
    const Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT", LastCode([&] { FI::CreateImageADP(junk.data(), junk.size(), *m_Doc, *m_Colors); }));
    // Null with a size of zero is reported like unrecognised data, unlike the empty path above,
    // which is a parameter error.
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT", LastCode([&] { FI::CreateImageADP(nullptr, 0, *m_Doc, *m_Colors); }));
    // A file in memory reads as from a path; a truncated one is refused.
    const Bitmap rgba = Rgba();
    std::ifstream in(std::filesystem::path(Save(rgba, FIF_PNG, "m.png")), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto bytes = reinterpret_cast<const std::uint8_t*>(png.data());
    // 18 bytes are the 3 x 2 pixels with three colour bytes each; the alpha goes to the soft mask.
    EXPECT_EQ(18u, Data(FI::CreateImageADP(bytes, png.size(), *m_Doc, *m_Colors)).size());
    // The first 20 bytes hold the PNG signature and the header chunk as far as the width, so the
    // format can be recognised but the image can't be read.
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT", LastCode([&] { FI::CreateImageADP(bytes, 20, *m_Doc, *m_Colors); }));
    // A 16-bit 565 bitmap is not taken.
    Bitmap b565(FreeImage_Allocate(1, 1, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK));
    // Handed over as a bitmap, without a file in between, so the refusal comes from the conversion
    // step itself.
    EXPECT_EQ("PDL::ERR_NOT_IMPLEMENTED", LastCode([&] { FI::FIToImage(b565.dib, *m_Doc, *m_Colors); }));
}

// An RGBA PNG in a saved document: pdfimages lists an RGB image with its
// soft mask and gives back the source pixels.
TEST_F(FreeImageRead, SavedDocumentGivesBackThePixels)
{
    COS::Testing::PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 30 20] /Contents 4 0 R /Resources << >> >>")
        .Stream(4, "", "q 30 0 0 20 0 0 cm /Im0 Do Q")
        .XRef("/Size 5 /Root 1 0 R");
    std::unique_ptr<ADP::Document> document = ADP::Testing::OpenBytes(pdf.Text());
    // The colours are built over this document; the fixture's m_Colors goes with m_Doc.
    Colors colors(*document, m_Functions);
    const Bitmap rgba = Rgba();
    const ADP::Stream_XObject_ImagePtr image = FI::CreateImageADP(Save(rgba, FIF_PNG, "in.png"), *document, colors);
    PlaceOnPage(*document, image);
    const std::filesystem::path file = m_Temp.Path() / "out.pdf";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before pdfimages opens it.
    std::ofstream(file, std::ios::binary) << ADP::Testing::SaveBytes(*document);

    std::string list;
    // Runs of spaces shrink to one, because pdfimages pads its columns. The searches below can
    // then use fixed text without knowing the column widths.
    for (char c : COS::Testing::RunCommand("pdfimages -list " + file.string() + " 2>&1"))
        if (c != ' ' || list.empty() || list.back() != ' ')
            list += c;
    // The columns are type, width, height, colour, components and bits per component.
    EXPECT_NE(std::string::npos, list.find("image 3 2 rgb 3 8")) << list;
    EXPECT_NE(std::string::npos, list.find("smask 3 2 gray 1 8")) << list;
    const std::string prefix = (m_Temp.Path() / "x").string();
    COS::Testing::RunCommand("pdfimages -png " + file.string() + " " + prefix);
    // pdfimages writes the image first and its soft mask as a separate file after it, so 000 has
    // the colours and 001 the alpha.
    Bitmap colour(FreeImage_Load(FIF_PNG, (prefix + "-000.png").c_str(), 0));
    Bitmap alpha(FreeImage_Load(FIF_PNG, (prefix + "-001.png").c_str(), 0));
    ASSERT_TRUE(colour.dib && alpha.dib);
    ASSERT_EQ(24u, FreeImage_GetBPP(colour.dib));
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 3; ++x) {
            // The source has 4 bytes per pixel and the extracted image 3; the mask below has one.
            const BYTE* src = rgba.Top(y) + 4 * x;
            const BYTE* got = colour.Top(y) + 3 * x;
            EXPECT_EQ(src[FI_RGBA_RED], got[FI_RGBA_RED]);
            EXPECT_EQ(src[FI_RGBA_GREEN], got[FI_RGBA_GREEN]);
            EXPECT_EQ(src[FI_RGBA_BLUE], got[FI_RGBA_BLUE]);
            EXPECT_EQ(src[FI_RGBA_ALPHA], alpha.Top(y)[x]);
        }
}

// A palette PNG with transparency and 16-bit PNGs, placed on a page ten
// device pixels per image pixel: pdftoppm shows the source over white at the
// centre of each image pixel.
TEST_F(FreeImageRead, PagesRenderLikeTheSource)
{
    // The case owns its bitmap, and since a Bitmap can't be copied, the array below has to be
    // filled by moving.
    struct Case {
        const char* name;
        Bitmap bitmap;
    };
    Bitmap pal(FreeImage_Allocate(4, 2, 8));
    for (unsigned i = 0; i < 256; ++i)
        FreeImage_GetPalette(pal.dib)[i] = RGBQUAD{static_cast<BYTE>(i), 40, static_cast<BYTE>(255 - i), 0};
    BYTE table[3] = {0, 128, 255};
    FreeImage_SetTransparencyTable(pal.dib, table, 3);
    // Indices are 0 to 3 in the top row and 2 to 5 in the lower one: 0 is transparent, 1 half
    // transparent, and the rest opaque, including those beyond the table.
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 4; ++x)
            pal.Top(y)[x] = static_cast<BYTE>(x + 2 * y);
    Bitmap rgb16(FreeImage_AllocateT(FIT_RGB16, 4, 2));
    Bitmap rgba16(FreeImage_AllocateT(FIT_RGBA16, 4, 2));
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 4; ++x) {
            // The largest values, 0xD234 for red at x = 3 and 0x8F0F for green at y = 1, still fit
            // in 16 bits. Alpha steps through 0, 0x5555, 0xAAAA and 0xFFFF.
            const WORD r = static_cast<WORD>(x * 0x4000 + 0x1234), g = static_cast<WORD>(y * 0x8000 + 0x0F0F);
            reinterpret_cast<FIRGB16*>(rgb16.Top(y))[x] = FIRGB16{r, g, 0xC000};
            reinterpret_cast<FIRGBA16*>(rgba16.Top(y))[x] = FIRGBA16{r, g, 0xC000, static_cast<WORD>(x * 0x5555)};
        }
    // After the moves pal, rgb16 and rgba16 hold null and must not be used; the loop works on the
    // cases.
    Case cases[] = {{"palette", std::move(pal)}, {"rgb16", std::move(rgb16)}, {"rgba16", std::move(rgba16)}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 16-bit samples need PDF 1.5.
        COS::Testing::PdfText pdf("1.5");
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 40 20] /Contents 4 0 R /Resources << >> >>")
            .Stream(4, "", "q 40 0 0 20 0 0 cm /Im0 Do Q")
            .XRef("/Size 5 /Root 1 0 R");
        std::unique_ptr<ADP::Document> document = ADP::Testing::OpenBytes(pdf.Text());
        Colors colors(*document, m_Functions);
        const ADP::Stream_XObject_ImagePtr image =
            FI::CreateImageADP(Save(c.bitmap, FIF_PNG, std::string(c.name) + ".png"), *document, colors);
        PlaceOnPage(*document, image);
        const std::filesystem::path file = m_Temp.Path() / (std::string(c.name) + ".pdf");
        std::ofstream(file, std::ios::binary) << ADP::Testing::SaveBytes(*document);
        const std::string prefix = (m_Temp.Path() / c.name).string();
        // At 72 dpi a PDF unit is one device pixel, so the 40 x 20 page shows the 4 x 2 image in
        // blocks of 10 x 10. With -singlefile the output is named prefix.png, without a page
        // number.
        COS::Testing::RunCommand("pdftoppm -r 72 -png -singlefile " + file.string() + " " + prefix);
        Bitmap page(FreeImage_Load(FIF_PNG, (prefix + ".png").c_str(), 0));
        ASSERT_TRUE(page.dib);
        ASSERT_EQ(40u, FreeImage_GetWidth(page.dib));
        // Brings the palette and 16-bit sources to one layout of 8-bit channels with alpha, so the
        // loop below serves the three cases alike.
        const Bitmap source(FreeImage_ConvertTo32Bits(c.bitmap.dib));
        ASSERT_TRUE(source.dib);
        Bitmap shown(FreeImage_ConvertTo24Bits(page.dib));
        for (unsigned y = 0; y < 2; ++y)
            for (unsigned x = 0; x < 4; ++x) {
                const BYTE* s = source.Top(y) + 4 * x;
                // Reads the middle of the block, away from edges where neighbours may blend: image
                // pixel (3, 1) is looked up at column 35, row 15.
                const BYTE* p = shown.Top(10 * y + 5) + 3 * (10 * x + 5);
                for (int channel : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE}) {
                    const double a = s[FI_RGBA_ALPHA] / 255.0;
                    // Palette index 1 has red 1 and alpha 128, so about 0.5 * 1 + 0.5 * 255, or
                    // 127.5, is expected. The tolerance leaves room for rounding.
                    EXPECT_NEAR(a * s[channel] + (1 - a) * 255, p[channel], 2.5) << x << "," << y;
                }
            }
    }
}

TEST(CopyFlipChannelsRows, PairsOfBitCounts)
{
    // Two rows of two pixels; the last row comes first.
    const Bytes bgr = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    Bytes out(12, 0xEE);
    // Source rows are 8 bytes long with 2 bytes of padding, target rows 6 without any. The rows
    // swap places and the bytes within a pixel are reversed, so 7, 8, 9 comes first as 9, 8, 7.
    FI::CopyFlipChannelsRows(2, 8, 2, 24, bgr.data(), 6, 24, out.data());
    EXPECT_EQ((Bytes{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}), out);
    Bytes wide(8, 0xEE);
    FI::CopyFlipChannelsRows(2, 8, 1, 24, bgr.data(), 8, 32, wide.data());
    // Going from 24 to 32 bits leaves the fourth byte as it was, here the 0xEE of the fill. A
    // caller that needs alpha has to set it itself.
    EXPECT_EQ((Bytes{3, 2, 1, 0xEE, 6, 5, 4, 0xEE}), wide);
    FI::CopyFlipChannelsRows(2, 8, 1, 32, bgr.data(), 8, 32, wide.data());
    // Between 32-bit pixels the four bytes are reversed as a whole, so the fourth byte moves to
    // the front: 1, 2, 3, 4 becomes 4, 3, 2, 1.
    EXPECT_EQ((Bytes{4, 3, 2, 1, 0, 0, 6, 5}), wide);
    // A source of 8 bits per pixel is refused.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", ColorTesting::LastCode([&] { FI::CopyFlipChannelsRows(2, 8, 1, 8, bgr.data(), 8, 24, wide.data()); }));
    // Three pixels of 32 bits need 12 bytes, more than the source row of 8, so the call is
    // refused.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", ColorTesting::LastCode([&] { FI::CopyFlipChannelsRows(3, 8, 1, 32, bgr.data(), 12, 32, wide.data()); }));
}
