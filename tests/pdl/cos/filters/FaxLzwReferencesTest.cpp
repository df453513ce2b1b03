// Parameters of the LZW and CCITT fax filters given as indirect objects are
// read through the document that owns the stream, and real files decode
// through the document's filter chain.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "FaxLzwTestSupport.h"
#include "FilterTestSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/LZW.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick::PDL;

namespace {

// ParameterDocument feeds the two tests of indirect parameters; the last test opens PDF files from
// the test data and needs qpdf and pdfimages to run.
class FaxLzwReferences : public Testing::FilterTest {
protected:
    // A document whose objects 5 to 9 hold parameter values.
    static boost::shared_ptr<COS::Document> ParameterDocument()
    {
        COS::Testing::PdfText pdf;
        // Numbers 3 and 4 stay undefined, and /Size is the highest number plus one. Tests refer to
        // these objects by number, so renumbering one means changing the dictionaries they parse.
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>")
            .Obj(5, "0")
            .Obj(6, "16")
            .Obj(7, "3")
            .Obj(8, "-1")
            .Obj(9, "true")
            .XRef("/Size 10 /Root 1 0 R");
        return COS::Testing::OpenBytes(pdf.Text());
    }
};

TEST_F(FaxLzwReferences, LzwReadsEarlyChangeThroughTheDocument)
{
    const boost::shared_ptr<COS::Document> document = ParameterDocument();
    const std::string bytes = Testing::Noise(1500, 4);
    // Early change 0 differs from the PDF default of 1, so a decoder that ignored the reference
    // would fail here: these codes grow to 10 bits after literal 255 (258 + 254 = 512), with 1
    // they would after literal 254.
    std::string data = Testing::LiteralLZW(bytes, 0);
    COS::Filter::LZWDecode(data, Testing::Parse("<< /EarlyChange 5 0 R >>"), document.get());
    EXPECT_EQ(bytes, data);
}

TEST_F(FaxLzwReferences, CcittReadsParametersAndImageKeysThroughTheDocument)
{
    const boost::shared_ptr<COS::Document> document = ParameterDocument();
    // At 16 pixels a row fills exactly 2 bytes, so there are no pad bits and the images can be
    // compared whole.
    const std::string image = Testing::MakeBilevelImage(16, 3, 6);
    std::string data = image;
    COS::ObjectPtr parms;
    // The direct parameters returned in parms are not used again; the decode gets its values
    // through references instead, /K -1 meaning Group 4.
    COS::Filter::CCITTFaxEncode(data, parms, 16, 3, 1);

    const COS::ObjectPtr stream = Testing::MakeStream("<< /Width 6 0 R /Height 7 0 R /ImageMask 9 0 R >>", data);
    COS::Filter::CCITTFaxDecode(data, *stream, Testing::Parse("<< /K 8 0 R /Columns 6 0 R /Rows 7 0 R >>"),
                                document.get());
    EXPECT_EQ(image, data);
}

TEST_F(FaxLzwReferences, ImagesOfRealFilesDecodeThroughTheChain)
{
    struct Case {
        const char* file;
        // Ends in a space because the path is appended; null selects the comparison with
        // pdfimages.
        const char* qpdfOutput; // independent reader of the decoded data
    };
    const Case cases[] = {
        {"pypdf-imagemagick-lzw.pdf", "qpdf --show-object=8 --filtered-stream-data "},
        {"pypdf-imagemagick-ccittfax.pdf", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Testing::DataFile(c.file);
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const boost::shared_ptr<COS::Document> document = COS::Testing::OpenBytes(bytes);
        const COS::ObjectPtr image = document->ReadIndirectObject(COS::ObjID(8, 0));
        // Decoding replaces the text compared below, so it must come first. A failure here ends
        // the test, leaving later files unchecked.
        ASSERT_TRUE(document->DecodeIndirectObject(*image));
        EXPECT_FALSE(image->dictionary.Get("Filter"));

        std::string expected;
        bool ok = false;
        if (c.qpdfOutput) {
            expected = Testing::RunCommand(c.qpdfOutput + path, &ok);
        } else {
            // pdfimages writes the 1-bit image as PBM: 1 bits black.
            Testing::RunCommand("pdfimages " + path + " " + m_Temp.Path().string() + "/img", &ok);
            std::ifstream pbm(m_Temp.Path().string() + "/img-000.pbm", std::ios::binary);
            const std::string pbmBytes((std::istreambuf_iterator<char>(pbm)), std::istreambuf_iterator<char>());
            // Counting back from the end by the decoded size skips the PBM header whatever its
            // length; complementing then turns black into 0 bits, as in the decoded data.
            expected = Testing::Complemented(pbmBytes.substr(pbmBytes.size() - image->text.size()));
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(expected, image->text);
    }
}

} // namespace

} // namespace QVT_UNITY_ID
