// The CCITT fax filter: Group 4 coding and its parameters, decoding through
// libtiff with our own decoder as fallback, checked against the images and
// against data that libtiff itself and a real file hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "FaxLzwTestSupport.h"
#include "FilterTestSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/CCITTFaxFallback.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using Testing::CodeOf;

namespace {

// Runs fax-coded data through the filter and through the fallback decoder, so that a test can hold
// both results against the same image. Encode gives the coded bytes and fills in the parameters,
// ParmsText turns those into PDF text, and Decode parses that text again, which closes the round
// trip. Fallback skips the dictionaries and hands plain values to our own decoder. The helpers
// work on copies, so the caller's image or coded data is still there to compare with or decode a
// second time. Filter, coder and decoder share one scratch buffer, and several tests end by
// checking that it was given back, also after errors.
class CCITTFaxFilter : public Testing::FilterTest {
protected:
    static std::string ImageDict(std::uint32_t width, std::uint32_t height)
    {
        return "<< /Width " + std::to_string(width) + " /Height " + std::to_string(height) + " /BitsPerComponent 1 >>";
    }
    // Decodes through the filter with the parameters given as PDF text.
    static std::string Decode(const std::string& data, const std::string& dict, const std::string& parms)
    {
        // The filter replaces the coded bytes in its first argument with the decoded ones, so it
        // gets a copy. Empty parameter text becomes a null pointer, which stands for a stream
        // without decode parameters; "<< >>" would be an empty dictionary instead.
        std::string result = data;
        const COS::ObjectPtr stream = Testing::MakeStream(dict, data);
        COS::Filter::CCITTFaxDecode(result, *stream, parms.empty() ? COS::ConstObjectPtr() : Testing::Parse(parms),
                                    nullptr);
        return result;
    }
    // The fixed false after k is the end-of-line flag; a test that needs it set calls
    // CCITTFaxFallbackDecode directly. Zero rows means that no row count is given, and the output
    // size then comes from expected alone.
    static std::string Fallback(std::string data, std::int32_t k, std::int32_t columns, std::int32_t rows,
                                bool endOfBlock, bool blackIs1, size_t expected, bool byteAlign = false)
    {
        COS::Filter::CCITTFaxFallbackDecode(data, k, false, byteAlign, columns, rows, endOfBlock, blackIs1,
                                            expected);
        return data;
    }
    // Data comes in by value and is coded in place, while parms is a reference: the coder puts a
    // new dictionary there, so a null pointer will do on entry.
    static std::string Encode(std::string data, std::uint32_t width, std::uint32_t height, COS::ObjectPtr& parms)
    {
        COS::Filter::CCITTFaxEncode(data, parms, width, height, 1);
        return data;
    }
    // Coded files and the output of outside tools go into the temporary directory that the fixture
    // holds.
    std::string Dir() const { return m_Temp.Path().string(); }
};

// Writes the entries in the order the dictionary keeps them, each followed by a space, so the
// expected strings in the tests depend on that order and end in a space. It reads just the text of
// each value, which suits the numbers and booleans used here but not nested objects. Callers add
// the "<<" and ">>" themselves and can thus append further keys.
std::string ParmsText(const COS::ObjectPtr& parms)
{
    std::string text;
    for (size_t i = 0; i < parms->dictionary.Size(); ++i)
        text += "/" + parms->dictionary[i].key + " " + parms->dictionary[i].value->text + " ";
    return text;
}

TEST_F(CCITTFaxFilter, EncodingWritesTheGroup4Parameters)
{
    COS::ObjectPtr parms;
    Encode(Testing::MakeBilevelImage(200, 100, 1), 200, 100, parms);
    ASSERT_TRUE(parms);
    EXPECT_EQ("/K -1 /Columns 200 /Rows 100 /EndOfBlock true ", ParmsText(parms));

    // The old entry must be gone afterwards, as the coder does not merge into a dictionary it is
    // given. Columns is missing from the result because 1728 is its default in PDF.
    COS::ObjectPtr wide = Testing::Parse("<< /Old 1 >>");
    Encode(Testing::MakeBilevelImage(1728, 3, 2), 1728, 3, wide);
    EXPECT_EQ("/K -1 /Rows 3 /EndOfBlock true ", ParmsText(wide));
}

TEST_F(CCITTFaxFilter, EncodingRefusesShortDataAndChangesNothing)
{
    // A row of 100 pixels takes 13 bytes, so ten rows need 130 and these 100 bytes are too few.
    std::string data(100, '\x0F');
    COS::ObjectPtr parms = Testing::Parse("<< /Kept true >>");
    // A second handle to the same dictionary, which shows below whether a failed call put another
    // one in its place.
    const COS::ObjectPtr before = parms;
    EXPECT_EQ(GetErrorCodeString(ERR_PDF_OBJECT_DAMAGED),
              CodeOf([&] { COS::Filter::CCITTFaxEncode(data, parms, 100, 10, 1); }));
    EXPECT_EQ(std::string(100, '\x0F'), data);
    EXPECT_EQ(before, parms);
    // A failure inside libtiff's coder leaves the samples as they were too.
    std::string rows(3, '\x0F');
    // Two rows of 10 pixels take 2 bytes each, 4 in all, so 3 bytes are one short, although the 20
    // bits alone would fit. This shortage is reported as a wrong parameter, not as a damaged
    // object like the one above.
    EXPECT_EQ(GetErrorCodeString(ERR_WRONG_PARAM),
              CodeOf([&] { COS::Filter::CCITTFaxEncode(rows, parms, 10, 2, 1); }));
    EXPECT_EQ(std::string(3, '\x0F'), rows);
    EXPECT_EQ(before, parms);
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(CCITTFaxFilter, Group4CodingDecodesBackBothWays)
{
    // The sizes cover a single pixel, a width that leaves pad bits (10), one that fills whole
    // bytes (200), the default width, for which no Columns entry is written (1728), and one longer
    // than the largest make-up code of 2560 (3000).
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 1}, {10, 3}, {200, 100}, {1728, 20}, {3000, 12}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        const std::string image = Testing::MakeBilevelImage(size.first, size.second, size.first);
        COS::ObjectPtr parms;
        const std::string coded = Encode(image, size.first, size.second, parms);

        // Rows start on a byte boundary: 10 pixels give (10 + 7) / 8 = 2 bytes, of which the last
        // 6 bits are padding.
        const size_t rowLength = (size.first + 7) / 8;
        const std::string viaLibtiff = Decode(coded, ImageDict(size.first, size.second), "<< " + ParmsText(parms) + ">>");
        // The bits past the width are cleared before comparing, as the filter's result may have
        // them set. The fallback result below is compared as it is, since our decoder leaves them
        // 0.
        EXPECT_TRUE(Testing::SameRows(image, Testing::ClearPadBits(viaLibtiff, size.first), rowLength));

        const std::string own = Fallback(coded, -1, static_cast<std::int32_t>(size.first),
                                         static_cast<std::int32_t>(size.second), true, false, image.size());
        EXPECT_TRUE(Testing::SameRows(image, own, rowLength));
    }
}

