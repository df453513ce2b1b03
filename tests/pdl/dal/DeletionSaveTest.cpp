// Saves after a page deletion. An object the deletion does not change is
// written as a plain save writes it: one that cannot be read (its object
// stream's data is damaged) does not stop the save. A full save holds
// nothing that only the deleted pages reached, nor the outline items and
// annotations the deletion removed, while what the source itself held
// unreachable stays; undo and redo give back what a save then writes.
#include <gtest/gtest.h>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/PageTreeSupport.h"
#include "pdl/dal/document/Outline.h"
#include "support/QpdfCheck.h"
#include "support/TestPaths.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// The object numbers `qpdf --show-xref` lists in use (types 1 and 2), but
// the object streams and the cross-reference stream that a save numbers
// anew.
std::set<int> QpdfObjectsInUse(const std::string& path)
{
    std::set<int> numbers, containers;
    std::istringstream lines(Qpdf("--show-xref " + path));
    const std::regex entry("^(\\d+)/\\d+: (uncompressed|compressed)"), container("stream = (\\d+)");
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, match, entry))
            numbers.insert(std::stoi(match[1].str()));
        if (std::regex_search(line, match, container))
            containers.insert(std::stoi(match[1].str()));
    }
    const std::string bytes = ReadFile(path);
    const std::size_t start = bytes.rfind("startxref");
    if (start != std::string::npos) {
        const std::size_t offset = std::stoul(bytes.substr(start + 9));
        if (offset < bytes.size() && bytes.compare(offset, 4, "xref") != 0)
            containers.insert(std::stoi(bytes.substr(offset)));
    }
    for (int number : containers)
        numbers.erase(number);
    return numbers;
}

// Every object of a file as qpdf writes it, uncompressed, one text.
std::string QpdfText(const std::string& path)
{
    return Qpdf("--qdf --object-streams=disable " + path + " -");
}

// The text of every page, as one line.
std::string PageText(const std::string& path)
{
    std::string text = RunCommand("pdftotext " + path + " - 2>/dev/null");
    std::replace(text.begin(), text.end(), '\f', ' ');
    return Compact(text);
}

class DeletionSave : public PageTreeTestBase {};

// A form whose /DR fonts lie in an object stream with a bit flipped midway
// through its Flate data: no font of it can be read. A plain save appends
// nothing of them; after the deletion of page 2, plain or deep, the save
// to a new file and the one in place write the page that stays and its
// field drawn by its appearance, the fonts left out of /DR with a warning,
// as qpdf --pages does.
TEST_F(DeletionSave, ObjectsOfADamagedObjectStreamDoNotStopTheSave)
{
    const std::string source = std::string(QVT_TEST_DATA_DIR) + "/form-fonts-in-damaged-object-stream.pdf";
    const std::string bytes = ReadFile(source);
    {
        Document::Ptr doc = OpenBytes(bytes, 0, "plain.pdf");
        const std::string path = FilePath("plain-saved.pdf");
        doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_EQ(bytes, ReadFile(path));
    }
    for (const bool deep : {false, true}) {
        for (const bool inPlace : {false, true}) {
            const std::string name = std::string(deep ? "deep" : "plain") + (inPlace ? "-in-place" : "-to-file");
            SCOPED_TRACE(name);
            Document::Ptr doc = OpenBytes(bytes, 0, name + ".pdf");
            doc->DeletePages(2, 1, deep);
            const std::string path = SaveEitherWay(*doc, name, inPlace);
            EXPECT_TRUE(QvtTest::QpdfReadsSave(path, source, nullptr, QvtTest::QpdfJudges::Warnings));
            EXPECT_EQ("1", Compact(Qpdf("--show-npages " + path)));
            EXPECT_EQ("Page one keeps the form Ada", PageText(path));
            const std::string text = QpdfText(path);
            EXPECT_NE(std::string::npos, text.find("/V (Ada)"));
            EXPECT_EQ(std::string::npos, text.find("Page two"));
            EXPECT_EQ(1u, doc->GetPagesNum());
        }
    }
}

