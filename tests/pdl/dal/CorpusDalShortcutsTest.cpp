// The document layer's shortcuts give the general code's answer (see
// tests/fuzz/DalShortcutsFuzzSupport.h and GlyphCacheFuzzSupport.h) on every
// seed of their fuzz targets and of the document target, and on every file
// of the shared corpus and of the files that show faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/DalTestSupport.h"
#include "support/FuzzSeeds.h"
#include "tests/fuzz/DalShortcutsFuzzSupport.h"
#include "tests/fuzz/GlyphCacheFuzzSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL;
using COS::Testing::PdfText;
using DAL::Testing::DalTest;

class CorpusDalShortcuts : public DalTest {};

std::string Check(const std::string& bytes, const std::string* password = nullptr)
{
    return FuzzTesting::RunDalShortcutsInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                             password);
}

TEST_F(CorpusDalShortcuts, SeedsOfTheFuzzTargets)
{
    for (const char* target : {"cos_shortcuts", "document"})
        EXPECT_LT(0u, QvtTest::ForEachFuzzSeed(target, [](const std::uint8_t* data, std::size_t size) {
            EXPECT_EQ("", FuzzTesting::RunDalShortcutsInput(data, size));
        })) << target;
    EXPECT_LT(0u, QvtTest::ForEachFuzzSeed("glyph_cache", [](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", Rendering::FuzzTesting::RunGlyphCacheInput(data, size));
    }));
}

TEST_F(CorpusDalShortcuts, EveryFileOfTheCorpusAndTheFaults)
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

// The walk up the page tree, each node built once, on a tree of its own:
// page 1 takes its entries from its parent and its grandparent, which a
// loop of /Parent leads back to; pages 2 to 5 name as their /Parent a
// stream, the catalog, an object that cannot be read and a node without
// /Kids; page 6 names a node under which it is not listed.
TEST_F(CorpusDalShortcuts, TheWalkUpThePageTreeFindsWhatNodesBuiltAnewFind)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [16 0 R 5 0 R 8 0 R 10 0 R 13 0 R 17 0 R] /Count 6 /MediaBox [0 0 300 300] "
                "/Rotate 90 /Resources << /Font << /F1 7 0 R >> >> /Parent 16 0 R >>")
        .Obj(3, "<< /Type /Page /Parent 16 0 R /Contents 4 0 R >>")
        .Stream(4, "", "BT /F1 24 Tf 20 200 Td (One) Tj ET")
        .Obj(5, "<< /Type /Page /Parent 4 0 R /Contents 4 0 R >>")
        .Obj(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(8, "<< /Type /Page /Parent 1 0 R /Contents 4 0 R >>")
        .Obj(10, "<< /Type /Page /Parent 11 0 R /Contents 4 0 R >>")
        .Obj(11, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 100 100")
        .Obj(13, "<< /Type /Page /Parent 14 0 R /Contents 4 0 R >>")
        .Obj(14, "<< /Type /Pages /Count 1 /MediaBox [0 0 100 100] >>")
        .Obj(16, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Parent 2 0 R /CropBox 15 0 R >>")
        .Obj(15, "[10 10 200 200]")
        .Obj(17, "<< /Type /Page /Parent 16 0 R /Contents 4 0 R >>")
        .XRef("/Size 18 /Root 1 0 R");
    const Document::Ptr document = OpenBytes(pdf.Text());
    ASSERT_EQ(6u, document->GetPagesNum());
    for (std::uint32_t n = 1; n <= 6; ++n)
        EXPECT_EQ("", FuzzTesting::CheckWalkUp(*document, n)) << n;
    const Page::PageHandle first = document->GetPage(1)->GetPageADP();
    EXPECT_EQ("15 0 R", FuzzTesting::HandleText(GetInheritedElement_CropBox(first)));
    EXPECT_EQ("[ 0 0 300 300 ]", FuzzTesting::HandleText(GetInheritedElement_MediaBox(first)));
    EXPECT_EQ("90", FuzzTesting::HandleText(GetInheritedElement_Rotate(first)));
    for (std::uint32_t n = 2; n <= 5; ++n)
        EXPECT_EQ("none", FuzzTesting::HandleText(GetInheritedElement_Rotate(document->GetPage(n)->GetPageADP())))
            << n;
}

// The files mended in the faults folder's next/, which the corpus check
// reads once they move to hostile/: objects the table places inside
// another's text.
TEST_F(CorpusDalShortcuts, TheFilesOfObjectsInsideOthers)
{
    for (const char* name :
         {"delete-prefilter-overlap-annot-lost.pdf", "delete-prefilter-object-in-string-popup-lost.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = COS::Testing::MendedFaultFile(name);
        if (path.empty()) {
            std::printf("skipped %s: not in the faults folder\n", name);
            continue;
        }
        EXPECT_EQ("", Check(COS::Testing::ReadFile(path)));
    }
}

} // namespace QVT_UNITY_ID
