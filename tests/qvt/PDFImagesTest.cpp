// The images of a document: their properties, their pixels, and the image a
// bitmap object draws.
#include <fstream>
#include <iterator>

#include "ContentObjectTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/BitmapFormat.h"
#include "pdl/dal/images/Image.h"
#include "qvt/Handles.h"
#include "support/JpxFixtures.h"
#include "tools/SimplePdf.h"

using namespace QvtTest;

namespace {

struct Properties {
    // The fields start at -1, so a getter that writes nothing cannot match an expected value. The
    // flags are compared as numbers, so a true flag has to be exactly 1.
    int width = -1, height = -1, type = -1, bpc = -1;
    QVTBool isInline = -1, hasMask = -1, isMask = -1;
    bool operator==(const Properties& o) const
    {
        return width == o.width && height == o.height && type == o.type && bpc == o.bpc &&
               isInline == o.isInline && hasMask == o.hasMask && isMask == o.isMask;
    }
};

// Lets a failed comparison print the fields by name; without it the test library would show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Properties& p)
{
    return out << p.width << "x" << p.height << " type " << p.type << " bpc " << p.bpc << " inline "
               << p.isInline << " hasMask " << p.hasMask << " isMask " << p.isMask;
}

struct Extracted {
    // stride is in bytes per row and bits is per component.
    int model = -1, space = -1, stride = -1, bits = -1;
    std::string bytes;
};

class QvtPDFImages : public ContentObjectTest {
protected:
    QVTPDFBitmap ImageOf(QVTBitmapObject object)
    {
        QVTPDFBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTBitmapObjectGetPDFBitmap(object, &bitmap)), "");
        // Keep takes over the handle, so tests can use the result without releasing it themselves.
        return Keep(bitmap);
    }
    static Properties Read(QVTPDFBitmap bitmap)
    {
        Properties p;
        EXPECT_EQ(Failure(QVTPDFBitmapGetWidth(bitmap, &p.width)), "");
        EXPECT_EQ(Failure(QVTPDFBitmapGetHeight(bitmap, &p.height)), "");
        EXPECT_EQ(Failure(QVTPDFBitmapGetPDFColorSpaceType(bitmap, &p.type)), "");
        EXPECT_EQ(Failure(QVTPDFBitmapGetBPC(bitmap, &p.bpc)), "");
        EXPECT_EQ(Failure(QVTPDFBitmapIsInline(bitmap, &p.isInline)), "");
        EXPECT_EQ(Failure(QVTPDFBitmapHasMask(bitmap, &p.hasMask)), "");
        EXPECT_EQ(Failure(QVTPDFBitmapIsMask(bitmap, &p.isMask)), "");
        return p;
    }
    static Extracted Extract(QVTPDFBitmap image)
    {
        QVTBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTPDFBitmapExtract(image, &bitmap)), "");
        // The bitmap handle is released on return, so the pixels are copied into e.bytes before
        // that.
        Owned owned(bitmap);
        Extracted e;
        const unsigned char* bytes = nullptr;
        int length = 0;
        QVTBitmapGetColorModel(bitmap, &e.model);
        QVTBitmapGetColorSpace(bitmap, &e.space);
        QVTBitmapGetStride(bitmap, &e.stride);
        QVTBitmapGetBPC(bitmap, &e.bits);
        QVTBitmapGetBytes(bitmap, &bytes);
        QVTBitmapGetLen(bitmap, &length);
        // The length is passed along because pixel data may hold zero bytes, which would end a C
        // string.
        e.bytes.assign(reinterpret_cast<const char*>(bytes), std::size_t(length));
        return e;
    }
};

