// The top level of the document outline and the nodes below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionary_Catalog.h"
#include "pdl/adp/Dictionary_Outline.h"
#include "pdl/adp/Values.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Destination.h"
#include "pdl/dal/Outline.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Outline> OutlinePtr;

// Each character is narrowed to one char, so U+00E9 becomes the single byte \xe9 and not a UTF-8
// sequence. The expected titles below are written that way.
std::string TitleOf(const Outline::Ptr& item)
{
    OutlinePtr dictionary = item->GetDictionary();
    ADP::Memory::SwapablePtr<ADP::TextString> title = dictionary->Title;
    return std::string(title->m_Value.begin(), title->m_Value.end());
}

std::vector<std::string> Titles(const std::vector<Outline::Ptr>& items)
{
    std::vector<std::string> titles;
    for (const Outline::Ptr& item : items)
        titles.push_back(TitleOf(item));
    return titles;
}

std::vector<std::string> TopTitles(const Document& doc)
{
    std::vector<Outline::Ptr> items;
    doc.GetOutlines(items);
    return Titles(items);
}

// The sign carries the state: a positive count belongs to an open node and gives the entries
// visible below it, a negative one to a closed node and gives those that opening would show. No
// /Count reads as 0.
long long CountOf(const Outline::Ptr& node)
{
    OutlinePtr dictionary = node->GetDictionary();
    return dictionary->Count.IsEmpty() ? 0 : ADP::Memory::SwapablePtr<ADP::Integer>(dictionary->Count)->m_Value;
}

// Three pages; an outline whose second item has two children and is closed.
const char* const kLink =
    "<< /Title (Link) /Parent 9 0 R /Prev 11 0 R /A << /S /URI /URI (https://example.com/) >> >>";

// Object 9 is the root, 10 to 12 are the top items, and 13 and 14 are the children of 11. The
// root's count is 3 and not 5 because item 11 is closed. The parameters let a test replace the
// root entries and the last item to damage the chain.
std::string OutlineFixture(const std::string& rootEntries = "/First 10 0 R /Last 12 0 R /Count 3",
                           const std::string& item12 = kLink)
{
    PdfText pdf;
    // The name tree maps two to object 4, the second page; item 11 reaches its page through this
    // entry.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 9 0 R /Names << /Dests << /Names [(two) [4 0 R /Fit]] >> >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(9, "<< /Type /Outlines " + rootEntries + " >>")
        .Obj(10, "<< /Title (One) /Parent 9 0 R /Next 11 0 R /Dest [3 0 R /Fit] >>")
        .Obj(11, "<< /Title (Two) /Parent 9 0 R /Prev 10 0 R /Next 12 0 R /First 13 0 R /Last 14 0 R /Count -2 "
                 "/Dest (two) >>")
        .Obj(12, item12)
        .Obj(13, "<< /Title (Two A) /Parent 11 0 R /Next 14 0 R /Dest [4 0 R /XYZ 0 100 0] >>")
        .Obj(14, "<< /Title (Two B) /Parent 11 0 R /Prev 13 0 R /Dest /three >>")
        .XRef("/Size 15 /Root 1 0 R");
    return pdf.Text();
}

class OutlineTest : public DalTest {
protected:
    Destination::Ptr PageDestination(const Document& doc, std::uint32_t pageNo)
    {
        return Destination::Ptr(new Destination(doc.GetPage(pageNo), false));
    }

    std::string SaveChecked(Document& doc, const std::string& name)
    {
        const std::string path = FilePath(name);
        // The stream is a temporary that ends with this statement, so it is gone before qpdf opens
        // the same path.
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }
};

