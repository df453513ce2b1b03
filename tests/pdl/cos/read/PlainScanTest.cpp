// Objects told plain from their bytes (PlainScan, Document::FindPlainText):
// what a copy may take as it stands but for its references and null entries,
// and everything the reader would read otherwise, which the scan refuses.
#include "pdl/cos/DocumentTestSupport.h"

#include <filesystem>

#include "pdl/cos/SameSyntax.h"
#include "pdl/cos/read/PlainScan.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/io/IoTestSupport.h"
#include "tests/fuzz/PlainScanFuzzSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

const unsigned kDepth = 32;

class PlainScanFiles : public WarningsTest {
protected:
    // Checks every object of the file that FindPlainText takes; returns how
    // many it took.
    std::size_t CheckTaken(const std::string& path)
    {
        boost::shared_ptr<Document> doc;
        try {
            doc = OpenBytes(ReadFile(path));
        } catch (const CEL::Errors&) {
            return 0;
        }
        std::vector<ObjID> ids;
        doc->GetCRT().GetExisting(ids, 0, 0);
        PlainText plain;
        std::size_t taken = 0;
        for (const ObjID& id : ids) {
            if (!doc->FindPlainText(id, plain))
                continue;
            ++taken;
            std::vector<ObjID> mapped;
            std::string text;
            RenumberPlainText(
                plain,
                [&](ObjID& reference) {
                    if (!doc->GetCRT().Exists(reference))
                        return false;
                    mapped.push_back(reference);
                    return true;
                },
                text);
            Warnings().clear();
            const ObjectPtr read = doc->ReadIndirectObject(id);
            EXPECT_TRUE(Warnings().empty()) << path << " " << id.objNo;
            const boost::shared_ptr<std::string> data(new std::string(text));
            Reader strict(IO::InputStream::ConstPtr(new IO::ConstStringBuffer(*data)), nullptr, 7, true);
            const ObjectPtr again = strict.Read(false, false);
            std::string why;
            EXPECT_TRUE(SyntaxTesting::SameSyntax(*read, *again, why, false))
                << path << " " << id.objNo << ": " << why << " in " << text;
            std::vector<ObjID> walked;
            WalkReferences(*read, walked);
            EXPECT_EQ(walked, mapped) << path << " " << id.objNo;
        }
        return taken;
    }
};

// The scan of a text from its start; the marks as "start-end:entry:ref" where
// entry is '-' in an array, and ref is "N G" or "null".
bool Scan(const std::string& text, std::string* marks = nullptr, std::size_t* end = nullptr)
{
    std::vector<PlainScan::Mark> found;
    PlainScan scan(text, 0, kDepth, &found);
    std::size_t begin = 0;
    const bool taken = scan.Container(begin);
    if (end)
        *end = scan.Position();
    if (marks) {
        marks->clear();
        for (const PlainScan::Mark& mark : found) {
            *marks += std::to_string(mark.start) + "-" + std::to_string(mark.end) + ":" +
                      (mark.entry == std::string::npos ? std::string("-") : std::to_string(mark.entry)) + ":" +
                      (mark.reference ? std::to_string(mark.id.objNo) + " " + std::to_string(mark.id.genNo)
                                      : std::string("null")) +
                      " ";
        }
    }
    return taken;
}

} // namespace