TEST_F(QvtPDFImages, PropertiesAndPixelsOfEveryKindOfImage)
{
    OpenFixture();
    const std::vector<QVTContentObject> page1 = Objects(1);
    struct Case {
        // The index of the object among the content objects of page 1.
        int object;
        Properties properties;
        int model, space, stride;
        std::string bytes;  // empty: not compared here
    };
    // Properties are width, height, type, bits, inline, hasMask, isMask. The first image is 2 by 2
    // with three bytes a pixel, so its stride is 6 and its 12 bytes are red, green, blue and
    // yellow. The second is gray with one byte a pixel and stride 2. The masked one has four bytes
    // a pixel, which makes 8 for its two pixels. The explicit string lengths keep the zero bytes.
    const Case cases[] = {
        {2, {2, 2, 1, 8, 0, 0, 0}, 1, 2, 6, std::string("\xff\0\0\0\xff\0\0\0\xff\xff\xff\0", 12)},
        {3, {2, 2, 0, 8, 1, 0, 0}, 0, 1, 2, std::string("\x00\x55\xaa\xff", 4)},
        {5, {2, 1, 2, 8, 0, 0, 0}, 1, 2, 6, ""},
        {6, {2, 1, 0, 8, 0, 1, 0}, 4, 2, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        QVTPDFBitmap image = ImageOf(page1[c.object]);
        EXPECT_EQ(Read(image), c.properties);
        const Extracted e = Extract(image);
        EXPECT_EQ(e.model, c.model);
        EXPECT_EQ(e.space, c.space);
        EXPECT_EQ(e.stride, c.stride);
        EXPECT_EQ(e.bits, 8);
        // Rows follow each other without anything after the last: stride 6 and height 2 give 12
        // bytes.
        EXPECT_EQ(e.bytes.size(), std::size_t(c.stride) * c.properties.height);
        if (!c.bytes.empty()) {
            EXPECT_EQ(e.bytes, c.bytes);
        }
    }
    // 16 bits per component stay 16 bits.
    const Extracted deep = Extract(ImageOf(Objects(2)[2]));
    EXPECT_EQ(deep.bits, 16);
    // Length and stride are both 6, so this is a single row.
    EXPECT_EQ(deep.stride, 6);
    EXPECT_EQ(deep.bytes.size(), 6u);
    // The CMYK image comes out as the image export writes it into a PPM.
    QVTPDFBitmap cmyk = ImageOf(page1[5]);
    namespace T = Talvorennick;
    // The cast is to a reference, so a handle of another kind would throw here and not give a null
    // pointer.
    const auto& image = dynamic_cast<T::QVT::PDFBitmap&>(*T::QVT::FromHandle(cmyk)).m_Image;
    const T::PDL::MemoryObject ppm = image->Export(T::PDL::DAL::BitmapFormat::PPMRAW);
    const std::string file(reinterpret_cast<const char*>(ppm.GetBytes()), ppm.GetSize());
    // A raw PPM is a text header followed by the pixels. The image is 2 by 1, so its 2 * 3 bytes
    // are the last six and the header need not be parsed.
    EXPECT_EQ(file.substr(file.size() - 6), Extract(cmyk).bytes);
    // The masked image: its gray as sRGB, and the soft mask as alpha.
    const Extracted masked = Extract(ImageOf(page1[6]));
    // Each pixel takes four bytes with alpha last, so bytes 3 and 7 are the alpha of the two
    // pixels: 0xff is opaque, 0x80 about half.
    EXPECT_EQ(std::string(1, masked.bytes[3]) + masked.bytes[7], std::string("\xff\x80", 2));
    // A gray pixel has equal red and green.
    EXPECT_EQ(masked.bytes[0], masked.bytes[1]);
}

// JPEG 2000 images whose dictionary names neither colour space nor depth,
// which their data tells: their pixels, the colours alone of one with an
// opacity.
TEST_F(QvtPDFImages, AJpeg2000ImageGivesItsPixels)
{
    // The test images are made on the spot with this tool, so without it there is nothing to test.
    if (!TestSupport::HaveOpjCompress())
        GTEST_SKIP() << "opj_compress is not installed";
    const std::string rgb = TestSupport::PictureSamples(64, 48, 3);
    const std::string rgba = TestSupport::PictureSamples(64, 48, 4, true);
    const std::string image = "/Type /XObject /Subtype /Image /Width 64 /Height 48 /Filter /JPXDecode";
    // The objects are numbered by their place in the list: /A 5 0 R is the fifth entry and /B 6 0
    // R the sixth, so an entry added in between would shift the references. /SMaskInData 1 says
    // that the opacity is inside the image data.
    m_Doc = OpenBytes(Talvorennick::Tools::SimplePdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 64 96] /Resources << /XObject << /A 5 0 R /B 6 0 R >> >> "
        "/Contents 4 0 R >>",
        StreamObject("", "q 64 0 0 48 0 0 cm /A Do Q q 64 0 0 48 0 48 cm /B Do Q"),
        StreamObject(image, TestSupport::OpjCompress(m_Dir, "rgb.j2k", 64, 48, 3, rgb, "")),
        StreamObject(image + " /SMaskInData 1", TestSupport::OpjCompress(m_Dir, "rgba.jp2", 64, 48, 4, rgba, "", true)),
    }));
    const std::vector<QVTContentObject> objects = Objects(1);
    ASSERT_EQ(objects.size(), 2u);
    // The samples come in groups of four; the first three of each are kept and the opacity is
    // dropped.
    std::string colours;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        colours += rgba.substr(i, 3);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QVTPDFBitmap bitmap = ImageOf(objects[i]);
        // Both images are expected to report no mask, also the one whose data carries an opacity.
        EXPECT_EQ(Read(bitmap), (Properties{64, 48, 1, 8, 0, 0, 0}));
        const Extracted e = Extract(bitmap);
        EXPECT_EQ(e.model, 1);
        EXPECT_EQ(e.stride, 64 * 3);
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of binary bytes.
        EXPECT_TRUE(e.bytes == (i == 0 ? rgb : colours));
    }
}