TEST_F(CCITTFaxFilter, BlackIs1KeepsWhatLibtiffGives)
{
    const std::string image = Testing::MakeBilevelImage(37, 9, 3);
    COS::ObjectPtr parms;
    const std::string coded = Encode(image, 37, 9, parms);
    const std::string parmsText = ParmsText(parms);
    const std::string normal = Decode(coded, ImageDict(37, 9), "<< " + parmsText + ">>");
    const std::string inverted = Decode(coded, ImageDict(37, 9), "<< " + parmsText + "/BlackIs1 true >>");
    // This compares whole bytes without clearing the pad bits: 37 pixels leave 3 of them in each
    // 5-byte row, and BlackIs1 inverts those as well.
    EXPECT_EQ(Testing::Complemented(normal), inverted);
    // Rows as long as the columns say, also when Width says otherwise.
    EXPECT_EQ(9u * 5, Decode(coded, ImageDict(8, 9), "<< " + parmsText + ">>").size());
}

// Group 3 data as libtiff's own coder writes it, in its several forms.
TEST_F(CCITTFaxFilter, Group3FromLibtiffDecodesBothWays)
{
    // The coder's mode and the PDF parameters of a case must describe the same form, because the
    // decoders learn it from the parameters. Changing one without the other makes the case fail.
    struct Case {
        const char* name;
        bool twoDim;
        int faxMode;
        const char* parms;
    };
    // FAXMODE_NORTC leaves out the closing return-to-control codes, so the cases with it say
    // EndOfBlock false and decoding has to stop at the row count. K 4 stands for mixed one- and
    // two-dimensional rows; being above 0 is what matters for decoding.
    const Case cases[] = {
        {"1-D with end-of-line codes", false, FAXMODE_CLASSIC, "/K 0 /EndOfLine true"},
        {"1-D plain", false, FAXMODE_NOEOL | FAXMODE_NORTC, "/K 0 /EndOfBlock false"},
        {"1-D byte-aligned", false, FAXMODE_BYTEALIGN | FAXMODE_NORTC, "/K 0 /EndOfLine true /EncodedByteAlign true /EndOfBlock false"},
        {"2-D with end-of-line codes", true, FAXMODE_CLASSIC, "/K 4 /EndOfLine true"},
    };
    const std::uint32_t width = 1000, height = 30;
    const std::string image = Testing::MakeBilevelImage(width, height, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string coded = Testing::LibtiffFax(image, width, height, COMPRESSION_CCITTFAX3, c.twoDim,
                                                      c.faxMode, Dir());
        const std::string parms = std::string("<< /Columns 1000 /Rows 30 ") + c.parms + " >>";
        EXPECT_TRUE(Testing::SameRows(image, Testing::ClearPadBits(Decode(coded, ImageDict(width, height), parms), width), 125));

        // The same text is parsed once more to get the plain arguments of the fallback decoder, so
        // both ways run with the same settings.
        const COS::ObjectPtr p = Testing::Parse(parms);
        std::string own = coded;
        // The flags are taken from the presence of a key, not from its value. That holds as long
        // as the table gives EndOfLine and EncodedByteAlign only as true and EndOfBlock only as
        // false; a case with "/EndOfLine false" would be passed on as true.
        COS::Filter::CCITTFaxFallbackDecode(own, static_cast<std::int32_t>(p->dictionary.Get("K")->ToInt()),
                                            p->dictionary.Get("EndOfLine") != nullptr,
                                            p->dictionary.Get("EncodedByteAlign") != nullptr, 1000, 30,
                                            p->dictionary.Get("EndOfBlock") == nullptr, false, image.size());
        EXPECT_TRUE(Testing::SameRows(image, own, 125));
    }
}

