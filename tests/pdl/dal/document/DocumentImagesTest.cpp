// The document's images: added from packed samples, image files and bytes,
// deleted, and copied in from another document; checked with pdfinfo and
// qpdf on saved files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/DalTestSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL;
using namespace Talvorennick::PDL::DAL::Testing;
namespace FI = Talvorennick::PDL::_3rd::FreeImage;

namespace {

// Puts images into a document and takes them out again, checking the result in memory and in
// files. Each test starts with the new document that SetUp leaves in m_Document, calls AddImage,
// DeleteImage or CopyImageFrom on it, and reads the outcome through the image's ADP stream,
// through the error thrown or through IsModified. Raw shortens the long AddImage call for packed
// samples, and Saved writes the current state to a file for the command line tools. Tests may
// replace m_Document, so code after such a step works on another document.
class DocumentImages : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        // Made after the base class has been set up and anew for each test, so neither images nor
        // a modified state carry over from one test to the next.
        m_Document = NewDocument();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the document is let go before the base class is torn down.
        m_Document.reset();
        DalTest::TearDown();
    }
    // The lengths passed are the strings' own sizes, so the size checks of AddImage see just what
    // a test supplies. Without an alpha string the alpha pointer is null and its length 0, which
    // asks for an image without a soft mask. A literal given as samples ends at its first zero
    // byte, so samples holding one need an explicit length.
    Image::Ptr Raw(std::uint32_t width, std::uint32_t stride, std::uint32_t height, ColorSpace cs, std::uint8_t bits,
                   const std::string& samples, std::uint32_t aw = 0, std::uint32_t as = 0, std::uint32_t ah = 0,
                   std::uint8_t abits = 0, const std::string* alpha = nullptr)
    {
        return m_Document->AddImage(width, stride, height, cs, bits,
                                    reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size(), aw, as, ah,
                                    abits, alpha ? reinterpret_cast<const std::uint8_t*>(alpha->data()) : nullptr,
                                    alpha ? alpha->size() : 0);
    }
    static std::string Data(const Image::Ptr& image) { return image->GetImageADP()->m_Data.Get(); }
    // The document saved to a new file of the scratch folder.
    std::string Saved(const std::string& name)
    {
        // A successful save also clears the modified state. Tests use that to find out whether a
        // later call touched the document.
        const std::string path = FilePath(name);
        m_Document->SaveTo(FileStream(path, true), nullptr);
        return path;
    }
    // Widens each char by itself, which is right for ASCII paths only; a multi-byte character
    // would come out as several wrong ones.
    std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    Document::Ptr m_Document;
};

TEST_F(DocumentImages, PackedSamples)
{
    // Rows padded to 12 bytes lose their padding.
    std::string padded;
    // Three pixels of 3 bytes make 9 bytes, and the three 'x' fill the row up to the stride of 12.
    // Any 'x' in the stored data would show that padding was kept.
    for (int r = 0; r < 2; ++r)
        padded += std::string("rgbRGBrgb") + std::string(3, 'x');
    const Image::Ptr rgb = Raw(3, 12, 2, ColorSpace::SRGB, 8, padded);
    EXPECT_EQ("rgbRGBrgbrgbRGBrgb", Data(rgb));
    // The image has an object of its own, whose number other tests use to find it in a saved file.
    EXPECT_TRUE(rgb->GetImageADP().IsIndirect());
    EXPECT_TRUE(rgb->GetImageADP()->SMask.IsEmpty());
    EXPECT_EQ(ADP::ColorSpace::Type::DeviceRGB, rgb->GetImageADP()->ColorSpace->Family);
    // A 10-pixel 1-bit row is 2 bytes; the last row needs no padding after it.
    EXPECT_EQ("\xAA\xC0", Data(Raw(10, 2, 1, ColorSpace::Gray18, 1, "\xAA\xC0")));
    // The stride is 4 but a row holds one 2-byte pixel, so 4 + 2 = 6 bytes are enough: the last
    // row counts with its pixels only. The "zz" between the rows is dropped.
    EXPECT_EQ(std::string("\x01\x02\x05\x06", 4), Data(Raw(1, 4, 2, ColorSpace::Gray18, 16, "\x01\x02zz\x05\x06")));
    // An alpha plane of its own size becomes the soft mask.
    const std::string alpha = "\x10\x20\x30\x40";
    // The alpha plane is 2 by 2 over an image of 4 by 4, so the mask must take its width and data
    // from the alpha arguments and not from the image.
    const Image::Ptr masked = Raw(4, 4, 4, ColorSpace::Gray22, 8, std::string(16, 'g'), 2, 2, 2, 8, &alpha);
    const ADP::Stream_XObject_ImagePtr mask = masked->GetImageADP()->SMask;
    ASSERT_FALSE(mask.IsEmpty());
    EXPECT_TRUE(mask.IsIndirect());
    EXPECT_EQ(2u, mask->Width);
    EXPECT_EQ(ADP::ColorSpace::Type::DeviceGray, mask->ColorSpace->Family);
    EXPECT_EQ(alpha, mask->m_Data.Get());
    EXPECT_TRUE(masked->HasMask());

    bool ok = false;
    // Only the success of the command is checked. The listing, joined with the error output, is
    // there to explain a failure.
    const std::string list = RunCommand("pdfimages -list " + Saved("raw.pdf") + " 2>&1", &ok);
    EXPECT_TRUE(ok) << list;
}

