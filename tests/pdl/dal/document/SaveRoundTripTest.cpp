// Every file that opens saves, and what it saved opens again with its pages,
// each with its text, and is read by qpdf: the round trip of the round-trip
// fuzz target. Files whose save once opened with other pages are read from
// the faults folder beside a fixture of the same cause; the corpus suites
// go over every file of the shared folders and of ../shared/external.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/DalTestSupport.h"
#include "support/QpdfCheck.h"
#include "tests/fuzz/RoundTripFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class SaveRoundTrip : public DalTest {
protected:
    // A file of the fuzz seeds or the faults folder, or a fixture made
    // here, and the pages it opens with.
    struct Case {
        std::string name;
        std::string bytes;
        std::uint32_t pages;
    };

    // The round trip of each case and qpdf's reading of its save.
    void Check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string file = c.name.find(".pdf") == std::string::npos ? "fixture.pdf" : c.name;
            const Document::Ptr doc = OpenBytes(c.bytes, 0, file, true);
            EXPECT_EQ(c.pages, doc->GetPagesNum());
            std::string saved;
            EXPECT_EQ("", FuzzTesting::RunRoundTripFuzzInput(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                                             c.bytes.size(), &saved));
            EXPECT_TRUE(QvtTest::QpdfReadsSavedBytes(saved, FilePath(file)));
        }
    }

    // The case of a hostile file, when the faults folder holds it.
    static void AddHostile(std::vector<Case>& cases, const std::string& name, std::uint32_t pages)
    {
        const std::string path = COS::Testing::CorpusFaultFile("hostile/" + name);
        if (path.empty())
            std::printf("no %s (../shared/corpus-faults: %s)\n", name.c_str(),
                        COS::Testing::CorpusFaultsDirectory().c_str());
        else
            cases.push_back({name, ReadFile(path), pages});
    }

    // The case of a seed of a fuzz target.
    static Case Seed(const std::string& target, const std::string& name, std::uint32_t pages)
    {
        return {name, ReadFile(std::string(QVT_TEST_DATA_DIR) + "/../fuzz/corpus/" + target + "/" + name), pages};
    }

    // Catalog 1, the page tree's root 2 with `kids`, and page 3 of a line of
    // text (content 4, font 5).
    static PdfText OnePage(const std::string& catalog, const std::string& kids)
    {
        PdfText pdf;
        pdf.Obj(1, catalog)
            .Obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
                    " /Resources << /Font << /F1 5 0 R >> >> >>")
            .Stream(4, "", "BT /F1 12 Tf 20 100 Td (Hi) Tj ET")
            .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        return pdf;
    }
};

// The table reads fine and its catalog's /Pages is junk: no scan replaces
// it, for a scan finds what it finds in other objects' bytes. Here a stream
// holds a catalog's text; the save wrote the catalog before that stream, and
// the scan that its reopen made took the stream's catalog, with a page.
TEST_F(SaveRoundTrip, ACatalogWhosePagesIsNoReferenceIsTakenAsItIs)
{
    std::vector<Case> cases;
    AddHostile(cases, "save-roundtrip-0-to-1-page-unit-443115ada3f7.pdf", 0);
    // A fuzz unit whose save our reader refused with a syntax error.
    cases.push_back(Seed("document", "save-catalog-pages-junk-reopen-fails.pdf", 0));
    PdfText pdf = OnePage("<< /Type /Catalog /Pages ;2 0 R >>", "3 0 R");
    pdf.Stream(6, "", "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n").XRef("/Size 7 /Root 1 0 R");
    cases.push_back({"junk /Pages, a catalog in a stream", pdf.Text(), 0});
    Check(cases);
}

// A node's kid that names the catalog: one object cannot be both, so it is
// the catalog alone, and no page. Read as a page as well (it had no /Type),
// it was saved as the catalog, with /Type /Catalog, and the reopened file
// had a page less.
TEST_F(SaveRoundTrip, AKidThatNamesTheCatalogIsNoPage)
{
    // Without a table: the repaired file is saved in full.
    PdfText pdf = OnePage("<< /Pages 2 0 R >>", "1 0 R 3 0 R");
    pdf.Raw("trailer\n<< /Size 6 /Root 1 0 R >>\n%%EOF\n");
    Check({Seed("document", "save-catalog-listed-as-kid.pdf", 1), {"the catalog a kid of the root", pdf.Text(), 1}});
}

// A table line of a negative offset: its object cannot be read, and the
// full save that the damage calls for leaves it out. The save failed, for
// the object's bytes were looked for before the file.
TEST_F(SaveRoundTrip, AnObjectAtANegativeOffsetIsLeftOutOfTheSave)
{
    PdfText pdf = OnePage("<< /Type /Catalog /Pages 2 0 R >>", "3 0 R");
    pdf.Obj(6, "<< /Producer (fixture) >>").XRef("/Size 7 /Root 1 0 R");
    const std::string line = PdfText::TableLine(pdf.Offset(6), 0, 'n');
    pdf.Text().replace(pdf.Text().rfind(line), line.size(), "-000000100 00000 n \n");
    Check({Seed("document", "save-table-offset-negative.pdf", 2), {"object 6 at -100", pdf.Text(), 1}});
}