TEST_F(CCITTFaxFilter, NoParametersMeanOneDimensional1728Wide)
{
    const std::string image = Testing::MakeBilevelImage(1728, 5, 13);
    // The mode has no end-of-line codes and does not ask to drop the closing codes, which agrees
    // with the defaults K 0, EndOfLine false and EndOfBlock true.
    const std::string coded =
        Testing::LibtiffFax(image, 1728, 5, COMPRESSION_CCITTFAX3, false, FAXMODE_NOEOL, Dir());
    // An inline image's short keys serve as well.
    EXPECT_TRUE(Testing::SameRows(image, Decode(coded, "<< /W 1728 /H 5 /IM true >>", ""), 216));
    // With no row count given, the expected size of 5 × 216 = 1080 bytes bounds the output.
    EXPECT_TRUE(Testing::SameRows(image, Fallback(coded, 0, 1728, 0, true, false, image.size()), 216));
}

TEST_F(CCITTFaxFilter, DataLibtiffRefusesFallsBackToExactlyTheExpectedSize)
{
    const std::uint32_t width = 640, height = 40;
    const std::string image = Testing::MakeBilevelImage(width, height, 12);
    const std::string coded =
        Testing::LibtiffFax(image, width, height, COMPRESSION_CCITTFAX3, false, FAXMODE_NOEOL | FAXMODE_NORTC, Dir());
    // Cut in the middle: libtiff gives up on the strip, our decoder keeps the
    // complete rows and pads with 0x00.
    const std::string cut = coded.substr(0, coded.size() / 2);
    // The parameters name no Rows, so the height of 40 comes from the image dictionary; the result
    // must have all 3200 bytes although half of the codes are missing.
    const std::string decoded = Decode(cut, ImageDict(width, height), "<< /Columns 640 /EndOfBlock false >>");
    ASSERT_EQ(image.size(), decoded.size());
    size_t rows = 0;
    // Counts the rows from the top that came out right, at 640 / 8 = 80 bytes each.
    while (rows < height && decoded.compare(rows * 80, 80, image, rows * 80, 80) == 0)
        ++rows;
    EXPECT_GT(rows, 5u);
    EXPECT_LT(rows, height);
    // The row at index rows is left out of the check, because the cut may have fallen inside it.
    // If 18 rows match, for example, the zeros must start at byte 80 × 19 = 1520 and fill the
    // remaining 21 rows.
    EXPECT_EQ(std::string(80 * (height - rows - 1), '\0'), decoded.substr(80 * (rows + 1)));
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(CCITTFaxFilter, ImageKeysAndParametersAreChecked)
{
    // The code is the error expected, and data is the first detail text that the error carries,
    // empty where it has none.
    struct Case {
        const char* dict;
        const char* parms;
        ErrorCode code;
        const wchar_t* data;
    };
    // The large numbers lie just past a limit: 32768 is one more than the widest row accepted,
    // 2147483648 does not fit a signed 32-bit integer, and 4294967296 would turn into 0 if it were
    // cut to 32 bits. The short keys W, H, BPC and IM get the same checks as the long ones.
    const Case cases[] = {
        {"<< /Height 2 /BitsPerComponent 1 >>", "", ERR_PDF_OBJECT_DAMAGED, L""},
        {"<< /Width 0 /Height 2 /BitsPerComponent 1 >>", "", ERR_PDF_OBJECT_DAMAGED, L"0"},
        {"<< /Width /Eight /Height 2 /BitsPerComponent 1 >>", "", ERR_PDF_SYNTAX, L"5"},
        {"<< /Width 8 /Height -3 /BitsPerComponent 1 >>", "", ERR_PDF_OBJECT_DAMAGED, L"-3"},
        {"<< /Width 8 >>", "", ERR_PDF_OBJECT_DAMAGED, L""},
        {"<< /W 8 /H 2 /BPC 8 >>", "", ERR_IMG_UNRECOGNIZED_FORMAT, L"8"},
        {"<< /W 8 /H 2 /BPC (1) >>", "", ERR_PDF_SYNTAX, L"4"},
        {"<< /W 8 /H 2 /IM 1 >>", "", ERR_PDF_SYNTAX, L"3"},
        {"<< /W 8 /H 2 >>", "", ERR_PDF_STREAM_CORRUPTED, L""},
        {"<< /W 8 /H 2 /IM false >>", "", ERR_PDF_STREAM_CORRUPTED, L""},
        {"<< /W 8 /H 2 /IM true >>", "<< /K 3 0 R >>", ERR_PDF_SYNTAX, L""},
        {"<< /W 8 /H 2 /IM true >>", "<< /K /Minus >>", ERR_WRONG_FORMAT, L""},
        {"<< /W 8 /H 2 /IM true >>", "<< /BlackIs1 1 >>", ERR_INCONSISTENCY, L""},
        {"<< /W 8 /H 2 /IM true >>", "<< /Columns 0 >>", ERR_PDF_STREAM_CORRUPTED, L""},
        {"<< /W 8 /H 2 /IM true >>", "<< /Columns 32768 >>", ERR_PDF_STREAM_CORRUPTED, L""},
        {"<< /W 8 /H 2 /IM true >>", "<< /Rows -1 >>", ERR_PDF_STREAM_CORRUPTED, L""},
        {"<< /W 8 /H 2 /IM true >>", "<< /Rows 2147483648 >>", ERR_PDF_STREAM_CORRUPTED, L""},
        {"<< /W 8 /H 4294967296 /IM true >>", "", ERR_PDF_STREAM_CORRUPTED, L""},
        {"<< /H 2 /IM true /Width 3 0 R >>", "", ERR_PDF_SYNTAX, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dict) + " " + c.parms);
        std::string data = "\x12\x34";
        CEL::Errors caught;
        try {
            data = Decode(data, c.dict, c.parms);
        } catch (const CEL::Errors& e) {
            caught = e;
        }
        // The list starts empty, so a case that decodes without an error stops here, before the
        // first entry is read.
        ASSERT_EQ(1u, caught.size());
        EXPECT_EQ(GetErrorCodeString(c.code), caught[0].GetCode());
        EXPECT_EQ(c.data, caught[0].GetData(0));
        EXPECT_EQ("\x12\x34", data);
    }
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(CCITTFaxFilter, DecodesTheImageOfARealFileAsPdfimagesDoes)
{
    const std::string file = Testing::DataFile("pypdf-imagemagick-ccittfax.pdf");
    bool ok = false;
    // Asks for the raw stream, which is still fax-coded, as the decoders need it.
    const std::string raw = Testing::RunCommand("qpdf --show-object=8 --raw-stream-data " + file, &ok);
    ASSERT_TRUE(ok);
    // pdfimages writes the image as a PBM file: a text header, then rows with
    // 1 bits black.
    Testing::RunCommand("pdfimages -f 1 -l 1 " + file + " " + Dir() + "/img", &ok);
    ASSERT_TRUE(ok);
    std::ifstream pbm(Dir() + "/img-000.pbm", std::ios::binary);
    const std::string pbmBytes((std::istreambuf_iterator<char>(pbm)), std::istreambuf_iterator<char>());
    ASSERT_GT(pbmBytes.size(), 32u);
    // An image of 16 × 16 pixels takes 32 bytes, so the last 32 bytes are the pixels, whatever the
    // length of the text header. They are inverted because BlackIs1 false makes black 0, the
    // opposite of PBM.
    const std::string expected = Testing::Complemented(pbmBytes.substr(pbmBytes.size() - 32));

    const std::string dict = "<< /BitsPerComponent 1 /Height 16 /Width 16 >>";
    const std::string parms = "<< /BlackIs1 false /Columns 16 /K -1 /Rows 16 >>";
    EXPECT_EQ(expected, Decode(raw, dict, parms));
    EXPECT_EQ(expected, Fallback(raw, -1, 16, 16, true, false, 32));
}

// Group 4 rows each padded to a byte (EncodedByteAlign), as Ghostscript's
// encoder writes them: libtiff's Group 4 decoder does not align its rows, our
// own does; the pixels are those pdfimages reads.
TEST_F(CCITTFaxFilter, ByteAlignedGroup4RowsDecodeAsPdfimagesReadsThem)
{
    if (!Testing::HaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::uint32_t width = 83, height = 30;
    const std::string image = Testing::MakeBilevelImage(width, height, 5);
    const std::string parms = "<< /K -1 /Columns 83 /Rows 30 /EncodedByteAlign true >>";
    const std::string coded = Testing::GhostscriptByteAlignedG4(image, width, height, Dir());
    ASSERT_GT(coded.size(), 20u);
    bool ok = false;

    const std::string dict = ImageDict(width, height);
    // Length counts the coded bytes alone, without the line breaks around them; the data is
    // binary, so its end cannot be told from its look.
    const std::string object = "<< /Type /XObject /Subtype /Image /Width 83 /Height 30 /ColorSpace /DeviceGray "
                               "/BitsPerComponent 1 /Filter /CCITTFaxDecode /DecodeParms " + parms + " /Length " +
                               std::to_string(coded.size()) + " >>\nstream\n" + coded + "\nendstream";
    // A minimal one-page document around the image, since pdfimages reads PDF files and not bare
    // fax data.
    COS::Testing::PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 83 30] /Resources << /XObject << /Im 4 0 R >> >> "
                "/Contents 5 0 R >>")
        .Obj(4, object)
        .Obj(5, "<< /Length 29 >>\nstream\nq 83 0 0 30 0 0 cm /Im Do Q\n\nendstream")
        .XRef("/Size 6 /Root 1 0 R");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before pdfimages opens it.
    std::ofstream(Dir() + "/aligned.pdf", std::ios::binary) << pdf.Text();
    Testing::RunCommand("pdfimages '" + Dir() + "/aligned.pdf' '" + Dir() + "/img' 2>&1", &ok);
    ASSERT_TRUE(ok);
    std::ifstream pbm(Dir() + "/img-000.pbm", std::ios::binary);
    const std::string pbmBytes((std::istreambuf_iterator<char>(pbm)), std::istreambuf_iterator<char>());
    ASSERT_GT(pbmBytes.size(), image.size());
    // 83 pixels take 11 bytes, so the image is the last 330 bytes of the file.
    const std::string expected = Testing::Complemented(pbmBytes.substr(pbmBytes.size() - image.size()));
    // Confirms that pdfimages itself reads the original picture before its output serves as the
    // reference for both decoders.
    ASSERT_TRUE(Testing::SameRows(image, Testing::ClearPadBits(expected, width), height));

    EXPECT_TRUE(Testing::SameRows(expected, Testing::ClearPadBits(Decode(coded, dict, parms), width), height));
    // The last true turns on byte alignment, which the helper leaves off by default.
    EXPECT_TRUE(Testing::SameRows(
        expected, Testing::ClearPadBits(Fallback(coded, -1, width, height, true, false, image.size(), true), width),
        height));
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

// A decoder that finds no row in the data says so: no image of blank rows.
TEST_F(CCITTFaxFilter, DataWithoutARowFails)
{
    Testing::BitWriter endOfBlock;
    // Two end-of-line codes in a row close Group 4 data, so here the data ends before its first
    // row. The 16 zero bytes used below hold no valid code at all.
    endOfBlock.Put("000000000001 000000000001");
    for (const std::string& data : {endOfBlock.Bytes(), std::string(16, '\0')}) {
        EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { Fallback(data, -1, 8, 0, true, false, 4); }));
        // The filter must pass the failure on as well, although the dictionary tells it how large
        // the image is.
        EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED",
                  CodeOf([&] { Decode(data, ImageDict(8, 4), "<< /K -1 /Columns 8 >>"); }));
    }
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