TEST_F(DocumentImages, PackedSampleErrorsChangeNothing)
{
    // Saved, so that any change would show.
    Saved("before.pdf");
    const std::string six(6, 'a'), alpha(4, 'a');
    // One call of AddImage and the error it must end in. `what` names the case in a failure
    // message, and a null `samples` or `alpha` passes a null pointer with length 0.
    struct Case {
        const char* what;
        std::uint32_t width, stride, height;
        // Kept as an int so that the table can hold 7, a value that AddImage has to refuse, next
        // to accepted ones. The cast is made at the call.
        int cs;
        std::uint8_t bits;
        const std::string* samples;
        std::uint32_t aw, as, ah;
        std::uint8_t abits;
        const std::string* alpha;
        ErrorCode code;
        // Expected first data item of the error; null leaves the item unchecked.
        const wchar_t* data;
    };
    // The base is width 1, stride 3 and height 2 in colour space 3 at 8 bits, which uses up the
    // six bytes exactly, and the cases depart from it. With stride 4 the rows need 4 + 3 = 7
    // bytes, one more than there are; an alpha plane of stride 2 and height 3 needs 6 bytes and
    // gets 4.
    const Case cases[] = {
        {"width 0", 0, 3, 2, 3, 8, &six, 0, 0, 0, 0, nullptr, ERR_WRONG_PARAM, L"0"},
        {"stride 0", 1, 0, 2, 3, 8, &six, 0, 0, 0, 0, nullptr, ERR_WRONG_PARAM, L"1"},
        {"no samples", 1, 3, 2, 3, 8, nullptr, 0, 0, 0, 0, nullptr, ERR_WRONG_PARAM, L"1"},
        {"3 bits", 1, 3, 2, 3, 3, &six, 0, 0, 0, 0, nullptr, ERR_WRONG_PARAM, L"3"},
        {"alpha height 0", 1, 3, 2, 3, 8, &six, 2, 2, 0, 8, &alpha, ERR_WRONG_PARAM, L"2"},
        {"alpha 5 bits", 1, 3, 2, 3, 8, &six, 2, 2, 2, 5, &alpha, ERR_WRONG_PARAM, L"5"},
        {"colour space 7", 1, 3, 2, 7, 8, &six, 0, 0, 0, 0, nullptr, ERR_WRONG_PARAM, L"7"},
        {"stride below a row", 2, 3, 1, 3, 8, &six, 0, 0, 0, 0, nullptr, ERR_WRONG_PARAM, L"3"},
        {"samples short of the rows", 1, 4, 2, 3, 8, &six, 0, 0, 0, 0, nullptr, ERR_SMALL_BUFFER, L"6"},
        {"alpha short of its rows", 1, 3, 2, 3, 8, &six, 2, 2, 3, 8, &alpha, ERR_SMALL_BUFFER, L"4"},
        {"a row size beyond 2^31", 0x80000000u, 0xFFFFFFFFu, 1, 6, 8, &six, 0, 0, 0, 0, nullptr, ERR_WRONG_PARAM,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Caught by hand because the data item is compared as well as the code. A call that
        // returns is recorded as a failure, and the loop goes on to the next case.
        try {
            m_Document->AddImage(c.width, c.stride, c.height, static_cast<ColorSpace>(c.cs), c.bits,
                                 c.samples ? reinterpret_cast<const std::uint8_t*>(c.samples->data()) : nullptr,
                                 c.samples ? c.samples->size() : 0, c.aw, c.as, c.ah, c.abits,
                                 c.alpha ? reinterpret_cast<const std::uint8_t*>(c.alpha->data()) : nullptr,
                                 c.alpha ? c.alpha->size() : 0);
            ADD_FAILURE() << "accepted";
        } catch (const CEL::Errors& errors) {
            EXPECT_EQ(Code(c.code), errors.back().GetCode());
            if (c.data) {
                EXPECT_EQ(std::wstring(c.data), errors.back().GetData(0));
            }
        }
    }
    // One check covers the whole table: as the document was saved before the loop, a single case
    // that left something behind would show here.
    EXPECT_FALSE(m_Document->IsModified());
}

TEST_F(DocumentImages, FilesAndBytes)
{
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Document->AddImage(std::wstring()); }));
    try {
        m_Document->AddImage(L"/no/such/image.png");
        ADD_FAILURE();
    } catch (const CEL::Errors& errors) {
        // Nothing there: the file cannot be opened.
        EXPECT_EQ(Code(ERR_FILE_OPEN), errors.back().GetCode());
        EXPECT_EQ(L"/no/such/image.png", errors.back().GetData(0));
    }
    try {
        m_Document->AddImage(nullptr, 0);
        ADD_FAILURE();
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.back().GetCode());
        EXPECT_EQ(L"1", errors.back().GetData(0));
        EXPECT_EQ(L"1", errors.back().GetData(1));
    }
    // This path exists but is no image, so the failure is about the format and not about opening.
    EXPECT_EQ(Code(ERR_WRONG_FORMAT), LastCode([&] { m_Document->AddImage(Wide(m_Files.Path().string())); }));

    // An RGBA PNG by path: an RGB image and its soft mask that pdfimages
    // gives back; a 16-bit PNG in memory stays 16-bit.
    const std::uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 64};
    const MemoryObject png = FI::SaveImage(2, 8, 1, ColorSpace::SRGB, true, 8, rgba, BitmapFormat::PNG);
    const std::string pngPath = FilePath("rgba.png");
    WriteFile(pngPath, std::string(reinterpret_cast<const char*>(png.GetBytes()), png.GetSize()));
    const Image::Ptr fromFile = m_Document->AddImage(Wide(pngPath));
    EXPECT_TRUE(fromFile->HasMask());
    // One pixel with the components 0x1234, 0x5678 and 0x9ABC, high byte first. All six bytes
    // differ, so swapped bytes or a cut to 8 bits would show in the comparison below.
    const std::uint8_t wide[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    const MemoryObject png16 = FI::SaveImage(1, 6, 1, ColorSpace::SRGB, false, 16, wide, BitmapFormat::PNG);
    const Image::Ptr fromBytes = m_Document->AddImage(png16.GetBytes(), png16.GetSize());
    EXPECT_EQ(16, fromBytes->GetBPCADP());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wide), 6), Data(fromBytes));

    const std::string saved = Saved("files.pdf");
    EXPECT_TRUE(QpdfChecks(saved));
    // The object number known in memory is also the number in the saved file, so qpdf can be asked
    // for the image directly.
    const std::string shown = Qpdf("--show-object=" + std::to_string(fromFile->GetImageADP().GetObjID().objNo) + " " + saved);
    EXPECT_NE(std::string::npos, shown.find("/SMask")) << shown;
}

