// Every stream of every file of the shared development corpus (beside the
// repository, when present) is decoded through our filter chain and compared
// with qpdf's decoding of the same stream. Streams under the general-purpose
// filters only (with predictors) must give the same bytes; image codecs, whose
// output layout may differ between readers, must decode or fail with an
// error, never crash.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "CEL/Error.h"
#include "CEL/Init.h"
#include "CEL/TextConversion.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/io/StringBuffer.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/DocumentTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

using COS::Testing::CorpusFile;
using COS::Testing::ReadFile;
using Password = COS::Testing::CorpusPassword;

// What qpdf says about one stream: the file holding its data, and whether
// that data is decoded (the filters are then gone from the dictionary shown).
struct QpdfStream {
    std::string dataFile;
    bool decoded = false;
};

// qpdf's streams by object number, from one JSON dump of the whole file.
std::map<COS::ObjNo, QpdfStream> QpdfDecode(const std::string& file, const Password& password,
                                            const std::string& dir)
{
    std::vector<std::string> args = {"qpdf", "--json=2", "--json-stream-data=file",
                                     "--json-stream-prefix=" + dir + "/s", "--decode-level=all"};
    if (password.given)
        args.push_back("--password=" + password.bytes);
    args.push_back(file);
    args.push_back(dir + "/out.json");
    std::map<COS::ObjNo, QpdfStream> streams;
    if (!COS::Testing::RunProgram(args) || !std::filesystem::exists(dir + "/out.json"))
        return streams;
    boost::property_tree::ptree root;
    try {
        boost::property_tree::read_json(dir + "/out.json", root);
    } catch (const boost::property_tree::json_parser_error&) {
        return streams;
    }
    const boost::optional<boost::property_tree::ptree&> parts = root.get_child_optional("qpdf");
    if (!parts)
        return streams;
    for (const auto& part : *parts) {
        for (const auto& entry : part.second) {
            // Keys look like "obj:12 0 R".
            if (entry.first.compare(0, 4, "obj:") != 0)
                continue;
            const auto stream = entry.second.get_child_optional("stream");
            if (!stream)
                continue;
            const auto dataFile = stream->get_optional<std::string>("datafile");
            if (!dataFile)
                continue;
            QpdfStream info;
            info.dataFile = *dataFile;
            const auto dict = stream->get_child_optional("dict");
            info.decoded = !dict || !dict->get_child_optional(boost::property_tree::path("/Filter", '\0'));
            streams[std::stoull(entry.first.substr(4))] = info;
        }
    }
    return streams;
}

// The filter names of a stream, references resolved; false when the entry
// is not a name or an array of names.
bool FilterNames(const COS::Document& document, const COS::Object& stream, std::vector<std::string>& names)
{
    COS::ConstObjectPtr filter = stream.dictionary.Get("Filter");
    if (!filter)
        return true;
    if (filter->type == COS::Object::Reference)
        filter = document.ReadIndirectObject(*filter);
    if (filter->type == COS::Object::Name) {
        names.push_back(filter->text);
        return true;
    }
    if (filter->type != COS::Object::Array)
        return false;
    for (std::size_t i = 0; i < filter->array.Size(); ++i) {
        COS::ConstObjectPtr name = filter->array[i];
        if (name->type == COS::Object::Reference)
            name = document.ReadIndirectObject(*name);
        if (name->type != COS::Object::Name)
            return false;
        names.push_back(name->text);
    }
    return true;
}

// Filters whose output both readers must produce byte for byte.
bool GeneralPurpose(const std::string& name)
{
    static const std::set<std::string> kNames = {"ASCIIHexDecode", "ASCII85Decode", "LZWDecode",
                                                 "FlateDecode",    "RunLengthDecode", "AHx",
                                                 "A85",            "LZW",             "Fl",
                                                 "RL"};
    return kNames.count(name) != 0;
}

// Streams known to decode differently from qpdf, by file and object number
// (0: every stream of the file).
struct ExpectedDifference {
    const char* file;
    COS::ObjNo objNo;
    const char* reason;
};
const ExpectedDifference kExpectedDifferences[] = {
    // A wrong /Length: both readers search for "endstream"; our data ends
    // before the end-of-line that precedes the keyword, qpdf's keeps it.
    {"pdfium-named-dests.pdf", 21, "recovered length excludes the EOL before endstream"},
    {"pdfium-named-dests.pdf", 22, "recovered length excludes the EOL before endstream"},
    {"pdfium-bookmarks-circular.pdf", 21, "recovered length excludes the EOL before endstream"},
    {"pdfium-bookmarks-circular.pdf", 22, "recovered length excludes the EOL before endstream"},
    {"pdfassoc-pdf20-utf8.pdf", 17, "recovered length excludes the EOL before endstream"},
    {"pdfassoc-pdf20-utf8.pdf", 18, "recovered length excludes the EOL before endstream"},
    {"fmtc-T02-05-01_003_Stream-BT-and-ET-missing.pdf", 4, "recovered length excludes the EOL before endstream"},
    // "stream" followed by a space and the data on the same line: our data
    // starts after the keyword, qpdf's after the space (both as long as
    // /Length); the content reads the same.
    {"qpdf-stream-line-enders.pdf", 6, "data right after the keyword starts at the space for us"},
    // A font program whose Flate data breaks off: we refuse the stream (the
    // font code takes what decoded), qpdf gives what decoded.
    {"pdfjs-issue11651.pdf", 8, "damaged Flate data decoded leniently by qpdf"},
    // Fuzzed data: we refuse corrupt ASCII85 groups and damaged Flate data and
    // drop a lone hex digit without ">", where qpdf keeps what it can.
    {"pdfjs-poppler-90-0-fuzzed.pdf", 0, "corrupt filter data decoded leniently by qpdf"},
};