TEST_F(OutlineTest, WithoutOutlinesOnlyCountAndListAnswer)
{
    Document::Ptr created = NewDocument();
    // Saved and reopened so that the document starts unmodified; the last check can then show that
    // neither the queries nor the refused calls changed it.
    created->SaveTo(FileStream(FilePath("new.pdf"), true), nullptr);
    Document::Ptr doc = OpenBytes(ReadFile(FilePath("new.pdf")));
    ASSERT_FALSE(doc->IsModified());
    EXPECT_EQ(0u, doc->GetOutlineNum());
    // Starts with one null entry to show that GetOutlines empties the list even when there is
    // nothing to add.
    std::vector<Outline::Ptr> items{Outline::Ptr()};
    doc->GetOutlines(items);
    EXPECT_TRUE(items.empty());
    const std::string refused = Code(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(refused, LastCode([&] { doc->GetOutline(0); }));
    EXPECT_EQ(refused, LastCode([&] { doc->RemoveOutline(0); }));
    EXPECT_EQ(refused, LastCode([&] { doc->IsOutlinesOpen(); }));
    EXPECT_EQ(refused, LastCode([&] { doc->SetOutlinesOpen(true); }));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(OutlineTest, InsertedItemsAreSavedInOrderAndTheLastRemovalDropsTheRoot)
{
    Document::Ptr doc = NewDocument();
    doc->AddPage(2);
    doc->InsertOutline(0, L"Second", PageDestination(*doc, 2));
    // Also inserted at 0, so it pushes Second to position 1.
    doc->InsertOutline(0, L"First", PageDestination(*doc, 1));
    // Equal to the count: appended; one beyond: refused with the position.
    doc->InsertOutline(2, L"Named \u00e9", Destination::Ptr(new Destination(doc->GetCore(), false, "chapter", true)));
    // The document has three items by now, so 3 would still append and 4 is the first position
    // refused.
    const CEL::Errors beyond = COS::Testing::ErrorsOf([&] { doc->InsertOutline(4, L"x", PageDestination(*doc, 1)); });
    ASSERT_EQ(1u, beyond.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), beyond.back().GetCode());
    EXPECT_EQ(L"4", beyond.back().GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->InsertOutline(0, L"x", Destination::Ptr()); }));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastCode([&] { doc->InsertOutline(0, L"x", Destination::Ptr(new Destination(doc->GetCore(), true, 1, false))); }));

    // Exactly three titles: the refused insertions left nothing behind.
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Named \xe9"}), TopTitles(*doc));
    EXPECT_TRUE(doc->IsOutlinesOpen());
    const std::string path = SaveChecked(*doc, "outline.pdf");
    // qpdf reads the saved outline independently of this library, and the positions of the titles
    // in its output give the item order.
    const std::string json = Qpdf("--json --json-key=outlines " + path);
    const std::size_t first = json.find("\"title\": \"First\"");
    const std::size_t second = json.find("\"title\": \"Second\"");
    ASSERT_NE(std::string::npos, first) << json;
    ASSERT_NE(std::string::npos, second) << json;
    EXPECT_LT(first, second);
    EXPECT_NE(std::string::npos, json.find("\"destpageposfrom1\": 2")) << json;
    // Only the ASCII start of the title is searched for, so the check does not depend on how qpdf
    // writes the last letter.
    EXPECT_NE(std::string::npos, json.find("\"title\": \"Named")) << json;

    // Reopened, the items read back; removing them all drops /Outlines.
    Document::Ptr again = OpenBytes(ReadFile(path));
    EXPECT_EQ(3u, again->GetOutlineNum());
    EXPECT_EQ("Second", TitleOf(again->GetOutline(1)));
    EXPECT_EQ(2u, again->GetOutline(1)->GetDestination()->GetPageNo());
    again->RemoveOutline(1);
    EXPECT_EQ((std::vector<std::string>{"First", "Named \xe9"}), TopTitles(*again));
    // The removal above moved the third item from position 2 to 1.
    again->RemoveOutline(1);
    again->RemoveOutline(0);
    EXPECT_EQ(0u, again->GetOutlineNum());
    const std::string emptied = SaveChecked(*again, "emptied.pdf");
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=1 " + emptied).find("/Outlines"));
}