TEST_F(DocumentImages, SixteenBitsRaiseTheVersion)
{
    m_Document = OpenBytes(ReadFile(std::string(QVT_TEST_DATA_DIR) + "/pdfjs-pdkids-progressive-dct.pdf"));
    // An 8-bit image first, to show that adding an image does not raise the version by itself. The
    // 16-bit one below does, as PDF allows 16 bits per component only from 1.5 on.
    Raw(1, 1, 1, ColorSpace::Gray18, 8, "a");
    EXPECT_EQ(4u, m_Document->GetCore()->DocumentADP.GetFormat().Version);
    Raw(1, 2, 1, ColorSpace::Gray18, 16, "ab");
    const std::string saved = Saved("wide.pdf");
    // An incremental update: the header stays, the catalog's /Version counts.
    const std::string info = RunCommand("pdfinfo " + saved);
    const std::size_t version = info.find("PDF version:");
    ASSERT_NE(std::string::npos, version) << info;
    // The label "PDF version:" is 12 characters long; the search skips the blanks after it and
    // takes the three characters of the number.
    EXPECT_EQ("1.5", info.substr(info.find_first_not_of(' ', version + 12), 3)) << info;
    EXPECT_TRUE(QpdfChecks(saved));
}

TEST_F(DocumentImages, Delete)
{
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Document->DeleteImage(Image::Ptr()); }));
    // Built with the constructor and not with AddImage, so the document has no object for it that
    // could be deleted. The error differs from the one for a null or foreign image.
    const Image::Ptr held(new Image(m_Document->GetCore(), 1, 1,
                                    ADP::ColorSpace::Ptr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceGray)), 8,
                                    COS::NameString(), false, {}, false, "a"));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { m_Document->DeleteImage(held); }));
    const Document::Ptr other = NewDocument();
    // Object numbers count per document, so this image's number could belong to an unrelated
    // object of m_Document. The owner has to be compared, not the number.
    const Image::Ptr foreign = other->AddImage(1, 1, 1, ColorSpace::Gray18, 8,
                                               reinterpret_cast<const std::uint8_t*>("a"), 1, 0, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Document->DeleteImage(foreign); }));

    const Image::Ptr image = Raw(1, 1, 1, ColorSpace::Gray18, 8, "a");
    // Taken before the deletion, while the image still leads to its object.
    const COS::ObjID id = image->GetImageADP().GetObjID();
    m_Document->DeleteImage(image);
    const std::string saved = Saved("deleted.pdf");
    // What qpdf says about a number without an object does not matter here, so its error output is
    // simply joined in. The test asks only that no image is found.
    const std::string shown = RunCommand("qpdf --show-object=" + std::to_string(id.objNo) + " " + saved + " 2>&1");
    EXPECT_EQ(std::string::npos, shown.find("/Image")) << shown;
}

