// The bitmap functions of a document through the C interface: argument checks
// in order with their data, images from files, bytes and packed samples, and
// deleting.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "QvtTestSupport.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/images/Image.h"
#include "qvt/Handles.h"
#include "qvt/include/qvt.h"
#include "support/MemoryWatch.h"

using namespace Talvorennick;
using QvtTest::Code;
using QvtTest::Count;
using QvtTest::Owned;
namespace DAL = Talvorennick::PDL::DAL;

namespace {

// Starts the library for each test and builds the document directly from the C++ classes, then
// hands it to the C functions as a handle. Images are checked on the C++ side too, through
// ImageOf.
class DocBitmaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QVTInitialize returns an error handle or null; the owner closes it even when the
        // assertion below ends the setup.
        Owned error(QVTInitialize());
        ASSERT_EQ(nullptr, error.get()) << QvtTest::Description(error.get(), true);
        m_Document.reset(QVT::ToHandle(new QVT::Document(
            nullptr, boost::make_shared<DAL::Document>(DAL::DocumentOptions()))));
    }
    void TearDown() override
    {
        // The document has to be closed while the library is still running.
        m_Document.reset();
        QVTUninitialize();
    }

    // Packed samples; on failure returns the error with `bitmap` untouched.
    QVTError Raw(const std::string& data, int width, int stride, int height, int model, int space, int bits,
                 const std::string* alpha, int alphaLength, int aw, int as, int ah, int abits,
                 const unsigned char* reserved, int reservedLength, QVTPDFBitmap* bitmap)
    {
        // The 0 selects packed samples; with 1, as in the tests below, the bytes are read as an
        // image file and the sample parameters do not count.
        return QVTDocAddBitmapFromMemory(
            m_Document.get(), 0, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()),
            width, stride, height, model, space, bits,
            alpha ? reinterpret_cast<const unsigned char*>(alpha->data()) : nullptr, alphaLength, aw, as, ah, abits,
            reserved, reservedLength, bitmap);
    }
    static DAL::Image& ImageOf(QVTPDFBitmap bitmap)
    {
        // The cast to a reference throws for a handle of another type. The result is a reference
        // into the bitmap's own object, so it must not be kept after the handle is closed.
        return *dynamic_cast<QVT::PDFBitmap&>(*QVT::FromHandle(bitmap)).m_Image;
    }

    Owned m_Document;
};