// Three pages with an outline item each. Page 2 alone uses a font (12)
// with its descriptor (13), and lists a link (14) whose action (15) is
// indirect; its outline item (22) has an indirect action (23). Pages 1 and
// 2 share a font (11). Objects 30 and 31 are the source's own unreachable
// objects, 30 naming 31 and the shared font.
std::string ReachFixture()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 300 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Resources << /Font << /F1 11 0 R >> >> >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R /Resources << /Font << /F1 11 0 R /F2 12 0 R >> >> "
                "/Annots [14 0 R] >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R /Contents 8 0 R /Resources << /Font << /F1 11 0 R >> >> >>")
        .Stream(6, "", "BT /F1 18 Tf 20 150 Td (Kept one) Tj ET")
        .Stream(7, "", "BT /F2 18 Tf 20 150 Td (Secret two) Tj ET")
        .Stream(8, "", "BT /F1 18 Tf 20 150 Td (Kept three) Tj ET")
        .Obj(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Oblique /FontDescriptor 13 0 R >>")
        .Obj(13, "<< /Type /FontDescriptor /FontName /Courier-Oblique /Flags 98 /ItalicAngle -12 >>")
        .Obj(14, "<< /Type /Annot /Subtype /Link /Rect [20 20 120 40] /A 15 0 R >>")
        .Obj(15, "<< /S /URI /URI (https://example.org/secret) >>")
        .Obj(20, "<< /Type /Outlines /First 21 0 R /Last 24 0 R /Count 3 >>")
        .Obj(21, "<< /Title (Kept One) /Parent 20 0 R /Next 22 0 R /Dest [3 0 R /Fit] >>")
        .Obj(22, "<< /Title (Secret Two) /Parent 20 0 R /Prev 21 0 R /Next 24 0 R /A 23 0 R >>")
        .Obj(23, "<< /S /GoTo /D [4 0 R /Fit] >>")
        .Obj(24, "<< /Title (Kept Three) /Parent 20 0 R /Prev 22 0 R /Dest [5 0 R /Fit] >>")
        .Obj(30, "<< /Orphan true /Next 31 0 R /Font 11 0 R >>")
        .Obj(31, "<< /Orphan (named by the other) >>")
        .Obj(9, "<< /Title (Reach) >>")
        .XRef("/Size 32 /Root 1 0 R /Info 9 0 R");
    return pdf.Text();
}

// What page 2 alone reached, its outline item and what that reached.
const std::set<int> kOnlyPageTwo{4, 7, 12, 13, 14, 15, 22, 23};

// A full save after the deletion of page 2, plain or deep, to a new file or
// (deep) in place, holds nothing of page 2, of its outline item or its
// link; the shared font and the source's own unreachable objects stay. An
// in-place save after a plain deletion appends to the file and so keeps
// the earlier revision whole. Undone, the deletion leaves everything to
// the save; done again, nothing of page 2; a save keeps the next edits'
// undo and redo.
TEST_F(DeletionSave, AFullSaveHoldsNothingThatOnlyTheDeletedPageReached)
{
    const std::string source = FilePath("source.pdf");
    WriteFile(source, ReachFixture());
    const std::set<int> all = QpdfObjectsInUse(source);
    std::set<int> kept;
    for (int number : all)
        if (kOnlyPageTwo.count(number) == 0)
            kept.insert(number);
    struct Case {
        const char* label;
        bool deep, inPlace;
        // 0: delete; 1: delete, undo; 2: delete, undo, redo.
        int steps;
    };
    const Case cases[] = {
        {"plain-to-file", false, false, 0}, {"deep-to-file", true, false, 0}, {"deep-in-place", true, true, 0},
        {"undone", true, false, 1},         {"redone", true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Document::Ptr doc = OpenBytes(ReachFixture(), 4, std::string(c.label) + ".pdf");
        doc->TakeSnapshot();
        doc->DeletePages(2, 1, c.deep);
        if (c.steps >= 1)
            doc->Undo(true);
        if (c.steps == 2)
            doc->Redo();
        const std::string path = SaveEitherWay(*doc, c.label, c.inPlace);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(path, source, nullptr, QvtTest::QpdfJudges::Warnings));
        // The source's own unreachable objects 30 and 31 among them.
        EXPECT_EQ(c.steps == 1 ? all : kept, QpdfObjectsInUse(path));
        const std::string text = QpdfText(path);
        for (const char* secret : {"Secret Two", "Courier-Oblique", "example.org"})
            EXPECT_EQ(c.steps != 1, text.find(secret) == std::string::npos) << secret;
        EXPECT_EQ(c.steps == 1 ? "Kept one Secret two Kept three" : "Kept one Kept three", PageText(path));
        // The next edits undo and redo.
        const std::uint32_t pages = doc->GetPagesNum();
        doc->TakeSnapshot();
        doc->DeletePages(1, 1, true);
        doc->Undo(true);
        EXPECT_EQ(pages, doc->GetPagesNum());
        doc->Redo();
        EXPECT_EQ(pages - 1, doc->GetPagesNum());
    }
    // A plain deletion saved in place is an update: the file before it stays.
    Document::Ptr doc = OpenBytes(ReachFixture(), 0, "update.pdf");
    doc->DeletePages(2, 1, false);
    doc->Save(nullptr);
    const std::string saved = ReadFile(FilePath("update.pdf"));
    EXPECT_EQ(ReachFixture(), saved.substr(0, ReachFixture().size()));
    EXPECT_TRUE(QvtTest::QpdfReadsSave(FilePath("update.pdf"), source, nullptr, QvtTest::QpdfJudges::Warnings));
}

