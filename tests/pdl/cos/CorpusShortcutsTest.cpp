// The low-level shortcuts give the general code's answer (see
// tests/fuzz/CosShortcutsFuzzSupport.h) on every seed of their fuzz target
// and of the document target, and on every file of the shared corpus and of
// the files that show faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "support/FuzzSeeds.h"
#include "tests/fuzz/CosShortcutsFuzzSupport.h"

using namespace Talvorennick::PDL;

namespace {

class CorpusShortcuts : public COS::Testing::DocumentTest {};

std::string Check(const std::string& bytes, const std::string* password = nullptr)
{
    return COS::Testing::RunCosShortcutsInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                              password);
}

} // namespace

TEST_F(CorpusShortcuts, SeedsOfTheShortcutAndDocumentTargets)
{
    for (const char* target : {"cos_shortcuts", "document"})
        EXPECT_LT(0u, QvtTest::ForEachFuzzSeed(target, [](const std::uint8_t* data, std::size_t size) {
            EXPECT_EQ("", COS::Testing::RunCosShortcutsInput(data, size));
        })) << target;
}

TEST_F(CorpusShortcuts, EveryFileOfTheCorpusAndTheFaults)
{
    const auto& files = COS::Testing::ListCorpus();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    for (const COS::Testing::CorpusFile& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ("", Check(COS::Testing::ReadFile(file.path), &file.password.bytes));
    }
    for (const std::string& path : COS::Testing::HostileFaultFiles()) {
        SCOPED_TRACE(path);
        EXPECT_EQ("", Check(COS::Testing::ReadFile(path)));
    }
}

TEST_F(CorpusShortcuts, RepairsOfObjectsTheirBytesDoNotShowPlainly)
{
    // Files without a table or trailer, whose catalog and information the
    // repair finds by reading objects: each of these objects says what it is
    // in a way a scan of its bytes must not take for "none of those".
    const char* const pages = "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                              "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] >> endobj\n";
    const char* const objects[] = {
        "1 0 obj << /T#79pe /Catalog /Pages 2 0 R >> endobj\n",
        "1 0 obj << /A (5 0 obj) /Type /Catalog /Pages 2 0 R >> endobj\n",
        "1 0 obj << /A 1 endobj\n5 0 obj /Type /Catalog /Pages 2 0 R >> endobj\n",
        "1 0 obj << /A [1 2] % /B\n /Type /Catalog /Pages 2 0 R >> endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n6 0 obj << /Producer (p) /A /Type >> endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n6 0 obj << /Produc#65r (p) >> endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n6 0 obj [ /Producer (p) ] endobj\n"
        "7 0 obj << /Length 3 >> stream\nabc\nendstream endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 0 R /A 1 /A 2 >> endobj\n",
        // Plain objects, their kinds told from their bytes: a catalog whose
        // /Pages is no reference, information without a parent, a null that
        // the reader leaves out, hexadecimal strings, an object stream.
        "1 0 obj << /Type /Catalog /Pages null >> endobj\n8 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 >> endobj\n8 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n6 0 obj << /Producer <6162> /Title (t) >> endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n6 0 obj << /Producer (p) /Parent 1 0 R >> endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n6 0 obj << /Producer null /ModDate (d) >> endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n6 0 obj << /Type null /Creator (c) >> endobj\n",
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "9 0 obj << /Type /ObjStm /N 1 /First 5 /Length 15 >> stream\n10 0 << /A 1 >>\nendstream endobj\n",
    };
    for (const char* object : objects) {
        SCOPED_TRACE(object);
        EXPECT_EQ("", Check(std::string("%PDF-1.4\n") + object + pages + "%%EOF\n"));
    }
    // A dictionary that the keyword "stream" and its line end follow at the
    // very end of the file: too short for a stream, the reader takes none.
    for (const char* end : {"stream\n", "stream\r\n", "stream\nx"})
        EXPECT_EQ("", Check(std::string("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n") + pages +
                            "6 0 obj << /Producer (p) >>\n" + end))
            << end;
    // An object stream whose dictionary ends just before the bytes the scan
    // looks at end: the keyword "stream" lies beyond them.
    for (std::size_t end = 4088; end <= 4096; ++end) {
        const std::string head = "9 0 obj << /Type /ObjStm /N 1 /First 5 /Length 15 /P (";
        const std::string object = head + std::string(end - head.size() - 4, 'x') + ") >>\nstream\n10 0 << /A 1 >>\n"
                                   "endstream endobj\n";
        SCOPED_TRACE(end);
        EXPECT_EQ("", Check("%PDF-1.4\n" + object + "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n" + pages +
                            "%%EOF\n"));
    }
}