TEST(PlainScan, TakesPlainContainersWithTheirMarks)
{
    struct Case {
        const char* text;
        const char* marks;
    } cases[] = {
        {"<</A 1 0 R/B[2 0 R 3 1 R]>> ", "5-10:2:1 0 13-18:-:2 0 19-24:-:3 1 "},
        {"<< /A null /B [null] /C << /D null >> >> ", "6-10:3:null 30-34:27:null "},
        {"[1 2 R] ", "1-6:-:1 2 "},
        // Numbers that are not a reference stay numbers.
        {"[1 2 3 /R 4 5] ", ""},
        {"<< /S (a\\(b\\)\\\\ \\101\\n\\\n\\t) /H <48 65> /N -1.5 /T true /F false >> ", ""},
        {"[(x(y)z)<>()]", ""},
        // Every plain number: the reader keeps its text, the writer writes it so.
        {"[.5 5. -.5 +0 -0.0 123456789012345 -1234567890.12345] ", ""},
        {"<</Kids[5 0 R]>>\n12 0 R", "8-13:-:5 0 "},
        // Keys alike in their first bytes or their length are other keys.
        {"<< /Ab 1 /Ac 2 /A 3 /B 4 /Abc 5 /C << /Ab 6 >> >> ", ""},
    };
    for (const Case& c : cases) {
        std::string marks;
        EXPECT_TRUE(Scan(c.text, &marks)) << c.text;
        EXPECT_EQ(c.marks, marks) << c.text;
    }
    std::size_t end = 0;
    EXPECT_TRUE(Scan("<</Kids[5 0 R]>>\n12 0 R", nullptr, &end));
    EXPECT_EQ(16u, end) << "the object ends where its dictionary closes";
}

// Each of these the reader reads otherwise than its bytes say, repairs with
// a warning, or reads as something else than a dictionary or an array.
TEST(PlainScan, RefusesWhatTheReaderTakesOtherwise)
{
    const char* cases[] = {
        "<< /A 1 % comment\n >> ",
        "<< /A#20B 1 >> ",
        "<< /A 1 /A 2 >> ",
        "<< /Ab 1 /Ac 2 /Ab 3 >> ",
        "<< /A (a\rb) >> ",
        "<< /A (a\\qb) >> ",
        "<< /A <4> >> ",
        "<< /A <4g> >> ",
        "<< /A (open >> ",
        "<< /A [1 2 >> ] >> ",
        "<< /A 1 ] >> ",
        "<< 1 2 >> ",
        "<< /A >> ",
        "<< /A def >> ",
        "<< /A 4- >> ",
        "<< /A 1.2.3 >> ",
        "<< /A - >> ",
        "<< /A +. >> ",
        "<< /A 5 0R >> ",
        "<< /A 1234567890 0 R >> ",
        "<< /A 1 12345 R >> ",
        "<< /A { } >> ",
        "<< /A 1 >> stream\nabc\nendstream",
        "<< /A 1 >> % a comment, then\nstream\nabc\nendstream",
        "[<< /A 1 >> stream\nabc\nendstream]",
        "/Name ",
        "12 ",
        "(string) ",
        "<< /A 1 ",
        "[1 2 ",
        "<< /A [1 0 R] ",
    };
    for (const char* text : cases)
        EXPECT_FALSE(Scan(text)) << text;

    std::string deep, many = "<<";
    for (unsigned i = 0; i <= kDepth + 1; ++i)
        deep += "[";
    for (unsigned i = 0; i <= kDepth + 1; ++i)
        deep += "]";
    EXPECT_FALSE(Scan(deep + " ")) << "nested too deep";
    for (int i = 0; i < 200; ++i)
        many += " /K" + std::to_string(i) + " 1";
    EXPECT_FALSE(Scan(many + " >> ")) << "a dictionary of many keys is read";
}


// Every object of the test files, as they are and put into object streams
// by qpdf, that FindPlainText takes reads without a warning, and its text
// with the marks applied (references kept where they exist, null entries
// left out) reads, strictly, as exactly that object: a copy that takes the
// text holds what a copy of the object read would hold. The references come
// in the order a walk over the object meets them.
TEST_F(PlainScanFiles, TakenObjectsReadAsTheirTextInTestFiles)
{
    if (!HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    const PDL::Testing::ScratchDir scratch;
    std::size_t inTheFile = 0, packed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QVT_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".pdf")
            continue;
        const std::string copy = (scratch.Path() / entry.path().filename()).string();
        RunCommand("qpdf --object-streams=generate '" + entry.path().string() + "' '" + copy + "' 2>/dev/null");
        inTheFile += CheckTaken(entry.path().string());
        packed += CheckTaken(copy);
    }
    EXPECT_GT(inTheFile, 20u);
    EXPECT_GT(packed, 20u);
}