// The shared fault file: after a deep deletion of page 2 and a save to a new
// file, neither its outline item nor its font is in the file; the save holds
// no more objects than qpdf --pages writes of pages 1 and 3.
TEST_F(DeletionSave, TheFaultFilesSaveHoldsNothingOfTheDeletedPage)
{
    const std::string path = COS::Testing::CorpusFaultFile("hostile/delete-page-full-save-keeps-what-only-it-reached.pdf");
    if (path.empty())
        GTEST_SKIP() << "no hostile/delete-page-full-save-keeps-what-only-it-reached.pdf in the faults folder";
    Document::Ptr doc = OpenBytes(ReadFile(path), 0, "fault.pdf");
    doc->DeletePages(2, 1, true);
    const std::string saved = FilePath("fault-saved.pdf");
    doc->SaveTo(FileStream(saved, true), nullptr);
    EXPECT_TRUE(QvtTest::QpdfReadsSave(saved, path, nullptr, QvtTest::QpdfJudges::Warnings));
    const std::string text = QpdfText(saved);
    for (const char* secret : {"Secret Two", "Courier-Oblique", "/URI"})
        EXPECT_EQ(std::string::npos, text.find(secret)) << secret;
    const std::string peer = FilePath("fault-qpdf.pdf");
    Qpdf(path + " --pages . 1,3 -- " + peer);
    const std::regex header("\n\\d+ 0 obj");
    const auto count = [&](const std::string& qdf) {
        return std::distance(std::sregex_iterator(qdf.begin(), qdf.end(), header), std::sregex_iterator());
    };
    EXPECT_LE(count(text), count(QpdfText(peer)));
}

// The outline items as qpdf reads them, depth first: each item's title,
// whether its destination's first value is a reference (else that value)
// and the page number it names ("null" for none), one line each.
std::vector<std::string> QpdfOutlineTargets(const std::string& path)
{
    using boost::property_tree::ptree;
    const QvtTest::QpdfCheckRun run = QvtTest::RunQpdf({"--json", "--json-key=outlines"}, path, nullptr, false);
    std::vector<std::string> lines;
    ptree root;
    std::istringstream in(run.output);
    try {
        boost::property_tree::read_json(in, root);
    } catch (const boost::property_tree::json_parser_error&) {
        return lines;
    }
    const auto outlines = root.get_child_optional("outlines");
    if (!outlines)
        return lines;
    static const std::regex reference("\\d+ \\d+ R");
    std::vector<const ptree*> pending{&*outlines};
    while (!pending.empty()) {
        const ptree& items = *pending.back();
        pending.pop_back();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const ptree& item = it->second;
            const auto dest = item.get_child_optional("dest");
            const std::string first = dest && !dest->empty() ? dest->front().second.data() : "?";
            lines.push_back(item.get("title", std::string("?")) + ": " +
                            (std::regex_match(first, reference) ? "a reference" : first) + " to page " +
                            item.get("destpageposfrom1", std::string("?")));
            if (const auto kids = item.get_child_optional("kids"))
                pending.push_back(&*kids);
        }
    }
    return lines;
}