// The /Filter and the raw stream bytes of an object of a saved file.
std::pair<std::string, std::string> FilterAndBytes(const std::string& path, COS::ObjNo number)
{
    const std::string object = "--show-object=" + std::to_string(number) + " ";
    const std::string dictionary = Qpdf(object + path);
    const std::size_t filter = dictionary.find("/Filter");
    // Twenty characters are enough for "/Filter /DCTDecode", which has 18. The stream is fetched
    // raw, before any filter is undone, so equal bytes mean that the image was not encoded again.
    return {filter == std::string::npos ? std::string() : dictionary.substr(filter, 20),
            Qpdf(object + "--raw-stream-data " + path)};
}

TEST_F(DocumentImages, CopyKeepsEncodedImagesAsTheyAre)
{
    struct Case {
        const char* file;
        COS::ObjNo object;
        const char* filter;
    };
    const Case cases[] = {{"pdfjs-pdkids-progressive-dct.pdf", 6, "/DCTDecode"}, {"pdfjs-jpx.pdf", 6, "/JPXDecode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string source = std::string(QVT_TEST_DATA_DIR) + "/" + c.file;
        const Document::Ptr from = OpenBytes(ReadFile(source), 0, c.file);
        const Core::Ptr core = from->GetCore();
        // The image is reached by its object number, generation 0, without going through a page.
        ADP::Stream_XObject_ImagePtr xobject =
            ADP::Stream_XObject_Image::Create(core->DocumentADP, COS::ConstObjectPtr(new COS::Object(COS::ObjID(c.object, 0))), true);
        const Image::Ptr copy = m_Document->CopyImageFrom(*from, Image(core, xobject));
        EXPECT_TRUE(copy->GetCore() == m_Document->GetCore());
        const std::string saved = Saved(std::string("copy-") + c.file);
        const auto theirs = FilterAndBytes(source, c.object);
        const auto ours = FilterAndBytes(saved, copy->GetImageADP().GetObjID().objNo);
        EXPECT_NE(std::string::npos, ours.first.find(c.filter)) << ours.first;
        EXPECT_EQ(theirs.second.size(), ours.second.size());
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary stream.
        // The sizes above give a readable hint.
        EXPECT_TRUE(theirs.second == ours.second);
        // The next file, and the inline image after the loop, start with a document that holds no
        // earlier copy.
        m_Document = NewDocument();
    }

    // An inline image in DeviceRGB is copied without any object.
    const Document::Ptr other = NewDocument();
    const Image inlineImage(other->GetCore(), 1, 1,
                            ADP::ColorSpace::Ptr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceRGB)), 8,
                            COS::NameString(), false, {}, false, "abc");
    // A new document counts as modified. Saving it first makes the last check mean that the copy
    // itself added nothing.
    Saved("empty.pdf");
    const Image::Ptr copied = m_Document->CopyImageFrom(*other, inlineImage);
    EXPECT_TRUE(copied->IsInline());
    EXPECT_FALSE(m_Document->IsModified());
}

} // namespace
