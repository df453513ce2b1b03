// Saves of files whose page tree, catalog or cross-reference chain is
// damaged, and page-tree edits beside pages the tree hides. Every save reads
// in qpdf (its check finds no error), pdfinfo and mutool with the pages our
// page list has, and an edit completes with the tree as the list says or is
// refused before anything changes. Files from ../shared/corpus-faults
// (skipped where it is missing), each beside a fixture of the same cause.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/DalTestSupport.h"

using namespace QvtTest;

namespace {

namespace Testing = Talvorennick::PDL::COS::Testing;
using Talvorennick::PDL::DAL::Testing::PdfText;

// Page `n` of a fixture under node `parent`: it draws "Page n" (content
// stream n + 100, the font object 99).
void AddPage(PdfText& pdf, int n, int parent)
{
    pdf.Obj(n, "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 200 200] /Contents " +
                   std::to_string(n + 100) + " 0 R /Resources << /Font << /F1 99 0 R >> >> >>")
        .Stream(n + 100, "", "BT /F1 24 Tf 20 100 Td (Page " + std::to_string(n) + ") Tj ET");
}

// The end of a fixture: the font and the cross-reference table.
std::string Finish(PdfText& pdf)
{
    pdf.Obj(99, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>").XRef("/Size 200 /Root 1 0 R");
    return pdf.Text();
}

// A fixture of the objects given by number and text (the catalog 1 among
// them) and of the pages given by number and parent.
std::string FixtureFile(const std::vector<std::pair<int, std::string>>& objects,
                        const std::vector<std::pair<int, int>>& pages)
{
    PdfText pdf("1.7");
    for (const auto& object : objects)
        pdf.Obj(object.first, object.second);
    for (const auto& page : pages)
        AddPage(pdf, page.first, page.second);
    return Finish(pdf);
}

// A fixture whose catalog names root node 2 (/Kids `kids`, /Count 3), with
// the other nodes and the pages.
std::string TreeFile(const std::string& kids, std::vector<std::pair<int, std::string>> nodes,
                     const std::vector<std::pair<int, int>>& pages)
{
    nodes.insert(nodes.begin(), {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                 {2, "<< /Type /Pages /Kids " + kids + " /Count 3 >>"}});
    return FixtureFile(nodes, pages);
}

// "Pages:" of a tool's report; -1 when it gives none (it refused the file).
int PagesLine(const std::string& report)
{
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, 6, "Pages:") == 0)
            return std::atoi(line.c_str() + 6);
    return -1;
}

// The texts of the pages as pdftotext reads them, joined by "|".
std::string Texts(const std::string& path)
{
    std::string joined;
    for (const std::string& text : PageTexts(path))
        joined += (joined.empty() ? "" : "|") + text;
    return joined;
}

// A null among the elements of a /Kids array, as qpdf writes the file.
bool HoldsNullKid(const std::string& path)
{
    std::istringstream lines(Shell("qpdf --qdf --object-streams=disable " + Quote(path) + " - 2>/dev/null"));
    std::string line;
    bool inKids = false;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::string item = start == std::string::npos ? "" : line.substr(start);
        if (item == "/Kids [")
            inKids = true;
        else if (inKids && item == "]")
            inKids = false;
        else if (inKids && item == "null")
            return true;
    }
    return false;
}

class PageTreeSaves : public DocTest {
protected:
    // The path of a hostile file; "" without the folder.
    static std::string Hostile(const std::string& name) { return Testing::CorpusFaultFile("hostile/" + name); }

    // The document of a case: its fixture, else the hostile file of its
    // name; none (the case left out, with a message) without the folder.
    Owned OpenCase(const std::string& name, const std::string& fixture)
    {
        if (!fixture.empty())
            return OpenBytes(fixture);
        const std::string path = Hostile(name);
        if (path.empty()) {
            std::cout << "no hostile/" << name << " in the faults folder: left out\n";
            return Owned(nullptr);
        }
        return Open(path);
    }

    // Saves the document and checks that the peers read the save with
    // `count` pages whose texts are `texts`: qpdf's check finds no error
    // (warnings allowed), qpdf, mutool and pdfinfo count the pages (pdfinfo
    // refuses every file without pages), and our reopen counts them too.
    ::testing::AssertionResult SavedAsListed(QVTDocument document, const std::string& name, int count,
                                             const std::string& texts)
    {
        const std::string path = SaveCopy(document, name);
        const std::string check = Shell("qpdf --check " + Quote(path) + " 2>&1; echo \"status $?\"");
        if (check.find("status 2") != std::string::npos)
            return ::testing::AssertionFailure() << "qpdf refuses the save: " << check;
        const int qpdf = QpdfPages(path);
        const int mutool = PagesLine(Shell("mutool info " + Quote(path) + " 2>/dev/null"));
        const int pdfinfo = PagesLine(Shell("pdfinfo " + Quote(path) + " 2>/dev/null"));
        Owned reopened = Open(path);
        const int ours = Pages(reopened.get());
        if (qpdf != count || mutool != count || ours != count || (count > 0 && pdfinfo != count))
            return ::testing::AssertionFailure() << "pages: qpdf " << qpdf << ", mutool " << mutool << ", pdfinfo "
                                                 << pdfinfo << ", reopened " << ours << "; expected " << count;
        if (Texts(path) != texts)
            return ::testing::AssertionFailure() << "texts " << Texts(path) << "; expected " << texts;
        if (HoldsNullKid(path))
            return ::testing::AssertionFailure() << "a /Kids array holds null";
        return ::testing::AssertionSuccess();
    }
};