// The scratch buffer keeps the size of the largest data any filter decoded
// (50 MiB by default): a small image must not clear all of it, only its strip.
TEST_F(CCITTFaxFilter, SmallImagesTouchOnlyTheirPartOfTheScratchBuffer)
{
    const size_t large = 1 << 20;
    const size_t touched = 4096;
    // Fills the first 1 MiB with a byte that is neither 0x00 nor 0xFF, so that clearing to either
    // value shows. The buffer is released at once because the coder and the decoder have to take
    // it themselves.
    const auto fill = [&] {
        std::uint8_t* buffer = COS::GetBuffer(large);
        std::memset(buffer, 0xA5, large);
        COS::ReleaseBuffer(buffer);
    };
    // Asks for 0 bytes, so the request itself needs no larger buffer and the earlier contents can
    // be looked at. The first 4096 bytes are left to the codec, ample for an image of 9 × 5 = 45
    // bytes.
    const auto untouched = [&] {
        std::uint8_t* buffer = COS::GetBuffer(0);
        const bool same = std::all_of(buffer + touched, buffer + large, [](std::uint8_t b) { return b == 0xA5; });
        COS::ReleaseBuffer(buffer);
        return same;
    };
    const std::string image = Testing::MakeBilevelImage(37, 9, 3);
    fill();
    COS::ObjectPtr parms;
    const std::string coded = Encode(image, 37, 9, parms);
    EXPECT_TRUE(untouched()) << "encoding";
    // Marks the buffer afresh, so that the decoding check does not depend on what encoding left
    // there.
    fill();
    const std::string decoded = Decode(coded, ImageDict(37, 9), "<< " + ParmsText(parms) + ">>");
    EXPECT_TRUE(untouched()) << "decoding";
    EXPECT_TRUE(Testing::SameRows(image, Testing::ClearPadBits(decoded, 37), 5));
}

