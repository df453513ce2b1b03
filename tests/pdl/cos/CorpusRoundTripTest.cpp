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
#include "pdl/cos/document/Document.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/Writer.h"
#include "pdl/io/StringBuffer.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "SameSyntax.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

using COS::Testing::CorpusFile;

class CorpusRoundTrip : public COS::Testing::DocumentTest {};

} // namespace

TEST_F(CorpusRoundTrip, EveryObjectOfEveryFileWritesAndReadsBackEqual)
{
    std::vector<CorpusFile> files = COS::Testing::ListCorpus();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;

    std::size_t opened = 0, objects = 0;
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.name);
        std::string bytes = COS::Testing::ReadFile(file.path);
        ASSERT_FALSE(bytes.empty());
        IO::Stream::Ptr stream = boost::make_shared<IO::StringBuffer>(bytes);
        COS::SecurityHandler::Ptr handler = boost::make_shared<COS::StandardSecurityHandler>(file.password.bytes);
        std::unique_ptr<COS::Document> document;
        try {
            document.reset(new COS::Document(stream, false, handler, 0, COS::Options(), nullptr));
        } catch (const CEL::Errors& e) {
            EXPECT_TRUE(COS::Testing::MayFailToOpen(file)) << CEL::ToStr(e.Print(true), '?');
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