bool IsExpectedDifference(const std::string& file, COS::ObjNo objNo)
{
    for (const ExpectedDifference& difference : kExpectedDifferences)
        if (file == difference.file && (difference.objNo == 0 || objNo == difference.objNo))
            return true;
    return false;
}

class CorpusDecode : public COS::Testing::DocumentTest {
protected:
    void SetUp() override
    {
        COS::Testing::DocumentTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "corpusdecode-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(&pattern[0]));
        m_Dir = pattern;
    }
    void TearDown() override
    {
        if (!m_Dir.empty())
            std::filesystem::remove_all(m_Dir);
        COS::Testing::DocumentTest::TearDown();
    }

    std::string m_Dir;
};

} // namespace

TEST_F(CorpusDecode, EveryStreamQpdfDecodesDecodesToTheSameBytes)
{
    std::vector<CorpusFile> files = COS::Testing::ListCorpus();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;

    std::size_t compared = 0, filtered = 0, imageDecodes = 0;
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = file.path;
        std::string bytes = ReadFile(path); // the stream works on these bytes in place
        std::unique_ptr<COS::Document> document;
        try {
            IO::Stream::Ptr stream = boost::make_shared<IO::StringBuffer>(bytes);
            COS::SecurityHandler::Ptr handler =
                boost::make_shared<COS::StandardSecurityHandler>(file.password.bytes);
            document.reset(new COS::Document(stream, false, handler, 0, COS::Options(), nullptr));
        } catch (const CEL::Errors&) {
            continue; // which files open is the round-trip test's concern
        }

        // One qpdf run per file, in a directory of its own.
        const std::string dir = m_Dir + "/" + std::to_string(compared + imageDecodes) + "-" + file.name;
        std::filesystem::create_directory(dir);
        const std::map<COS::ObjNo, QpdfStream> theirs = QpdfDecode(path, file.password, dir);

        std::vector<COS::ObjID> ids;
        document->GetExistingIndirectObjects(ids, 0, std::numeric_limits<std::size_t>::max());
        for (const COS::ObjID& id : ids) {
            COS::ObjectPtr object;
            std::vector<std::string> names;
            try {
                object = document->ReadIndirectObject(id);
                if (object->type != COS::Object::Stream || !FilterNames(*document, *object, names))
                    continue;
            } catch (const CEL::Errors&) {
                continue; // a damaged object has nothing to decode
            }
            bool general = true;
            for (const std::string& name : names)
                general = general && GeneralPurpose(name);

            if (!general) {
                // Image codecs and anything else: an answer or an error.
                try {
                    document->DecodeIndirectObject(*object);
                } catch (const CEL::Errors&) {
                }
                ++imageDecodes;
                continue;
            }
            const auto found = theirs.find(id.objNo);
            if (found == theirs.end() || !found->second.decoded)
                continue; // qpdf could not decode it either: nothing to compare with
            const std::string expected = ReadFile(found->second.dataFile);
            std::string ours;
            try {
                document->DecodeIndirectObject(*object);
                ours = object->text;
            } catch (const CEL::Errors& e) {
                EXPECT_TRUE(IsExpectedDifference(file.name, id.objNo))
                    << "object " << id.objNo << ": qpdf decodes it, we fail: " << CEL::ToStr(e.Print(true), '?');
                continue;
            }
            if (!IsExpectedDifference(file.name, id.objNo)) {
                EXPECT_TRUE(ours == expected) << "object " << id.objNo << ": " << ours.size() << " bytes, qpdf "
                                              << expected.size();
            }
            ++compared;
            if (!names.empty())
                ++filtered;
        }
        std::filesystem::remove_all(dir);
    }
    EXPECT_GT(filtered, 100u);
    std::printf("[ corpus ] %zu streams compared with qpdf (%zu filtered), %zu image-codec streams decoded or "
                "refused\n",
                compared, filtered, imageDecodes);
}

} // namespace QVT_UNITY_ID