// Our own decoder on hand-made codes.
class CCITTFaxFallback : public CCITTFaxFilter {};

TEST_F(CCITTFaxFallback, DecodesRowsOfHandMadeCodes)
{
    struct Case {
        const char* name;
        const char* bits;
        // Below 0 means Group 4, 0 means one-dimensional rows, and above 0 rows with tag bits. In
        // the case with 2, the first row (10011) has no tag; then tag 0 announces a
        // two-dimensional row, whose single 1 copies the white row above, and tag 1 a
        // one-dimensional row, 0111 10 1000, which gives c7.
        std::int32_t k;
        std::int32_t columns;
        std::int32_t rows;
        bool endOfBlock;
        bool blackIs1;
        bool byteAlign;
        // Also sets the size asked of the decoder: "ffff0000" asks for 4 bytes, and where the
        // codes give only two rows of one byte, the rest must be zeros.
        std::string expectedHex;
    };
    // In the case of vertical and horizontal modes, the first row has white 2 and black 2, and
    // vertical 0 runs white to the end: 11001111, cf. In the second row, vertical 0 puts the
    // change to black at 2, below the one above; left 1 moves the change back to white from 4 to
    // 3; right 1 counts from the row's end at 8 and would reach 9, so it is cut to 8. That leaves
    // 11011111, df.
    const Case cases[] = {
        // White 8, then a row of white 2, black 3, white 3.
        {"white row", "10011 0111 10 1000", 0, 8, 0, true, false, false, "ffc7"},
        {"white row, BlackIs1", "10011 0111 10 1000", 0, 8, 0, true, true, false, "0038"},
        {"pad bits past the width are 0", "00111 00111", 0, 10, 0, true, false, false, "ffc0ffc0"},
        // White 1728 + 1664 + 3, then a row of white 0 and black 1728.
        {"a run beyond the width is cut", "010011011 011000 1000 00110101 0000001100101 0000110111", 0, 1728, 0,
         true, false, false, std::string(432, 'f') + std::string(432, '0')},
        {"rows stop at Rows without looking for more", "10011 10011 10011", 0, 8, 2, false, false, false, "ffff0000"},
        {"two end-of-line codes end Group 4 data", "1 000000000001 000000000001 1", -1, 8, 0, true, false, false,
         "ff00"},
        {"an extension code ends decoding", "1 0000001111 1", -1, 8, 0, true, false, false, "ff00"},
        // Horizontal (white 2, black 2), vertical 0; then vertical 0, left 1, right 1.
        {"vertical and horizontal modes", "001 0111 11 1 1 010 011", -1, 8, 0, true, false, false, "cfdf0000"},
        {"byte-aligned rows skip fill bits", "10011 000 10011 000", 0, 8, 0, true, false, true, "ffff"},
        {"Group 3 two-dimensional rows follow their tag bits", "10011 0 1 1 0111 10 1000", 2, 8, 0, true, false,
         false, "ffffc7"},
        {"a leading end-of-line code is skipped", "0000 000000000001 10011", 0, 8, 0, true, false, false, "ff"},
        {"byte-aligned Group 4 rows skip fill bits", "1 0000000 1 0000000 001 0111 11 1", -1, 8, 0, true, false,
         true, "ffffcf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::BitWriter bits;
        bits.Put(c.bits);
        const std::string expected = Testing::FromHex(c.expectedHex);
        EXPECT_EQ(c.expectedHex, Testing::ToHex(Fallback(bits.Bytes(), c.k, c.columns, c.rows, c.endOfBlock,
                                                         c.blackIs1, expected.size(), c.byteAlign)));
    }
}

TEST_F(CCITTFaxFallback, HostileCodesStayInsideTheLines)
{
    // Runs of length 0 use up codes without moving along the row, so a decoder that waits for
    // progress in pixels must still come to an end.
    Testing::BitWriter zeroRuns;
    for (int i = 0; i < 5000; ++i)
        zeroRuns.Put("00110101 0000110111"); // white 0, black 0
    // Shifts to the left try to move a change to before the start of the row or behind the
    // position already reached.
    Testing::BitWriter leftShifts;
    for (int i = 0; i < 5000; ++i)
        leftShifts.Put("0000010 010 0000011"); // vertical left 3, left 1, right 3
    // The make-up codes add up to 20000 × 2560 = 51200000 pixels before the closing white 0, far
    // beyond any width tried below.
    Testing::BitWriter makeUps;
    for (int i = 0; i < 20000; ++i)
        makeUps.Put("000000011111"); // white 2560, again and again
    makeUps.Put("00110101");
    const std::string inputs[] = {zeroRuns.Bytes(), leftShifts.Bytes(), makeUps.Bytes(), Testing::Noise(3000, 1),
                                  std::string(3000, '\0'), std::string(3000, '\xFF')};
    for (const std::string& input : inputs) {
        for (std::int32_t k : {-1, 0, 3}) {
            for (bool endOfBlock : {true, false}) {
                // The widths give rows of 1, 1, 8 and 216 bytes; 1 and 5 leave most or some of the
                // byte as padding.
                for (std::int32_t columns : {1, 5, 64, 1728}) {
                    // Exactly the expected size, or no row at all found.
                    const size_t expected = static_cast<size_t>((columns + 7) / 8) * 50;
                    std::string decoded;
                    const std::string code =
                        CodeOf([&] { decoded = Fallback(input, k, columns, 0, endOfBlock, false, expected); });
                    // An empty code means that nothing was thrown; in that case the size must be
                    // exact even for noise.
                    if (code.empty())
                        EXPECT_EQ(expected, decoded.size());
                    else
                        EXPECT_EQ(GetErrorCodeString(ERR_PDF_STREAM_CORRUPTED), code);
                }
            }
        }
    }
    // Zero columns, 32768 columns and empty data with a valid width all end in the same error.
    EXPECT_EQ(GetErrorCodeString(ERR_PDF_STREAM_CORRUPTED), CodeOf([] { Fallback("", 0, 0, 0, true, false, 1); }));
    EXPECT_EQ(GetErrorCodeString(ERR_PDF_STREAM_CORRUPTED), CodeOf([] { Fallback("", 0, 32768, 0, true, false, 1); }));
    EXPECT_EQ(GetErrorCodeString(ERR_PDF_STREAM_CORRUPTED), CodeOf([] { Fallback("", 0, 8, 0, true, false, 4); }));
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

} // namespace

} // namespace QVT_UNITY_ID
