// The LZW filter: our decoder against known code streams and both early-change
// values, libtiff's coder through the bridge, and qpdf as an independent reader.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "FaxLzwTestSupport.h"
#include "FilterTestSupport.h"
#include "pdl/cos/filters/LZW.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using Testing::BitWriter;
using Testing::CodeOf;
using Testing::LiteralLZW;

namespace {

class LZWFilter : public Testing::FilterTest {
protected:
    static std::string Decode(std::string data, const COS::ConstObjectPtr& parms = COS::ConstObjectPtr())
    {
        COS::Filter::LZWDecode(data, parms, nullptr);
        return data;
    }
    static std::string Encode(std::string data)
    {
        COS::Filter::LZWEncode(data);
        return data;
    }
    static COS::ConstObjectPtr EarlyChange(const std::string& value)
    {
        return Testing::Parse("<< /EarlyChange " + value + " >>");
    }
};

std::string Codes9(std::initializer_list<int> codes)
{
    BitWriter out;
    for (int code : codes)
        out.Put(static_cast<std::uint32_t>(code), 9);
    return out.Bytes();
}

TEST_F(LZWFilter, DecodesKnownCodeStreams)
{
    // The example of the PDF reference: "-----A---B".
    const std::string example = Testing::FromHex("800b6050220c0c8501");
    EXPECT_EQ("-----A---B", Decode(example));
    EXPECT_EQ("-----A---B", Decode(example, EarlyChange("0")));

    EXPECT_EQ("ABAB", Decode(Codes9({256, 65, 66, 258, 257})));
    // A code equal to the next free entry: the previous sequence and its first byte.
    EXPECT_EQ("AAA", Decode(Codes9({256, 65, 258, 257})));
    // Sequences built from entries that refer to entries.
    EXPECT_EQ("ABABABA", Decode(Codes9({256, 65, 66, 258, 260, 257})));
}

TEST_F(LZWFilter, DamagedDataEndsQuietlyWithTheOutputSoFar)
{
    // A code beyond the next free entry.
    EXPECT_EQ("AB", Decode(Codes9({256, 65, 66, 300, 65, 257})));
    // No end-of-data code: everything up to the end of the input.
    EXPECT_EQ("ABAB", Decode(Codes9({256, 65, 66, 258})));
    EXPECT_EQ("", Decode(""));
    // A clear-table code in the middle restarts the table (258 is free again).
    EXPECT_EQ("ABCCC", Decode(Codes9({256, 65, 66, 256, 67, 258, 257})));
    // Bytes after the end-of-data code are ignored.
    EXPECT_EQ("A", Decode(Codes9({256, 65, 257, 66, 67})));
}

TEST_F(LZWFilter, EarlyChangeSelectsWhereTheCodeWidthGrows)
{
    // Enough codes to pass 512, 1024 and 2048 table entries.
    const std::string bytes = Testing::Noise(2500, 3);
    const std::string early = LiteralLZW(bytes, 1);
    const std::string late = LiteralLZW(bytes, 0);
    ASSERT_NE(early, late);

    EXPECT_EQ(bytes, Decode(early));
    EXPECT_EQ(bytes, Decode(early, EarlyChange("1")));
    EXPECT_EQ(bytes, Decode(late, EarlyChange("0")));
    EXPECT_NE(bytes, Decode(late));
    EXPECT_NE(bytes, Decode(early, EarlyChange("0")));

    // The width switches exactly after entry 510 (early) or 511 (late) is
    // added: 254 literals after the first fill entries 258 to 510.
    for (int ec : {0, 1}) {
        SCOPED_TRACE(ec);
        const std::string edge = Testing::Noise(256, 5);
        EXPECT_EQ(edge, Decode(LiteralLZW(edge, ec), EarlyChange(std::to_string(ec))));
    }
}

TEST_F(LZWFilter, EarlyChangeThatIsNotANumberIsIgnored)
{
    const std::string early = LiteralLZW(Testing::Noise(1200, 9), 1);
    EXPECT_EQ(Testing::Noise(1200, 9), Decode(early, EarlyChange("/Zero")));
    EXPECT_EQ(Testing::Noise(1200, 9), Decode(early, EarlyChange("(0)")));
    // Any other integer takes part in the width test unchanged: with this one
    // the width never grows.
    const std::string nineBits = LiteralLZW(Testing::Noise(1200, 9), -100000);
    EXPECT_EQ(Testing::Noise(1200, 9), Decode(nineBits, EarlyChange("-100000")));
}

TEST_F(LZWFilter, AReferenceWithoutDocumentFailsAndLeavesTheData)
{
    std::string data = Codes9({256, 65, 257});
    const std::string before = data;
    EXPECT_EQ(GetErrorCodeString(ERR_PDF_SYNTAX), CodeOf([&] { COS::Filter::LZWDecode(data, EarlyChange("4 0 R"), nullptr); }));
    EXPECT_EQ(before, data);
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(LZWFilter, AFullTableWithoutClearCodeStartsANewOne)
{
    // 3840 codes fill entries 258 to 4096; the next code is read 12 bits wide
    // as the first code of a new table, and the codes after it 9 bits wide.
    const std::string bytes = Testing::Noise(3840 + 600, 11);
    EXPECT_EQ(bytes, Decode(LiteralLZW(bytes, 1)));
    EXPECT_EQ(bytes, Decode(LiteralLZW(bytes, 0), EarlyChange("0")));
}

TEST_F(LZWFilter, OutputBeyondTheScratchBufferIsComplete)
{
    const std::string text = Testing::SampleText(200000, 4);
    const std::string encoded = Encode(text);
    const std::size_t size = BufferSize();
    EXPECT_EQ(text, Decode(encoded));
    EXPECT_EQ(size, BufferSize());
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(LZWFilter, EncodedDataDecodesBack)
{
    for (size_t size : {size_t(1), size_t(2), size_t(300), size_t(5000), size_t(70000)}) {
        SCOPED_TRACE(size);
        for (const std::string& input : {Testing::SampleText(size, 2), Testing::Noise(size, 8), std::string(size, 'x')}) {
            const std::string coded = Encode(input);
            // A clear-table code first, most significant bit first.
            ASSERT_GE(coded.size(), 2u);
            EXPECT_EQ(0x80, static_cast<unsigned char>(coded[0]));
            EXPECT_EQ(input, Decode(coded));
        }
    }
    EXPECT_EQ(GetErrorCodeString(ERR_UNKNOWN), CodeOf([] { Encode(""); }));
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

// qpdf decodes what our coder makes, and our decoder what qpdf's reader
// reads from a real file.
class LZWWithPeers : public LZWFilter {};

TEST_F(LZWWithPeers, QpdfReadsOurCodingBack)
{
    const std::string input = Testing::SampleText(30000, 6) + Testing::Noise(3000, 6);
    const std::string coded = Encode(input);
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>",
        "<< /Length " + std::to_string(coded.size()) + " /Filter /LZWDecode >>\nstream\n" + coded + "\nendstream"};
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    const std::string path = m_Temp.Path().string() + "/lzw.pdf";
    std::ofstream(path, std::ios::binary) << pdf;

    bool ok = false;
    const std::string decoded = Testing::RunCommand("qpdf --show-object=3 --filtered-stream-data " + path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(input, decoded);
}

TEST_F(LZWWithPeers, DecodesTheImageOfARealFileAsQpdfDoes)
{
    const std::string file = Testing::DataFile("pypdf-imagemagick-lzw.pdf");
    bool ok = false;
    const std::string raw = Testing::RunCommand("qpdf --show-object=8 --raw-stream-data " + file, &ok);
    ASSERT_TRUE(ok);
    const std::string expected = Testing::RunCommand("qpdf --show-object=8 --filtered-stream-data " + file, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(16u * 16u, expected.size());
    EXPECT_EQ(expected, Decode(raw));
}

} // namespace

} // namespace QVT_UNITY_ID
