// Every object of every file of the shared development corpus (beside the
// repository, when present) is read through the low-level document, written
// back as PDF syntax and parsed again: the result must equal what was read.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/Error.h"
#include "CEL/Init.h"
#include "CEL/TextConversion.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Document.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/StandardSecurityHandler.h"
#include "pdl/cos/Writer.h"
#include "pdl/io/StringBuffer.h"
#include "SameSyntax.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

const std::string kCorpus = QVT_SHARED_CORPUS_DIR;

// "(empty)" is the empty password, "-" none, \xHH one byte.
std::string UnescapePassword(const std::string& field)
{
    if (field == "-" || field == "(empty)")
        return std::string();
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() + 0 && field[i + 1] == 'x') {
            out += static_cast<char>(std::stoi(field.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

struct CorpusFile {
    std::string name;
    std::string password;
    std::string features;
    std::string headerVersion;
};

std::vector<CorpusFile> ListCorpus()
{
    std::vector<CorpusFile> files;
    std::ifstream manifest(kCorpus + "/MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line); // column names
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        std::string field;
        while (std::getline(row, field, '\t'))
            fields.push_back(field);
        if (fields.size() < 7)
            continue;
        files.push_back({fields[0], UnescapePassword(fields[6]), fields[5], fields[3]});
    }
    return files;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CorpusRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CEL::Initialize().empty());
        ASSERT_TRUE(COS::Initialize({L"/nonexistent-res/"}, L"", nullptr, nullptr, 0).empty());
    }
    void TearDown() override
    {
        COS::UnInitialize();
        CEL::UnInitialize();
    }
};

} // namespace

TEST_F(CorpusRoundTrip, EveryObjectOfEveryFileWritesAndReadsBackEqual)
{
    std::vector<CorpusFile> files = ListCorpus();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << kCorpus;

    std::size_t opened = 0, objects = 0;
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.name);
        std::string bytes = ReadFile(kCorpus + "/" + file.name);
        ASSERT_FALSE(bytes.empty());
        IO::Stream::Ptr stream = boost::make_shared<IO::StringBuffer>(bytes);
        COS::SecurityHandler::Ptr handler = boost::make_shared<COS::StandardSecurityHandler>(file.password);
        std::unique_ptr<COS::Document> document;
        try {
            document.reset(new COS::Document(stream, false, handler, 0, COS::Options(), nullptr));
        } catch (const CEL::Errors& e) {
            // The files that may not open: AES-256 (revisions 5 and 6), headers
            // of versions other than 1.x, and a file without any trailer, whose
            // catalog nothing names.
            bool expected = file.features.find("enc=R5") != std::string::npos ||
                            file.features.find("enc=R6") != std::string::npos ||
                            file.headerVersion.compare(0, 2, "1.") != 0 ||
                            file.name == "pdfium-rebuildxref-notrailer.pdf";
            EXPECT_TRUE(expected) << CEL::ToStr(e.Print(true), '?');
            continue;
        }
        ++opened;
        const PDL::PDFVersion version = document->GetFormat().Version;

        std::vector<COS::ObjID> ids;
        document->GetExistingIndirectObjects(ids, 0, std::numeric_limits<std::size_t>::max());
        for (const COS::ObjID& id : ids) {
            COS::ObjectPtr object;
            try {
                object = document->ReadIndirectObject(id);
            } catch (const CEL::Errors&) {
                continue; // a damaged object that does not read has nothing to write back
            }
            std::string text;
            COS::Writer writer(boost::make_shared<IO::StringBuffer>(text), version);
            writer.Write(*object, nullptr);
            text += " ";
            COS::Reader reader(boost::make_shared<IO::ConstStringBuffer>(text), nullptr, version, false);
            COS::ObjectPtr again = reader.Read(false, true);
            // Byte-exact texts and entry order; only a stream's Length may differ.
            std::string why;
            EXPECT_TRUE(COS::SyntaxTesting::SameSyntax(*object, *again, why))
                << "object " << id.objNo << " " << id.genNo << ": " << why;
            ++objects;
        }
    }
    EXPECT_GT(opened, files.size() / 2);
    EXPECT_GT(objects, 1000u);
}