// A root read as a node although its last /Type says /Page (its /Kids, not
// empty, make it one), whose kids the walk leaves out: saved with no kids
// and its /Type as read, it read back as a page, and the saved file did not
// open. The repaired node is written as a node.
TEST_F(SaveRoundTrip, ANodeTypedAsAPageLeftWithoutKidsIsSavedAsANode)
{
    std::vector<Case> cases = {Seed("roundtrip", "root-typed-page-lists-itself-unit-a7f91f9d652e.pdf", 0),
                               Seed("roundtrip", "root-typed-page-kid-no-reference-unit-1363d4c9b18f.pdf", 0)};
    for (const std::string contents : {"", " /Contents 3 0 R"}) {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [2 0 R] /Count 1" + contents + " /Type /Page >>")
            .Stream(3, "", "BT ET")
            .XRef("/Size 4 /Root 1 0 R");
        cases.push_back({"a root typed /Page that lists itself" + contents, pdf.Text(), 0});
    }
    Check(cases);
}

// The files of the shared folders: the corpus and the files that show
// faults (the corpus suites' list, with their passwords), and those of the
// faults folder's hostile/ and pending/.
struct SharedFile {
    std::string name;
    std::string path;
    COS::Testing::CorpusPassword password;
};

void PrintTo(const SharedFile& file, std::ostream* out) { *out << file.name; }

std::vector<SharedFile> SharedFiles()
{
    std::vector<SharedFile> files;
    for (const COS::Testing::CorpusFile& file : COS::Testing::ListCorpus())
        files.push_back({file.name, file.path, file.password});
    if (files.empty())
        return files;
    for (const char* folder : {"hostile", "pending"})
        for (const std::string& path : COS::Testing::FaultFolderFiles(folder))
            files.push_back({std::string(folder) + "/" + QvtTest::ListedName(path), path, {}});
    return files;
}

std::string SharedFileTestName(const ::testing::TestParamInfo<SharedFile>& info)
{
    std::string name;
    for (const char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// The files of ../shared/external, the public test files of other projects:
// without that folder, one case that skips, saying so.
std::vector<SharedFile> ExternalFiles()
{
    std::vector<SharedFile> files;
    for (const std::string& path : COS::Testing::FolderPdfFiles(COS::Testing::ExternalDirectory()))
        files.push_back({QvtTest::ListedName(path), path, {}});
    if (files.empty())
        files.push_back({"no_external_folder", "", {}});
    return files;
}

// Files of the shared folders whose round trip fails for a cause not mended
// yet, each with the cause: the round trip still runs and, while it fails,
// the case skips with the reason; once the failure no longer comes, it says
// so. None is listed now: every file of ../shared/external passes (the
// files whose saves qpdf refuses as it refuses the file are QpdfCheck.h's).
struct KnownRoundTripFault {
    const char* file;
    const char* why;
};

const std::vector<KnownRoundTripFault> kKnownRoundTripFaults = {};

const KnownRoundTripFault* FindKnownRoundTripFault(const std::string& name)
{
    for (const KnownRoundTripFault& known : kKnownRoundTripFaults)
        if (name == known.file)
            return &known;
    return nullptr;
}

class CorpusSaveRoundTrip : public DalTest, public ::testing::WithParamInterface<SharedFile> {};

TEST_P(CorpusSaveRoundTrip, OpensSavesAndOpensAgainWithItsPages)
{
    const SharedFile& file = GetParam();
    if (file.path.empty())
        GTEST_SKIP() << "no ../shared/external beside the checkout (nor QVT_SHARED_EXTERNAL_DIR): its files are "
                        "not read";
    const std::string bytes = ReadFile(file.path);
    ASSERT_FALSE(bytes.empty());
    const std::string* password = file.password.given ? &file.password.bytes : nullptr;
    std::string saved;
    std::string fault = FuzzTesting::RunRoundTripFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                           bytes.size(), &saved, password);
    if (!saved.empty()) {
        const ::testing::AssertionResult read = QvtTest::QpdfReadsSavedBytes(saved, file.path, password);
        if (!read)
            fault += (fault.empty() ? "" : "\n") + std::string(read.message());
    }
    const KnownRoundTripFault* known = FindKnownRoundTripFault(QvtTest::ListedName(file.path));
    if (known && !fault.empty())
        GTEST_SKIP() << "known: " << known->why << " (" << fault << ")";
    if (known)
        std::printf("[ known    ] %s passes now: take it out of the known round-trip faults\n", file.name.c_str());
    EXPECT_EQ("", fault);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSaveRoundTrip, ::testing::ValuesIn(SharedFiles()), SharedFileTestName);
INSTANTIATE_TEST_SUITE_P(External, CorpusSaveRoundTrip, ::testing::ValuesIn(ExternalFiles()), SharedFileTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusSaveRoundTrip);

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
