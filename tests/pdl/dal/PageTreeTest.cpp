// Adding, deleting and moving pages: the page tree stays consistent with the
// page list (counts, parents, no empty nodes) and every page keeps its size,
// rotation and text, as qpdf, pdfinfo and pdftotext read the saved file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <unordered_set>

#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/PageTreeSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

std::vector<std::string> Titles(Document& doc)
{
    std::vector<std::string> titles;
    CatalogPtr catalog = doc.GetCore()->Catalog;
    ADP::WalkOutline(catalog->Outlines, [&](const OutlinePtr& item, std::size_t depth) {
        OutlinePtr held = item;
        const std::u16string title = ADP::Memory::SwapablePtr<ADP::TextString>(held->Title)->m_Value;
        titles.push_back(std::string(depth - 1, '>') + std::string(title.begin(), title.end()));
    });
    return titles;
}

long long OutlineCount(Document& doc)
{
    CatalogPtr catalog = doc.GetCore()->Catalog;
    OutlinePtr root = catalog->Outlines;
    return root->Count.IsEmpty() ? 0 : ADP::Memory::SwapablePtr<ADP::Integer>(root->Count)->m_Value;
}

class PageTreeTest : public PageTreeTestBase {
protected:

    std::vector<std::string> FixtureFacts()
    {
        WriteFile(FilePath("fixture.pdf"), TreeFixture());
        return PageFacts(FilePath("fixture.pdf"));
    }
};

TEST_F(PageTreeTest, FixtureReadsAsExpected)
{
    const std::vector<std::string> facts = FixtureFacts();
    ASSERT_EQ(4u, facts.size());
    EXPECT_NE(std::string::npos, facts[0].find("rot:90")) << facts[0];
    EXPECT_NE(std::string::npos, facts[0].find("CropBox:10.00 10.00 500.00 800.00")) << facts[0];
    EXPECT_NE(std::string::npos, facts[3].find("MediaBox:0.00 0.00 300.00 400.00")) << facts[3];
    EXPECT_NE(std::string::npos, facts[3].find("Four")) << facts[3];
}

TEST_F(PageTreeTest, MovesKeepEveryPageAsItWas)
{
    const std::vector<std::string> before = FixtureFacts();
    struct Case {
        std::uint32_t from, to;
    };
    // Within a parent, across parents both ways, the only page of node C out
    // of it (C goes), to the front and to the end.
    const Case cases[] = {{1, 2}, {1, 3}, {3, 1}, {4, 1}, {2, 4}, {4, 2}, {1, 4}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Document::Ptr doc = OpenBytes(TreeFixture(), 0, "move.pdf");
        doc->MovePage(c.from, c.to);
        ASSERT_TRUE(TreeConsistent(*doc));
        std::vector<std::string> expected = before;
        const std::string moved = expected[c.from - 1];
        expected.erase(expected.begin() + (c.from - 1));
        expected.insert(expected.begin() + (c.to - 1), moved);
        const std::string path = SaveChecked(*doc, "moved" + std::to_string(c.from) + std::to_string(c.to) + ".pdf");
        EXPECT_EQ(expected, PageFacts(path));
    }
}

TEST_F(PageTreeTest, MovingTheOnlyPageOfANodeRemovesTheNode)
{
    Document::Ptr doc = OpenBytes(TreeFixture());
    doc->MovePage(4, 1);
    CatalogPtr catalog = doc->GetCore()->Catalog;
    PageNodePtr root = catalog->Pages;
    PageNodePtr nodeB = root->Kids[1].ObjectA;
    ASSERT_EQ(1u, nodeB->Kids.size());
    EXPECT_FALSE(nodeB->Kids[0].ObjectB.IsEmpty());
    EXPECT_EQ(1u, nodeB->Count);
    // Page 1 now sits under node A with the media box node C gave it.
    PageADPPtr page = doc->GetCore()->PageList()[0];
    EXPECT_EQ(300.0, ADP::Memory::SwapablePtr<ADP::Rectangle>(page->MediaBox)->m_UpperRightX.GetAsDouble());
    EXPECT_EQ(0, ADP::Memory::SwapablePtr<ADP::Integer>(page->Rotate)->m_Value);
}

TEST_F(PageTreeTest, AMoveToItsOwnPlaceChangesNothing)
{
    Document::Ptr doc = OpenBytes(TreeFixture());
    doc->TakeSnapshot();
    doc->MovePage(2, 2);
    // Nothing was recorded.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { doc->Undo(false); }));
}