// The shared fault file: page 1 is object 2, and outline item A, which
// leads there, stays for its child's sake after pages 1 and 2 are deleted.
// Whichever way they are deleted and saved, A's destination names no page,
// as qpdf --pages writes it, rather than the object stream that a full save
// once numbered 2; B's names the page that stays, and mutool reads the
// outline as it reads qpdf's.
TEST_F(DeletionSave, AReferenceToADeletedPageIsWrittenAsNull)
{
    const std::string path =
        COS::Testing::CorpusFaultFile("hostile/delete-pages-full-save-dest-names-object-stream.pdf");
    if (path.empty())
        GTEST_SKIP() << "no hostile/delete-pages-full-save-dest-names-object-stream.pdf in the faults folder";
    const std::string peer = FilePath("qpdf-pages.pdf");
    Qpdf(path + " --pages . 3 -- " + peer);
    const std::string peerOutline = RunCommand("mutool show " + peer + " outline 2>/dev/null");
    for (const bool deep : {false, true}) {
        for (const bool inPlace : {false, true}) {
            const std::string name = std::string(deep ? "deep" : "plain") + (inPlace ? "-in-place" : "-to-file");
            SCOPED_TRACE(name);
            Document::Ptr doc = OpenBytes(ReadFile(path), 0, name + ".pdf");
            doc->DeletePages(1, 2, deep);
            const std::string saved = SaveEitherWay(*doc, name, inPlace);
            EXPECT_TRUE(QvtTest::QpdfReadsSave(saved, path));
            const std::vector<std::string> targets = QpdfOutlineTargets(saved);
            EXPECT_EQ((std::vector<std::string>{"A to page one: null to page null",
                                                "B to page three: a reference to page 1"}),
                      targets);
            const std::string outline = RunCommand("mutool show " + saved + " outline 2>/dev/null");
            EXPECT_EQ(peerOutline.substr(0, outline.size()), outline);
        }
    }
}

// Two pages, page 1 object 3; outline item 6 leads to page 1 and stays for
// its child's sake, which leads to page 2. Object 2000000, which the
// catalog names, spreads the numbers too far apart for a table to list
// every number between.
std::string FarNumbersFixture()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /Far 2000000 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(5, "<< /Type /Outlines /First 6 0 R /Last 6 0 R /Count 2 >>")
        .Obj(6, "<< /Title (To one) /Parent 5 0 R /Dest [3 0 R /Fit] /First 7 0 R /Last 7 0 R /Count 1 >>")
        .Obj(7, "<< /Title (To two) /Parent 6 0 R /Dest [4 0 R /Fit] >>")
        .Obj(2000000, "<< /Far true >>")
        .XRef("/Size 2000001 /Root 1 0 R");
    return pdf.Text();
}

// After page 1 is deleted and the document saved, to a new file (written
// anew) or in place (an update), a later edit of item 6 and a new page, saved
// in place, never give the deleted page's number to a new object while the
// item still names it: the item leads to no page, its child to page 1, and
// the new page is page 2 for every reader.
TEST_F(DeletionSave, ObjectsMadeAfterADeletionTakeNoNumberAReferenceNames)
{
    const std::string source = FilePath("far.pdf");
    WriteFile(source, FarNumbersFixture());
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "to a file, then in place" : "in place twice");
        const std::string name = toFile ? "far-to-file" : "far-in-place";
        Document::Ptr doc = OpenBytes(FarNumbersFixture(), 0, name + ".pdf");
        doc->DeletePages(1, 1, false);
        const std::string saved = SaveEitherWay(*doc, name, !toFile);
        doc->GetOutline(0)->SetTitle(L"Still to one");
        doc->AddPage(2);
        doc->Save(nullptr);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(saved, source));
        EXPECT_EQ((std::vector<std::string>{"Still to one: null to page null", "To two: a reference to page 1"}),
                  QpdfOutlineTargets(saved));
        EXPECT_EQ("2", Compact(Qpdf("--show-npages " + saved)));
        EXPECT_EQ(std::string::npos, Qpdf("--show-xref " + saved).find("\n3/0:"));
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