// The page tree is saved as the page walk read it: no kid that names
// nothing, leads back up or lists a node again, a node left without kids is
// left out of its parent, and every /Count is the walk's.
TEST_F(PageTreeSaves, TheTreeIsSavedAsTheWalkReadIt)
{
    const std::string node4 = "<< /Type /Pages /Parent 2 0 R /Kids ";
    const struct {
        const char* Name;
        std::string Fixture;
        int Count;
        const char* Texts;
    } cases[] = {
        {"save-page-tree-kid-to-nothing.pdf", "", 1, ""},
        {"kid-to-nothing", TreeFile("[3 0 R 9 0 R]", {}, {{3, 2}}), 1, "Page 3"},
        {"pages-in-objstm-kid-cycle.pdf", "", 2, "Page 4|Page 5"},
        {"kid-to-the-root", TreeFile("[3 0 R 4 0 R]", {{4, node4 + "[5 0 R 2 0 R] /Count 2 >>"}}, {{3, 2}, {5, 4}}),
         2, "Page 3|Page 5"},
        // Node 4 is listed twice: its pages count once.
        {"node-listed-twice",
         TreeFile("[4 0 R 3 0 R 4 0 R]", {{4, node4 + "[5 0 R 6 0 R] /Count 2 >>"}}, {{3, 2}, {5, 4}, {6, 4}}), 3,
         "Page 5|Page 6|Page 3"},
        {"pages-in-objstm-kid-junk.pdf", "", 2, "Page 4|Page 5"},
        // Node 4 holds only a number: it goes from the root with it.
        {"node-left-without-kids", TreeFile("[3 0 R 4 0 R]", {{4, node4 + "[42] /Count 1 >>"}}, {{3, 2}}), 1,
         "Page 3"},
        // An empty node as read stays as read.
        {"pages-in-objstm-kid-emptynode.pdf", "", 2, "Page 4|Page 5"},
        {"pages-in-objstm-kid-node2.pdf", "", 4, "Page 4|Page 5|Page 7|Page 8"},
        // A page the walk lists twice stays listed twice, as every peer
        // counts it (qpdf's check warns).
        {"pages-in-objstm-kid-pages0.pdf", "", 3, "Page 4|Page 5|Page 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Owned document = OpenCase(c.Name, c.Fixture);
        if (!document)
            continue;
        EXPECT_EQ(c.Count, Pages(document.get()));
        EXPECT_TRUE(SavedAsListed(document.get(), std::string(c.Name) + ".saved.pdf", c.Count, c.Texts));
    }

    // A direct node is saved through the node that holds it, a direct root
    // through the catalog. (Poppler reads no page below a direct kid, as read
    // or saved.)
    const struct {
        const char* Name;
        std::string Fixture;
        const char* Holder;
        const char* Written;
    } direct[] = {
        // The root's count is right: only the direct node changes.
        {"direct-node",
         FixtureFile({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                      {2, "<< /Type /Pages /Kids [3 0 R << /Type /Pages /Parent 2 0 R /Kids [4 0 R 42] /Count 9 >>] "
                          "/Count 2 >>"}},
                     {{3, 2}, {4, 2}}),
         "2", "/Count 2 /Kids [ 3 0 R << /Count 1 /Kids [ 4 0 R ]"},
        {"direct-root",
         FixtureFile({{1, "<< /Type /Catalog /Pages << /Type /Pages /Kids [3 0 R 42 4 0 R] /Count 9 >> >>"}},
                     {{3, 1}, {4, 1}}),
         "1", "<< /Count 2 /Kids [ 3 0 R 4 0 R ]"},
    };
    for (const auto& c : direct) {
        SCOPED_TRACE(c.Name);
        Owned document = OpenBytes(c.Fixture);
        EXPECT_EQ(2, Pages(document.get()));
        const std::string path = SaveCopy(document.get(), std::string(c.Name) + ".pdf");
        EXPECT_NE(std::string::npos, QpdfObject(path, c.Holder).find(c.Written)) << QpdfObject(path, c.Holder);
        EXPECT_EQ(2, QpdfPages(path));
        EXPECT_TRUE(QpdfAccepts(path));
    }
}

// A catalog always names a page tree: one whose /Pages names nothing, or
// that has none, gets an empty tree, which a save writes and a new page goes
// into.
TEST_F(PageTreeSaves, ACatalogWithoutAPageTreeGetsAnEmptyOne)
{
    const struct {
        const char* Name;
        std::string Fixture;
    } cases[] = {
        {"save-catalog-pages-to-nothing.pdf", ""},
        {"pages-to-nothing", FixtureFile({{1, "<< /Type /Catalog /Pages 9 0 R >>"}}, {{3, 9}})},
        // /Pages a string: the save wrote it as read, and the save reopened
        // with a page.
        {"save-roundtrip-0-to-1-page-unit-443115ada3f7.pdf", ""},
        {"no-pages", FixtureFile({{1, "<< /Type /Catalog >>"}}, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Owned document = OpenCase(c.Name, c.Fixture);
        if (!document)
            continue;
        EXPECT_EQ(0, Pages(document.get()));
        const std::string empty = std::string(c.Name) + ".empty.pdf";
        EXPECT_TRUE(SavedAsListed(document.get(), empty, 0, ""));
        const std::string catalog = QpdfObject(Scratch(empty), Referenced(QpdfObject(Scratch(empty), "trailer"), "Root"));
        const std::string root = QpdfObject(Scratch(empty), Referenced(catalog, "Pages"));
        EXPECT_NE(std::string::npos, root.find("/Type /Pages")) << root;
        EXPECT_NE(std::string::npos, root.find("/Count 0")) << root;

        QVTPage page = nullptr;
        ASSERT_EQ("ok", Result(QVTDocCreatePage(document.get(), 1, &page)));
        Owned ownedPage(page);
        EXPECT_TRUE(SavedAsListed(document.get(), std::string(c.Name) + ".one.pdf", 1, ""));
    }
}

// A chain of cross-reference sections that locates few of the objects (a
// /Prev that leads to another, short table) is rebuilt by scanning, as a
// broken chain is.
TEST_F(PageTreeSaves, AChainThatLocatesFewObjectsIsRebuilt)
{
    PdfText pdf("1.4");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    AddPage(pdf, 3, 2);
    AddPage(pdf, 4, 2);
    pdf.Obj(99, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string text = pdf.Text();
    const std::string shortTable = "xref\n0 1\n" + PdfText::TableLine(0, 65535, 'f') + "trailer\n<< /Size 1 >>\n";
    const std::size_t old = text.size();
    text += shortTable;
    // The newest section lists the catalog and the root only.
    std::string lines;
    for (const int n : {1, 2}) {
        const std::size_t at = text.find("\n" + std::to_string(n) + " 0 obj") + 1;
        lines += std::to_string(n) + " 1\n" + PdfText::TableLine(static_cast<std::int64_t>(at), 0, 'n');
    }
    const std::size_t xref = text.size();
    text += "xref\n0 1\n" + PdfText::TableLine(0, 65535, 'f') + lines + "trailer\n<< /Size 200 /Root 1 0 R /Prev " +
            std::to_string(old) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Owned document = OpenBytes(text);
    EXPECT_EQ(2, Pages(document.get()));
    EXPECT_TRUE(SavedAsListed(document.get(), "rebuilt.pdf", 2, "Page 3|Page 4"));

    // A linearized file whose main table lies in zeroed bytes, its page tree
    // root among the objects lost: rebuilt, it has no page tree, and its
    // save an empty one, as qpdf and mutool read it (pdfinfo counts the
    // linearization dictionary's 4 pages but reads none of them).
    const std::string path = Testing::CorpusFaultFile("pypdf-sample-unreadablemetadata.pdf");
    if (path.empty())
        GTEST_SKIP() << "no pending/pypdf-sample-unreadablemetadata.pdf in the faults folder";
    Owned linearized = Open(path);
    EXPECT_EQ(0, Pages(linearized.get()));
    EXPECT_TRUE(SavedAsListed(linearized.get(), "linearized.pdf", 0, ""));
}

// A field or name-tree node whose /Kids names a missing object, or holds a
// null, is saved without that slot: those trees ask for references.
TEST_F(PageTreeSaves, FieldAndNameTreeKidsHoldNoNull)
{
    std::string text =
        FixtureFile({{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> /Names << /Dests 7 0 R >> >>"},
                     {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                     {5, "<< /T (group) /FT /Tx /Kids [6 0 R 50 0 R null] >>"},
                     {6, "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [10 10 100 40] /P 3 0 R >>"},
                     {7, "<< /Kids [8 0 R 51 0 R null] >>"},
                     {8, "<< /Names [(one) [3 0 R /Fit]] /Limits [(one) (one)] >>"}},
                    {{3, 2}});
    const std::string page = "/Resources << /Font << /F1 99 0 R >> >> >>";
    text.replace(text.find(page), page.size(), "/Resources << /Font << /F1 99 0 R >> >> /Annots [6 0 R] >>");
    Owned document = OpenBytes(text);
    const std::string path = SaveCopy(document.get(), "kids.pdf");
    EXPECT_FALSE(HoldsNullKid(path));
    EXPECT_TRUE(QpdfAccepts(path));
    // The slots that name something stay.
    EXPECT_NE(std::string::npos, QpdfObject(path, "5").find("/Kids [ 6 0 R ]")) << QpdfObject(path, "5");
    EXPECT_NE(std::string::npos, QpdfObject(path, "7").find("/Kids [ 8 0 R ]")) << QpdfObject(path, "7");
}

// Edits beside pages the tree hides: page 4's /Parent names node 9, outside
// the tree, which lists it too; or it names page 3. A deletion takes the kid
// the walk took; a move of the page is refused (it has no place of its own);
// pages go beside it where the other neighbour has one.
TEST_F(PageTreeSaves, EditsBesidePagesTheTreeHides)
{
    const std::string orphanFixture =
        TreeFile("[3 0 R 4 0 R 5 0 R]", {{9, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"}}, {{3, 2}, {4, 9}, {5, 2}});
    const std::string pageParentFixture = TreeFile("[3 0 R 4 0 R 5 0 R]", {}, {{3, 2}, {4, 3}, {5, 2}});

    // Each edit on a newly opened document: what it gives, and the pages the
    // save then has, by what they show ("A", "B", "C" in the files, "Page 3",
    // "Page 4", "Page 5" in the fixtures; a new page shows nothing).
    enum Kind { Delete, Create, Move, Copy };
    const struct {
        Kind Edit;
        int First;
        int Second;
        const char* Result;
        const char* Pages;
    } edits[] = {
        {Delete, 2, 0, "ok", "1 3"},
        {Create, 2, 0, "ok", "1 - 2 3"},
        {Create, 3, 0, "ok", "1 2 - 3"},
        {Copy, 1, 2, "ok", "1 1 2 3"},
        {Copy, 2, 1, "ok", "2 1 2 3"},
        {Move, 2, 3, "3018 2", "1 2 3"},
        {Move, 1, 2, "ok", "2 1 3"},
        {Move, 3, 2, "ok", "1 3 2"},
    };
    const struct {
        const char* Name;
        std::string Fixture;
        std::vector<std::string> Texts;
    } files[] = {
        {"page-delete-parent-orphan-node-stale-kid.pdf", "", {"A", "B", "C"}},
        {"orphan-node", orphanFixture, {"Page 3", "Page 4", "Page 5"}},
        {"page-parent-names-a-page-edits-3005.pdf", "", {"A", "B", "C"}},
        {"parent-is-a-page", pageParentFixture, {"Page 3", "Page 4", "Page 5"}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.Name);
        const std::string path = f.Fixture.empty() ? Hostile(f.Name) : "";
        if (f.Fixture.empty() && path.empty()) {
            std::cout << "no hostile/" << f.Name << " in the faults folder: left out\n";
            continue;
        }
        int round = 0;
        for (const auto& e : edits) {
            SCOPED_TRACE(round++);
            Owned document = f.Fixture.empty() ? Open(path) : OpenBytes(f.Fixture);
            QVTDocument doc = document.get();
            QVTPage created = nullptr;
            std::string result;
            switch (e.Edit) {
            case Delete:
                result = Result(QVTDocDeletePages(doc, e.First, 1, 0), 1);
                break;
            case Create:
                result = Result(QVTDocCreatePage(doc, e.First, &created), 1);
                break;
            case Move:
                result = Result(QVTDocMovePages(doc, e.First, 1, e.Second), 1);
                break;
            case Copy:
                result = Result(QVTDocCopyPages(doc, e.First, 1, doc, e.Second, nullptr, nullptr), 1);
                break;
            }
            Owned ownedCreated(created);
            EXPECT_EQ(e.Result, result);
            // A refused edit changes nothing.
            if (result != "ok") {
                QVTBool modified = 1;
                ASSERT_EQ("ok", Result(QVTDocIsModified(doc, &modified)));
                EXPECT_FALSE(modified);
            }
            std::string texts;
            int count = 0;
            std::istringstream pages(e.Pages);
            for (std::string page; pages >> page; ++count)
                texts += std::string(texts.empty() ? "" : "|") +
                         (page == "-" ? std::string() : f.Texts[static_cast<std::size_t>(std::stoi(page) - 1)]);
            EXPECT_TRUE(SavedAsListed(doc, std::string(f.Name) + "." + std::to_string(round) + ".pdf", count, texts));
        }
    }
}

} // namespace