TEST_F(PageTreeTest, AddedPagesGoBesideTheirNeighbours)
{
    const std::vector<std::string> before = FixtureFacts();
    Document::Ptr doc = OpenBytes(TreeFixture());
    doc->AddPage(5);
    doc->AddPage(1);
    doc->AddPage(4);
    ASSERT_EQ(7u, doc->GetPagesNum());
    ASSERT_TRUE(TreeConsistent(*doc));
    EXPECT_EQ(4u, doc->GetPage(4)->GetPageNo());
    PageADPPtr added = doc->GetCore()->PageList()[3];
    EXPECT_EQ(doc->GetCore()->PageList()[4]->Parent.GetRef(), added->Parent.GetRef());
    const std::vector<std::string> after = PageFacts(SaveChecked(*doc, "added.pdf"));
    ASSERT_EQ(7u, after.size());
    const std::string blank = BlankFacts();
    EXPECT_EQ((std::vector<std::string>{blank, before[0], before[1], blank, before[2], before[3], blank}), after);

    for (const std::uint32_t n : {0u, 9u}) {
        EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastCode([&] { doc->AddPage(n); }));
    }
    EXPECT_EQ(7u, doc->GetPagesNum());
}

TEST_F(PageTreeTest, DeletingAPageKeepsOutlineItemsThatDoNotLeadToIt)
{
    const std::vector<std::string> before = FixtureFacts();
    Document::Ptr doc = OpenBytes(TreeFixture());
    doc->DeletePage(2, false);
    ASSERT_TRUE(TreeConsistent(*doc));
    // The URI bookmark and the one whose name resolves nowhere stay.
    EXPECT_EQ((std::vector<std::string>{"Link", "To three", "Lost"}), Titles(*doc));
    EXPECT_EQ(3, OutlineCount(*doc));
    const std::string path = SaveChecked(*doc, "deleted.pdf");
    EXPECT_EQ((std::vector<std::string>{before[0], before[2], before[3]}), PageFacts(path));
    // The annotation and its pop-up went with the page.
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=60 " + path).find("/Text"));
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=61 " + path).find("/Popup"));
}

TEST_F(PageTreeTest, AnItemThatCannotBeResolvedNeverStopsADeletion)
{
    Document::Ptr doc = OpenBytes(TreeFixture());
    // "Lost" loses its destination: an item with neither /Dest nor /A; "To
    // three" leads to a page dictionary that is not in the page list.
    std::vector<OutlinePtr> items;
    CatalogPtr catalog = doc->GetCore()->Catalog;
    ADP::WalkOutline(catalog->Outlines, [&](const OutlinePtr& item, std::size_t) { items.push_back(item); });
    ASSERT_EQ(7u, items.size());
    OutlinePtr lost = items[6];
    lost->DestString = ADP::Memory::SwapablePtr<ADP::ByteString>();
    OutlinePtr three = items[3];
    ADP::Memory::SwapablePtr<ADP::Destination> target = three->Dest;
    target->Page = ADP::Memory::SwapablePtr<ADP::Dictionary_Page>(new ADP::Dictionary_Page());
    doc->DeletePage(2, false);
    EXPECT_EQ((std::vector<std::string>{"Link", "To three", "Lost"}), Titles(*doc));
    EXPECT_EQ(3u, doc->GetPagesNum());
}

TEST_F(PageTreeTest, DeletingTheLastPageOfANodeRemovesEmptiedNodes)
{
    Document::Ptr doc = OpenBytes(TreeFixture());
    doc->DeletePage(4, false);
    doc->DeletePage(3, false);
    ASSERT_TRUE(TreeConsistent(*doc));
    CatalogPtr catalog = doc->GetCore()->Catalog;
    PageNodePtr root = catalog->Pages;
    EXPECT_EQ(1u, root->Kids.size());
    EXPECT_EQ(2u, root->Count);
    SaveChecked(*doc, "emptied.pdf");
}

TEST_F(PageTreeTest, DeleteRefusals)
{
    Document::Ptr doc = NewDocument();
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { doc->DeletePage(1, true); }));
    doc->AddPage(2);
    for (const std::uint32_t n : {0u, 3u}) {
        EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastCode([&] { doc->DeletePage(n, false); }));
    }
    EXPECT_EQ(2u, doc->GetPagesNum());
}