TEST_F(OutlineTest, RemovingAnItemKeepsLinksAndCountsRight)
{
    Document::Ptr doc = OpenBytes(OutlineFixture());
    EXPECT_EQ((std::vector<std::string>{"One", "Two", "Link"}), TopTitles(*doc));
    // The count itself is a valid position for an insertion but not for a removal.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->RemoveOutline(3); }));
    doc->RemoveOutline(1);
    EXPECT_EQ((std::vector<std::string>{"One", "Link"}), TopTitles(*doc));
    // Removes Link, which has moved up to position 1. One item is left, so inserting at 1 appends.
    doc->RemoveOutline(1);
    doc->InsertOutline(1, L"Three", PageDestination(*doc, 3));
    const std::string path = SaveChecked(*doc, "removed.pdf");
    const std::string json = Qpdf("--json --json-key=outlines " + path);
    // The search also covers Two A and Two B: the children must leave the file together with their
    // parent.
    EXPECT_EQ(std::string::npos, json.find("Two")) << json;
    EXPECT_NE(std::string::npos, json.find("\"destpageposfrom1\": 3")) << json;
    Document::Ptr again = OpenBytes(ReadFile(path), 0, "again.pdf");
    std::vector<Outline::Ptr> items;
    again->GetOutlines(items);
    ASSERT_EQ(2u, items.size());
    // Wrapping the root dictionary in an Outline lets CountOf read it. The count went from 3 to 2
    // to 1 with the removals and back to 2 with the insertion.
    EXPECT_EQ(2, CountOf(Outline::Ptr(new Outline(again->GetCore()->Catalog->Outlines, again->GetCore()))));
    // /Last and the /Prev chain agree with /First and /Next.
    OutlinePtr root = again->GetCore()->Catalog->Outlines;
    OutlinePtr last = root->Last;
    // References are compared, not titles, so /Last must point to the very object that the walk
    // along /Next reached.
    EXPECT_EQ(items[1]->GetDictionary().GetRef(), last.GetRef());
    OutlinePtr prev = last->Prev;
    EXPECT_EQ(items[0]->GetDictionary().GetRef(), prev.GetRef());
}

TEST_F(OutlineTest, ItemsBelowTheTopKeepTheirAncestorsCounts)
{
    Document::Ptr doc = OpenBytes(OutlineFixture());
    const Outline::Ptr root(new Outline(doc->GetCore()->Catalog->Outlines, doc->GetCore()));
    const Outline::Ptr two = doc->GetOutline(1);
    EXPECT_EQ(2u, two->GetKidsNum());
    EXPECT_FALSE(two->IsOpen());
    // Inside a closed item: only its hidden count changes.
    two->InsertKid(2, L"Two C", PageDestination(*doc, 2));
    // The magnitude grows from 2 to 3 and the sign stays, while the root keeps 3 because nothing
    // new became visible.
    EXPECT_EQ(-3, CountOf(two));
    EXPECT_EQ(3, CountOf(root));
    // Opening it shows its three children above; closing hides them again.
    two->SetOpen(true);
    EXPECT_EQ(3, CountOf(two));
    // The root had 3 visible entries, and the three children now shown make 6.
    EXPECT_EQ(6, CountOf(root));
    // Removing a visible child lowers the count of the open parent and of the root by one each.
    two->RemoveKid(0);
    EXPECT_EQ(2, CountOf(two));
    EXPECT_EQ(5, CountOf(root));
    doc->RemoveOutline(1);
    // The item goes together with its two visible children, so the root drops by three, from 5 to
    // 2.
    EXPECT_EQ(2, CountOf(root));
    // The removed node can still be read through the pointer held here, and its own children stay
    // attached to it.
    EXPECT_EQ((std::vector<std::string>{"Two B", "Two C"}), Titles([&] {
                  std::vector<Outline::Ptr> kids;
                  two->GetKids(kids);
                  return kids;
              }()));
}