TEST_F(DocBitmaps, ArgumentChecksInOrder)
{
    // Six bytes are exactly two rows of three, the size of the one-pixel-wide colour image that
    // most rows of the table start from.
    const std::string six(6, 'a'), alpha(4, 'a');
    const unsigned char reserved = 0;
    struct Case {
        const char* what;
        int width, stride, height, model, space, bits;
        const std::string* alpha;
        int alphaLength, abits;
        const unsigned char* reserved;
        int reservedLength;
        int code;
        const wchar_t* data;
    };
    // Rows of 4 bytes need 4 * 2 = 8 but only 6 are there, so the error carries 6. In the same way
    // a 2 by 2 alpha plane needs 4 bytes and is refused with a length of 3.
    const Case cases[] = {
        {"width 0", 0, 3, 2, 1, 2, 8, nullptr, 0, 0, nullptr, 0, 2, L"0"},
        {"17 bits", 1, 3, 2, 1, 2, 17, nullptr, 0, 0, nullptr, 0, 2, L"17"},
        {"alpha length 0", 1, 3, 2, 1, 2, 8, &alpha, 0, 8, nullptr, 0, 2, L"0"},
        {"reserved length 0", 1, 3, 2, 1, 2, 8, nullptr, 0, 0, &reserved, 0, 2, L"0"},
        {"gray with colour space 2", 1, 3, 2, 0, 2, 8, nullptr, 0, 0, nullptr, 0, 2, L"2"},
        {"colour model 2", 1, 3, 2, 2, 2, 8, nullptr, 0, 0, nullptr, 0, 2, L"2"},
        {"3 bits, refused by the document", 1, 3, 2, 1, 2, 3, nullptr, 0, 0, nullptr, 0, 3008, L"3"},
        {"rows beyond the data", 1, 4, 2, 1, 2, 8, nullptr, 0, 0, nullptr, 0, 3009, L"6"},
        {"alpha rows beyond its length", 1, 3, 2, 1, 2, 8, &alpha, 3, 8, nullptr, 0, 3009, L"3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A dummy that is never used as a handle; it must still be there after the refusal.
        QVTPDFBitmap bitmap = reinterpret_cast<QVTPDFBitmap>(1);
        Owned error(Raw(six, c.width, c.stride, c.height, c.model, c.space, c.bits, c.alpha, c.alphaLength, 2, 2, 2,
                        c.abits, c.reserved, c.reservedLength, &bitmap));
        ASSERT_NE(nullptr, error.get());
        // The error can hold several entries, and the one with the expected code and data is the
        // last.
        const int last = QvtTest::Count(error.get()) - 1;
        EXPECT_EQ(c.code, QvtTest::Code(error.get(), last));
        EXPECT_EQ(std::wstring(c.data), QvtTest::Data(error.get(), last, 0));
        EXPECT_EQ(reinterpret_cast<QVTPDFBitmap>(1), bitmap);
    }
    QVTPDFBitmap bitmap = nullptr;
    // The null document is reported with code 2 although the other arguments are unusable as well.
    Owned nullDocument(QVTDocAddBitmapFromMemory(nullptr, 1, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0,
                                                 nullptr, 0, &bitmap));
    EXPECT_EQ(2, QvtTest::Code(nullDocument.get()));
    // The path is checked before the document: with both null the code is 2, while a null document
    // with a path gets 4001 below.
    Owned nullPath(QVTDocAddBitmapFromFile(nullptr, nullptr, &bitmap));
    EXPECT_EQ(2, QvtTest::Code(nullPath.get()));
    Owned castFails(QVTDocAddBitmapFromFile(nullptr, "/nowhere.png", &bitmap));
    EXPECT_EQ(4001, QvtTest::Code(castFails.get()));
    // 0xC3 opens a sequence of two bytes, but "(" cannot continue it.
    Owned notUtf8(QVTDocAddBitmapFromFile(m_Document.get(), "\xC3(", &bitmap));
    EXPECT_EQ(1006, QvtTest::Code(notUtf8.get(), QvtTest::Count(notUtf8.get()) - 1));
    EXPECT_EQ(nullptr, bitmap);
}

TEST_F(DocBitmaps, AddAndDelete)
{
    // Packed gray samples with an alpha plane: the mapped colour space and a soft mask.
    const std::string gray = "ab", alpha = "\x80";
    QVTPDFBitmap raw = nullptr;
    // The image is 2 by 1 and the alpha plane 1 by 1; the two sizes need not agree.
    Owned error(Raw(gray, 2, 2, 1, 0, 1, 8, &alpha, 1, 1, 1, 1, 8, nullptr, 0, &raw));
    ASSERT_EQ(nullptr, error.get()) << QvtTest::Description(error.get(), true);
    Owned rawOwned(raw);
    EXPECT_TRUE(ImageOf(raw).HasMask());
    EXPECT_EQ(2u, ImageOf(raw).GetWidth());

    // An image file in memory ignores the sample parameters, reserved included.
    const std::uint8_t rgb[3] = {1, 2, 3};
    // Encodes a single RGB pixel as PNG in memory, to be used both as bytes and as a file.
    const PDL::MemoryObject png =
        PDL::_3rd::FreeImage::SaveImage(1, 3, 1, DAL::ColorSpace::SRGB, false, 8, rgb, DAL::BitmapFormat::PNG);
    const unsigned char reserved = 0;
    QVTPDFBitmap file = nullptr;
    // The values 9, 9 and 99 are no valid sample format, and a reserved pointer with length 0 is
    // refused for packed samples. Both must go unnoticed for an image file.
    error.reset(QVTDocAddBitmapFromMemory(m_Document.get(), 1, png.GetBytes(), static_cast<int>(png.GetSize()), 0,
                                          0, 0, 9, 9, 99, nullptr, 0, 0, 0, 0, 0, &reserved, 0, &file));
    ASSERT_EQ(nullptr, error.get()) << QvtTest::Description(error.get(), true);
    Owned fileOwned(file);

    // The same file by path.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "qvt-doc-bitmaps-test.png";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.GetBytes()), png.GetSize());
    QVTPDFBitmap byPath = nullptr;
    error.reset(QVTDocAddBitmapFromFile(m_Document.get(), path.string().c_str(), &byPath));
    // Removed before the assertion, so that a failure leaves no file behind. The checks below also
    // show that the bitmap no longer needs it.
    std::filesystem::remove(path);
    ASSERT_EQ(nullptr, error.get()) << QvtTest::Description(error.get(), true);
    Owned byPathOwned(byPath);
    EXPECT_EQ(1u, ImageOf(byPath).GetWidth());
    QVTPDFBitmap missing = nullptr;
    error.reset(QVTDocAddBitmapFromFile(m_Document.get(), "/no/such/file.png", &missing));
    // Nothing there: the file cannot be opened.
    EXPECT_EQ(3037, QvtTest::Code(error.get(), QvtTest::Count(error.get()) - 1));

    // Deleting leaves the handle open; a bitmap is no document.
    error.reset(QVTDocDeletePDFBitmap(m_Document.get(), file));
    EXPECT_EQ(nullptr, error.get()) << QvtTest::Description(error.get(), true);
    // The bitmap handle is passed where the document belongs.
    error.reset(QVTDocDeletePDFBitmap(raw, raw));
    EXPECT_EQ(4001, QvtTest::Code(error.get()));
    error.reset(QVTDocDeletePDFBitmap(m_Document.get(), nullptr));
    EXPECT_EQ(2, QvtTest::Code(error.get()));
}

// Every seed of the image-file fuzz target, from memory and by path, each in
// a child process whose memory is watched: none may end the caller's process
// or grow it by 1 GB, both ways give the same answer, and the crafted seeds
// fail as documented: sizes no file of theirs could hold are refused before
// decoding (3008), a TIFF that aborts the image library's reader is read by
// libtiff, which cannot draw it (3002), and a format whose reader is not
// trusted is not read (3015).
TEST_F(DocBitmaps, CraftedImageFilesFailWithoutHarm)
{
    // The shift is done in 64 bits: 2^30 = 1073741824 bytes.
    const std::uint64_t limit = std::uint64_t(1) << 30;
    // Maps the file name of a crafted seed to the one error code it must give.
    const std::map<std::string, int> crafted = {
        {"bmp-declares-gigabytes", 3008},    {"bmp-declares-terabytes", 3008}, {"gif-declares-gigabytes", 3008},
        {"png-declares-gigabytes", 3008},    {"tiff-declares-gigabytes", 3008}, {"jpeg-declares-gigabytes", 3008},
        {"ppm-declares-gigabytes", 3008},
        {"tiff-asserts-in-freeimage", 3002}, {"xpm-leaks-in-freeimage", 3015}};
    const std::filesystem::path seeds =
        std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "image_file";
    std::size_t found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        const auto it = crafted.find(name);
        // Adds 1 for a crafted seed and 0 for another, for the check after the loop.
        found += it != crafted.end();
        // The child reports through the returned text: empty means success, anything else is the
        // reason for the failure.
        const QvtTest::ChildOutcome outcome = QvtTest::RunUnderMemoryLimit(
            [&]() -> std::string {
                QVTPDFBitmap fromMemory = nullptr, byPath = nullptr;
                Owned memoryError(QVTDocAddBitmapFromMemory(
                    m_Document.get(), 1, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()), 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0, nullptr, 0,
                    &fromMemory));
                Owned memoryBitmap(fromMemory);
                Owned pathError(QVTDocAddBitmapFromFile(m_Document.get(), entry.path().string().c_str(), &byPath));
                Owned pathBitmap(byPath);
                // Takes the last entry of the error, or 0 when there is none.
                const auto code = [](QVTError error) { return error ? Code(error, Count(error) - 1) : 0; };
                const int got = code(memoryError.get());
                if (got != code(pathError.get()))
                    return "from memory " + std::to_string(got) + ", by path " + std::to_string(code(pathError.get()));
                // Success has to come with a bitmap and failure without one, for both ways of
                // reading.
                if ((got == 0) != (fromMemory != nullptr) || (got == 0) != (byPath != nullptr))
                    return "a bitmap with an error, or none without";
                // Other seeds are images read or refused as image files are.
                const bool expected = it != crafted.end() ? got == it->second
                                                          : got == 0 || got == 3002 || got == 3015;
                // A crafted seed must give exactly its own code; for the others success, 3002 and
                // 3015 are all accepted.
                return expected ? std::string() : "failed with " + std::to_string(got);
            },
            limit);
        EXPECT_EQ("", outcome.failure);
        EXPECT_LT(outcome.growth, limit);
    }
    // A crafted seed that was renamed or removed would otherwise drop out unnoticed, or be judged
    // by the looser rule for the other seeds.
    EXPECT_EQ(crafted.size(), found);
}

} // namespace