TEST_F(PageTreeTest, DeepDeleteKeepsWhatOtherPagesShare)
{
    Document::Ptr doc = OpenBytes(TreeFixture());
    // Page 3 shares its content stream and resources with page 4, its image
    // with page 2.
    doc->DeletePage(3, true);
    // Page 2 shares its image with nobody now, but its form and the form's
    // image are its own.
    doc->DeletePage(2, true);
    ASSERT_TRUE(TreeConsistent(*doc));
    const std::string path = SaveChecked(*doc, "deep.pdf");
    const std::vector<std::string> facts = PageFacts(path);
    ASSERT_EQ(2u, facts.size());
    EXPECT_NE(std::string::npos, facts[1].find("Shared Four")) << facts[1];
    // One image is left, drawn by the remaining page 2 (former page 4).
    std::istringstream images(RunCommand("pdfimages -list " + path + " 2>&1"));
    std::string line;
    std::vector<std::string> pages;
    while (std::getline(images, line)) {
        std::istringstream fields(line);
        std::string page, number, type, width, height;
        if (fields >> page >> number >> type >> width >> height && type == "image")
            pages.push_back(page + " " + width + "x" + height);
    }
    EXPECT_EQ((std::vector<std::string>{"2 2x2"}), pages);
    // The form, its image and page 2's content are gone; the shared image
    // and content stream stay.
    for (const char* gone : {"41", "42", "13"})
        EXPECT_EQ(std::string::npos, Qpdf("--show-object=" + std::string(gone) + " " + path).find("/Length")) << gone;
    for (const char* kept : {"40", "12"})
        EXPECT_NE(std::string::npos, Qpdf("--show-object=" + std::string(kept) + " " + path).find("/Length")) << kept;
}

TEST_F(PageTreeTest, ATooSmallCountIsRecountedOnDelete)
{
    std::string text = TreeFixture();
    // Node A claims no pages.
    const std::size_t at = text.find("/Kids [5 0 R 6 0 R] /Count 2");
    text.replace(text.find("/Count 2", at), 8, "/Count 0");
    Document::Ptr doc = OpenBytes(text);
    doc->DeletePage(1, false);
    EXPECT_TRUE(TreeConsistent(*doc));
}

TEST_F(PageTreeTest, APageItsParentDoesNotListIsRefusedBeforeAnyChange)
{
    std::string text = TreeFixture();
    const std::string page2 = "<< /Type /Page /Parent 3 0 R /Contents 13 0 R";
    text.replace(text.find(page2), page2.size(), "<< /Type /Page /Parent 4 0 R /Contents 13 0 R");
    Document::Ptr doc = OpenBytes(text);
    SaveChecked(*doc, "unlisted.pdf");
    ASSERT_FALSE(doc->IsModified());
    // Page 2 names node B, which does not list it.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { doc->MovePage(2, 4); }));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(PageTreeTest, UndoRestoresListAndTree)
{
    Document::Ptr doc = OpenBytes(TreeFixture(), 4);
    doc->TakeSnapshot();
    doc->MovePage(4, 1);
    doc->TakeSnapshot();
    doc->DeletePage(2, true);
    doc->Undo(true);
    doc->Undo(true);
    EXPECT_TRUE(TreeConsistent(*doc));
    EXPECT_EQ((FixtureFacts()), PageFacts(SaveChecked(*doc, "undone.pdf")));
}

// Corpus files: a deep tree of 55 pages and a file with an outline and
// labels; a run of edits is checked against the same permutation of the
// source's pages.
TEST_F(PageTreeTest, CorpusEditsKeepPagesAsTheyWere)
{
    for (const std::string name : {"pdfjs-pdkids-openoffice.pdf", "qpdf-page-labels-and-outlines.pdf"}) {
        SCOPED_TRACE(name);
        const std::string source = COS::Testing::kCorpusDir + "/" + name;
        if (ReadFile(source).empty())
            GTEST_SKIP() << "no corpus";
        const std::vector<std::string> before = PageFacts(source);
        Document::Ptr doc = OpenBytes(ReadFile(source));
        ASSERT_EQ(before.size(), doc->GetPagesNum());
        std::vector<std::string> expected = before;
        doc->DeletePage(3, false);
        expected.erase(expected.begin() + 2);
        doc->MovePage(10, 2);
        std::rotate(expected.begin() + 1, expected.begin() + 9, expected.begin() + 10);
        doc->MovePage(1, doc->GetPagesNum());
        std::rotate(expected.begin(), expected.begin() + 1, expected.end());
        doc->DeletePage(7, true);
        expected.erase(expected.begin() + 6);
        doc->AddPage(5);
        expected.insert(expected.begin() + 4, BlankFacts());
        ASSERT_TRUE(TreeConsistent(*doc));
        const std::string path = SaveChecked(*doc, "corpus.pdf");
        EXPECT_EQ(expected, PageFacts(path));
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