TEST_F(OutlineTest, OpeningAndClosingTheRoot)
{
    Document::Ptr doc = OpenBytes(OutlineFixture());
    EXPECT_TRUE(doc->IsOutlinesOpen());
    doc->SetOutlinesOpen(false);
    EXPECT_FALSE(doc->IsOutlinesOpen());
    const std::string path = SaveChecked(*doc, "closed.pdf");
    // Closing flips the sign and keeps the magnitude: 3 becomes -3, so opening again can restore
    // it without counting.
    EXPECT_NE(std::string::npos, Qpdf("--show-object=9 " + path).find("/Count -3"));
    doc->SetOutlinesOpen(true);
    EXPECT_TRUE(doc->IsOutlinesOpen());
    // A leaf has no /Count to flip.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { doc->GetOutline(0)->SetOpen(true); }));
}

TEST_F(OutlineTest, DestinationsOfItems)
{
    Document::Ptr doc = OpenBytes(OutlineFixture());
    EXPECT_EQ(1u, doc->GetOutline(0)->GetDestination()->GetPageNo());
    const Destination::Ptr named = doc->GetOutline(1)->GetDestination();
    // Item 11 gives its /Dest as a string, which GetString returns while GetName stays empty. The
    // page number comes from the name tree, where two leads to the second page.
    EXPECT_EQ("", named->GetName());
    EXPECT_EQ("two", named->GetString());
    EXPECT_EQ(2u, named->GetPageNo());
    // This child gives its /Dest as a PDF name, so the text is found in GetName instead. The
    // fixture has no destination called three, and no page is asked for.
    EXPECT_EQ("three", doc->GetOutline(1)->GetKid(1)->GetDestination()->GetName());
    // An action instead of a destination gives none.
    EXPECT_FALSE(doc->GetOutline(2)->GetDestination());
    const Outline::Ptr root(new Outline(doc->GetCore()->Catalog->Outlines, doc->GetCore()));
    // The root is a node of the outline but not an item, so asking for its destination is an error
    // and not an empty result.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { root->GetDestination(); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Outline(OutlinePtr(), doc->GetCore()); }));
}

TEST_F(OutlineTest, DamagedChains)
{
    // An empty code means that the call must not throw.
    struct Case {
        const char* root;
        const char* item12;
        std::size_t kids;
        const char* code;
    };
    // In the first case the walk must stop after 10, 11 and 12 instead of following /Next back to
    // 10. The second shows that the number comes from the chain and not from /Count, which is
    // absent there.
    const Case cases[] = {
        // /Next of the last item leads back to the first: the walk ends.
        {"/First 10 0 R /Last 12 0 R /Count 3", "<< /Title (Loop) /Parent 9 0 R /Next 10 0 R /Dest [5 0 R /Fit] >>", 3,
         ""},
        // No /Count, all items closed: they are still listed.
        {"/First 10 0 R /Last 12 0 R", "<< /Title (Three) /Parent 9 0 R /Dest [5 0 R /Fit] >>", 3, ""},
        // A count without /First.
        {"/Count 2", "<< /Title (Three) /Parent 9 0 R >>", 0, "PDL::ERR_PDF_OBJECT_DAMAGED"},
    };
    for (const Case& c : cases) {
        Document::Ptr doc = OpenBytes(OutlineFixture(c.root, c.item12));
        SCOPED_TRACE(c.root);
        // Stays 0 when the call throws, which is the number the third case expects.
        std::size_t kids = 0;
        EXPECT_EQ(c.code, LastCode([&] { kids = doc->GetOutlineNum(); }));
        EXPECT_EQ(c.kids, kids);
    }
    // An item with neither /Dest nor /A.
    Document::Ptr doc = OpenBytes(OutlineFixture());
    OutlinePtr link = doc->GetOutline(2)->GetDictionary();
    // The fixture's link item has an action and no /Dest, so clearing the action leaves neither.
    // The edit goes through the shared dictionary, which is why the fresh GetOutline(2) below sees
    // it.
    link->A = ADP::Memory::SwapablePtr<ADP::Dictionary_Action>();
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { doc->GetOutline(2)->GetDestination(); }));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
