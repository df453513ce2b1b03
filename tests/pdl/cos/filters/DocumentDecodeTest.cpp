// The filter chain of a low-level document: filter lists and parameters given
// as indirect references, strict mode and version gates, and a real file's
// streams decoded as qpdf decodes them.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/io/File.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::Testing::DataFile;
using Talvorennick::PDL::Testing::RunCommand;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::Testing;

namespace {

class DocumentDecodeTest : public FilterTest {
protected:
    // A file of the given version made of the objects 1..n given as their
    // text between "obj" and "endobj", with a cross-reference table.
    COS::Document::Ptr Open(const std::vector<std::string>& objects, const std::string& version = "1.7",
                            bool strict = false)
    {
        m_Bytes = "%PDF-" + version + "\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < objects.size(); ++i) {
            offsets.push_back(m_Bytes.size());
            m_Bytes += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const size_t xref = m_Bytes.size();
        m_Bytes += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            char entry[21];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            m_Bytes += entry;
        }
        m_Bytes += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
                   std::to_string(xref) + "\n%%EOF\n";
        return COS::Document::Ptr(new COS::Document(IO::Stream::Ptr(new IO::StringBuffer(m_Bytes)), strict,
                                                    COS::SecurityHandler::Ptr(), 0, COS::Options(), nullptr));
    }

    static std::string StreamObject(const std::string& entries, const std::string& data)
    {
        return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    }

    std::string m_Bytes;
};

// Two rows of 2 bytes under the PNG Up predictor.
const std::string kRows = std::string("\x02\x01\x02\x02\x01\x01", 6);
const std::string kRowsDecoded = std::string("\x01\x02\x02\x03", 4);

TEST_F(DocumentDecodeTest, ReferencesInTheFilterEntriesAreReadThroughTheDocument)
{
    const std::string data = ZlibCompress(kRows);
    const COS::Document::Ptr document = Open({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ ] /Count 0 >>",
        StreamObject("/Filter 5 0 R /DecodeParms 6 0 R", data),
        StreamObject("/Filter /FlateDecode /DecodeParms [ 6 0 R ]", data),
        "[ /FlateDecode ]",
        "<< /Predictor 12 /Columns 7 0 R >>",
        "2",
        StreamObject("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 9 0 R >>", data),
        "(two)",
        // Elements that are references, a Crypt filter among them, which a
        // file without encryption drops on reading.
        "/FlateDecode",
        StreamObject("/Filter [ 10 0 R ] /DecodeParms [ 6 0 R ]", data),
        "/Crypt",
        StreamObject("/Filter [ 12 0 R 10 0 R ] /DecodeParms [ null 6 0 R ]", data),
    });
    for (COS::ObjNo number : {3, 4, 11, 13}) {
        SCOPED_TRACE(number);
        COS::ObjectPtr stream = document->ReadIndirectObject(COS::ObjID(number, 0));
        EXPECT_TRUE(document->DecodeIndirectObject(*stream));
        EXPECT_EQ(kRowsDecoded, stream->text);
        EXPECT_FALSE(stream->dictionary.Get("Filter"));
        EXPECT_FALSE(stream->dictionary.Get("DecodeParms"));
        EXPECT_EQ(static_cast<std::int64_t>(data.size()), stream->dictionary.Get("Length")->ToInt());
    }
    COS::ObjectPtr stream = document->ReadIndirectObject(COS::ObjID(8, 0));
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT", CodeOf([&] { document->DecodeIndirectObject(*stream); }));
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(DocumentDecodeTest, StrictDocumentsRefuseShortNamesAndFlateBeforeVersion12)
{
    const std::string data = ZlibCompress("abc");
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ ] /Count 0 >>",
        StreamObject("/Filter /FlateDecode", data),
        StreamObject("/Filter /Fl", data),
    };
    const struct {
        const char* version;
        bool strict;
        const char* fullName;
        const char* shortName;
    } cases[] = {
        {"1.7", false, "", ""},
        {"1.1", false, "", ""},
        {"1.7", true, "", "PDL::ERR_PDF_SYNTAX"},
        {"1.2", true, "", "PDL::ERR_PDF_SYNTAX"},
        {"1.1", true, "PDL::ERR_PDF_OBJECT_DAMAGED", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.strict ? " strict" : ""));
        const COS::Document::Ptr document = Open(objects, c.version, c.strict);
        COS::ObjectPtr full = document->ReadIndirectObject(COS::ObjID(3, 0));
        COS::ObjectPtr abbreviated = document->ReadIndirectObject(COS::ObjID(4, 0));
        EXPECT_EQ(c.fullName, CodeOf([&] { document->DecodeIndirectObject(*full); }));
        EXPECT_EQ(c.shortName, CodeOf([&] { document->DecodeIndirectObject(*abbreviated); }));
    }
}

// Every stream with a filter that is stored directly in the file (object
// streams and cross-reference streams included), against qpdf's decoding.
TEST_F(DocumentDecodeTest, StreamsOfRealFilesDecodeAsQpdfDecodesThem)
{
    const struct {
        const char* file;
        size_t streams;
    } files[] = {
        // PNG predictors, every row type, at 4, 8 and 16 bits per component.
        {"qpdf-png-predictors.pdf", 12},
        // A cross-reference stream with the TIFF predictor, an object stream.
        {"qpdf-tiff-predictor.pdf", 1},
        // Page contents, an object stream, a font and a cross-reference stream.
        {"pypdf-minimal-document.pdf", 5},
        // LZW image data and an ASCII85 profile.
        {"pypdf-imagemagick-lzw.pdf", 3},
    };
    for (const auto& entry : files) {
        const std::string file = DataFile(entry.file);
        COS::Document document(IO::Stream::Ptr(new IO::File(std::wstring(file.begin(), file.end()), false, true)),
                               false, COS::SecurityHandler::Ptr(), 0, COS::Options(), nullptr);
        std::istringstream xref(RunCommand("qpdf --show-xref '" + file + "'"));
        std::string line;
        size_t decoded = 0;
        while (std::getline(xref, line)) {
            if (line.find("uncompressed") == std::string::npos)
                continue;
            const COS::ObjID id(std::stoull(line), static_cast<std::uint16_t>(std::stoul(line.substr(line.find('/') + 1))));
            COS::ObjectPtr object =
                COS::Document::ReadPart::Of(document).ReadIndirectObjectInternal(id, true, false, true);
            if (object->type != COS::Object::Stream || !object->dictionary.Get("Filter"))
                continue;
            SCOPED_TRACE(std::string(entry.file) + " object " + std::to_string(id.objNo));
            EXPECT_TRUE(document.DecodeIndirectObject(*object));
            bool ok = false;
            const std::string expected = RunCommand(
                "qpdf --show-object=" + std::to_string(id.objNo) + " --filtered-stream-data '" + file + "'", &ok);
            ASSERT_TRUE(ok);
            EXPECT_EQ(expected.size(), object->text.size());
            EXPECT_TRUE(expected == object->text);
            ++decoded;
        }
        EXPECT_EQ(entry.streams, decoded) << entry.file;
    }
}

} // namespace

} // namespace QVT_UNITY_ID