// A JPEG 2000 image of 4-bit palette indices under an /Indexed colour space
// (its file holds a palette of its own): its colours are those of the
// colour space's palette, as pdfimages gives them.
TEST_F(QvtPDFImages, AJpeg2000ImageOfPaletteIndicesGivesThePaletteColours)
{
    const std::string path = Talvorennick::PDL::COS::Testing::CorpusFaultFile("pdfjs-issue12213.pdf");
    if (path.empty())
        GTEST_SKIP() << "no pdfjs-issue12213.pdf in the faults folder";
    std::ifstream in(path, std::ios::binary);
    m_Doc = OpenBytes(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    QVTContentObject bitmap = nullptr;
    for (QVTContentObject object : Objects(1)) {
        int type = -1;
        QVTContentObjectGetType(object, &type);
        // Type 2 marks a bitmap object; if the page has several, the last one is used.
        if (type == 2)
            bitmap = object;
    }
    ASSERT_TRUE(bitmap);
    const Extracted e = Extract(ImageOf(bitmap));
    // pdfimages takes a file name prefix and numbers its output, so the first image of page 1
    // lands in img-000.ppm.
    Shell("pdfimages -f 1 -l 1 " + Quote(path) + " " + Quote(Scratch("img")) + " 2>&1");
    std::ifstream ppm(Scratch("img-000.ppm"), std::ios::binary);
    const std::string peer((std::istreambuf_iterator<char>(ppm)), std::istreambuf_iterator<char>());
    // 684 by 74 pixels of three bytes are 151848 bytes. This has to hold before the loop below
    // indexes both texts with one counter.
    ASSERT_EQ(e.bytes.size(), 684u * 74 * 3);
    // The file has to be longer than the pixels by its header; otherwise the subtraction below
    // would wrap around.
    ASSERT_GT(peer.size(), e.bytes.size());
    const std::string expected = peer.substr(peer.size() - e.bytes.size());
    // The largest difference of a single component counts, not an average, so one wrong pixel is
    // enough to fail. The bytes go through uint8_t because char may be signed: 0xff and 0x01 would
    // then differ by 2 and not by 254.
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(int(std::uint8_t(e.bytes[i])) - int(std::uint8_t(expected[i]))));
    EXPECT_LE(worst, 8);
}

TEST_F(QvtPDFImages, ABitmapObjectTakesAnotherImageOfItsDocument)
{
    QVTDocument doc = OpenFixture();
    const std::vector<QVTContentObject> page1 = Objects(1);
    // This handle is both the image to be set and the reference to compare with afterwards.
    QVTPDFBitmap im1 = ImageOf(page1[2]);
    ASSERT_EQ(Failure(QVTBitmapObjectSetPDFBitmap(page1[5], im1)), "");
    EXPECT_EQ(Read(ImageOf(page1[5])), Read(im1));
    // The inline image goes into another object as a new inline image.
    ASSERT_EQ(Failure(QVTBitmapObjectSetPDFBitmap(page1[6], ImageOf(page1[3]))), "");
    const std::string saved = Saved();
    const std::string content = PageContent(saved, 1);
    // The object keeps its own matrix and now draws the resource /Im1.
    EXPECT_NE(content.find("30 0 0 30 400 400 cm /Im1 Do"), std::string::npos) << content;
    const std::string images = Shell("pdfimages -list " + Quote(saved) + " 2>/dev/null");
    EXPECT_NE(images.find("inline"), std::string::npos);

    // A second document from the same bytes: its image looks the same but belongs to another
    // document, and that alone has to make the call fail.
    Owned other = OpenBytes(ContentFixture());
    QVTPage otherPage = PageOf(other.get(), 1);
    QVTContentObject foreign = nullptr;
    ASSERT_EQ(Failure(QVTPageGetBitmapObjects(otherPage, 0, 1, &foreign)), "");
    Keep(foreign);
    QVTPDFBitmap foreignImage = ImageOf(foreign);
    QVTPDFFont font = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontStandard(doc, 4, &font)), "");
    Keep(font);
    QVTBitmap bitmap = nullptr;
    QVTBool yes = 0;
    // The calls run while the array is built; the loop only compares their codes.
    const struct {
        const char* what;
        QVTError error;
        int code;
    } cases[] = {
        {"foreign image", QVTBitmapObjectSetPDFBitmap(page1[2], foreignImage), PdlNotSupported},
        {"font as image", QVTBitmapObjectSetPDFBitmap(page1[2], font), BadCast},
        {"shape object", QVTBitmapObjectGetPDFBitmap(page1[0], &im1), BadCast},
        {"null output", QVTBitmapObjectGetPDFBitmap(page1[2], nullptr), WrongParam},
        {"font handle", QVTPDFBitmapIsMask(font, &yes), BadCast},
        {"null extract", QVTPDFBitmapExtract(nullptr, nullptr), WrongParam},
        {"extract family", QVTPDFBitmapExtract(font, &bitmap), BadCast},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Take(c.error).code, c.code) << c.what;
    // The failed extract calls must leave the output as it was.
    EXPECT_EQ(bitmap, nullptr);
    // Page handles are let go while the second document is still open; it closes at the end of
    // this scope, before the fixture is torn down.
    m_Pages.clear();
}

} // namespace
