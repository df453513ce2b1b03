// The top level of the document outline and the nodes below it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/document/Outline.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// These tests build or open outline trees, edit them through the document for the top level or
// through Outline nodes for any level, and check the result in the dictionaries, in saved files
// and after reopening. The small helpers turn nodes into titles and counts that are easy to
// compare. Much of the work is about /Count: an open node stores the number of items visible below
// it, a closed one the negated number it would show. Inserting, removing, opening and closing must
// therefore also correct the open ancestors, while /First, /Last, /Next and /Prev stay consistent.
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Outline> OutlinePtr;

// The stored value is copied element by element into chars, so é comes out as the single byte \xe9
// and not as UTF-8. Expected titles must be written that way.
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

// The count is read straight from the dictionary with its sign, independent of what IsOpen
// reports. A missing /Count gives 0, so this helper cannot tell a missing entry from a zero.
long long CountOf(const Outline::Ptr& node)
{
    OutlinePtr dictionary = node->GetDictionary();
    return dictionary->Count.IsEmpty() ? 0 : ADP::Memory::SwapablePtr<ADP::Integer>(dictionary->Count)->m_Value;
}

// Three pages; an outline whose second item has two children and is closed.
const char* const kLink =
    "<< /Title (Link) /Parent 9 0 R /Prev 11 0 R /A << /S /URI /URI (https://example.com/) >> >>";

// The top level is One (10), Two (11) and Link (12); Two A (13) and Two B (14) lie below Two. The
// root is open and counts 3, since the two children of the closed Two are not visible. Tests
// replace the root's entries or item 12 to get other chains, and must then keep the references to
// objects 9 to 14 in step.
std::string OutlineFixture(const std::string& rootEntries = "/First 10 0 R /Last 12 0 R /Count 3",
                           const std::string& item12 = kLink)
{
    PdfText pdf;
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
    // The page is fetched from the document, so it must exist; page numbers start at 1.
    Destination::Ptr PageDestination(const Document& doc, std::uint32_t pageNo)
    {
        return Destination::Ptr(new Destination(doc.GetPage(pageNo), false));
    }

    std::string SaveChecked(Document& doc, const std::string& name)
    {
        // The qpdf check runs on each file saved here, so a broken structure shows up even when a
        // test looks at just one object.
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }
};

TEST_F(OutlineTest, WithoutOutlinesOnlyCountAndListAnswer)
{
    Document::Ptr created = NewDocument();
    // Saving and reopening gives a document whose modified flag is false, which the last check of
    // this test relies on.
    created->SaveTo(FileStream(FilePath("new.pdf"), true), nullptr);
    Document::Ptr doc = OpenBytes(ReadFile(FilePath("new.pdf")));
    ASSERT_FALSE(doc->IsModified());
    EXPECT_EQ(0u, doc->GetOutlineNum());
    // The list starts with a null entry to show that GetOutlines empties its output before filling
    // it.
    std::vector<Outline::Ptr> items{Outline::Ptr()};
    doc->GetOutlines(items);
    EXPECT_TRUE(items.empty());
    const std::string refused = Code(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(refused, LastCode([&] { doc->GetOutline(0); }));
    EXPECT_EQ(refused, LastCode([&] { doc->RemoveOutline(0); }));
    EXPECT_EQ(refused, LastCode([&] { doc->IsOutlinesOpen(); }));
    // Opening the outline does not create a missing root; the call is refused like the other
    // three. InsertOutline, in contrast, works on a document without outlines.
    EXPECT_EQ(refused, LastCode([&] { doc->SetOutlinesOpen(true); }));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(OutlineTest, InsertedItemsAreSavedInOrderAndTheLastRemovalDropsTheRoot)
{
    Document::Ptr doc = NewDocument();
    doc->AddPage(2);
    doc->InsertOutline(0, L"Second", PageDestination(*doc, 2));
    // Inserting at 0 pushes Second to position 1, where a plain append would have left it in
    // front.
    doc->InsertOutline(0, L"First", PageDestination(*doc, 1));
    // Equal to the count: appended; one beyond: refused with the position.
    doc->InsertOutline(2, L"Named \u00e9", Destination::Ptr(new Destination(doc->GetCore(), false, "chapter", true)));
    // With three items, position 3 would still append, so 4 is the first position refused. The
    // error carries the position as its first data text.
    const CEL::Errors beyond = COS::Testing::ErrorsOf([&] { doc->InsertOutline(4, L"x", PageDestination(*doc, 1)); });
    ASSERT_EQ(1u, beyond.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), beyond.back().GetCode());
    EXPECT_EQ(L"4", beyond.back().GetData(0));
    // A missing destination is a wrong parameter, while a remote one is an unsupported operation,
    // so callers can tell the two apart.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->InsertOutline(0, L"x", Destination::Ptr()); }));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastCode([&] { doc->InsertOutline(0, L"x", Destination::Ptr(new Destination(doc->GetCore(), true, 1, false))); }));

    // The list holds exactly the three accepted items, so the refused insertions left nothing
    // behind.
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Named \xe9"}), TopTitles(*doc));
    EXPECT_TRUE(doc->IsOutlinesOpen());
    const std::string path = SaveChecked(*doc, "outline.pdf");
    const std::string json = Qpdf("--json --json-key=outlines " + path);
    // The quotes around the title are part of the search, so a longer title containing the same
    // word would not match. Comparing the two positions checks the saved order.
    const std::size_t first = json.find("\"title\": \"First\"");
    const std::size_t second = json.find("\"title\": \"Second\"");
    ASSERT_NE(std::string::npos, first) << json;
    ASSERT_NE(std::string::npos, second) << json;
    EXPECT_LT(first, second);
    EXPECT_NE(std::string::npos, json.find("\"destpageposfrom1\": 2")) << json;
    EXPECT_NE(std::string::npos, json.find("\"title\": \"Named")) << json;

    // Reopened, the items read back; removing them all drops /Outlines.
    Document::Ptr again = OpenBytes(ReadFile(path));
    EXPECT_EQ(3u, again->GetOutlineNum());
    EXPECT_EQ("Second", TitleOf(again->GetOutline(1)));
    EXPECT_EQ(2u, again->GetOutline(1)->GetDestination()->GetPageNo());
    // Later items move up after a removal. Removing 1, then 1 again, then 0 therefore takes out
    // Second, Named and First.
    again->RemoveOutline(1);
    EXPECT_EQ((std::vector<std::string>{"First", "Named \xe9"}), TopTitles(*again));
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
    // Three items allow positions 0 to 2. Unlike insertion, removal has no use for a position
    // equal to the count.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->RemoveOutline(3); }));
    // Two goes together with its two children. It is closed, so the root's count drops by just
    // one, from 3 to 2.
    doc->RemoveOutline(1);
    EXPECT_EQ((std::vector<std::string>{"One", "Link"}), TopTitles(*doc));
    // Link has moved to position 1 and is the last item, so /Last must fall back to One before
    // Three is appended after it.
    doc->RemoveOutline(1);
    doc->InsertOutline(1, L"Three", PageDestination(*doc, 3));
    const std::string path = SaveChecked(*doc, "removed.pdf");
    const std::string json = Qpdf("--json --json-key=outlines " + path);
    // This also covers Two A and Two B, whose titles contain the same word.
    EXPECT_EQ(std::string::npos, json.find("Two")) << json;
    EXPECT_NE(std::string::npos, json.find("\"destpageposfrom1\": 3")) << json;
    Document::Ptr again = OpenBytes(ReadFile(path), 0, "again.pdf");
    std::vector<Outline::Ptr> items;
    again->GetOutlines(items);
    ASSERT_EQ(2u, items.size());
    // The root gets an Outline node of its own to read its count: 3 - 1 - 1 + 1 = 2.
    EXPECT_EQ(2, CountOf(Outline::Ptr(new Outline(again->GetCore()->Catalog->Outlines, again->GetCore()))));
    // /Last and the /Prev chain agree with /First and /Next.
    OutlinePtr root = again->GetCore()->Catalog->Outlines;
    OutlinePtr last = root->Last;
    // References are compared instead of titles, to prove that both ways lead to the very same
    // object.
    EXPECT_EQ(items[1]->GetDictionary().GetRef(), last.GetRef());
    OutlinePtr prev = last->Prev;
    EXPECT_EQ(items[0]->GetDictionary().GetRef(), prev.GetRef());
}

TEST_F(OutlineTest, ItemsBelowTheTopKeepTheirAncestorsCounts)
{
    Document::Ptr doc = OpenBytes(OutlineFixture());
    // This node stays valid through the edits below, so the root's count can be read after each of
    // them.
    const Outline::Ptr root(new Outline(doc->GetCore()->Catalog->Outlines, doc->GetCore()));
    const Outline::Ptr two = doc->GetOutline(1);
    EXPECT_EQ(2u, two->GetKidsNum());
    EXPECT_FALSE(two->IsOpen());
    // Inside a closed item: only its hidden count changes.
    two->InsertKid(2, L"Two C", PageDestination(*doc, 2));
    EXPECT_EQ(-3, CountOf(two));
    EXPECT_EQ(3, CountOf(root));
    // Opening it shows its three children above; closing hides them again.
    two->SetOpen(true);
    EXPECT_EQ(3, CountOf(two));
    EXPECT_EQ(6, CountOf(root));
    // Two A was visible and had no children, so both the open parent and the root lose one: 3 to 2
    // and 6 to 5.
    two->RemoveKid(0);
    EXPECT_EQ(2, CountOf(two));
    EXPECT_EQ(5, CountOf(root));
    // An open item takes its visible children with it, so the root loses 1 + 2 and goes from 5 to
    // 2.
    doc->RemoveOutline(1);
    EXPECT_EQ(2, CountOf(root));
    // The removed node can still be used: its own children stay attached to it.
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
    // Closing negates the root's count of 3, which the saved object 9 shows as /Count -3. Opening
    // it again restores the sign.
    doc->SetOutlinesOpen(false);
    EXPECT_FALSE(doc->IsOutlinesOpen());
    const std::string path = SaveChecked(*doc, "closed.pdf");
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
    // Names and strings are separate forms. The /Dest (two) is a string, so the name is empty, and
    // the page comes from the name tree entry for object 4.
    EXPECT_EQ("", named->GetName());
    EXPECT_EQ("two", named->GetString());
    EXPECT_EQ(2u, named->GetPageNo());
    // The fixture defines no target for /three, so just the name is asked for and not a page.
    EXPECT_EQ("three", doc->GetOutline(1)->GetKid(1)->GetDestination()->GetName());
    // An action instead of a destination gives none.
    EXPECT_FALSE(doc->GetOutline(2)->GetDestination());
    const Outline::Ptr root(new Outline(doc->GetCore()->Catalog->Outlines, doc->GetCore()));
    // The root is no item and has no destination to give, so asking is an error and not an empty
    // answer as for an item with an action.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { root->GetDestination(); }));
    // A node needs a dictionary; the constructor itself refuses a null one.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Outline(OutlinePtr(), doc->GetCore()); }));
}

TEST_F(OutlineTest, DamagedChains)
{
    // The fields root and item12 go into the fixture, kids is the expected number of top items,
    // and code the expected error, empty for none.
    struct Case {
        const char* root;
        const char* item12;
        std::size_t kids;
        const char* code;
    };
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
        // When the call fails, nothing is assigned and kids keeps this 0, which is what the
        // damaged case expects.
        std::size_t kids = 0;
        EXPECT_EQ(c.code, LastCode([&] { kids = doc->GetOutlineNum(); }));
        EXPECT_EQ(c.kids, kids);
    }
    // An item with neither /Dest nor /A.
    Document::Ptr doc = OpenBytes(OutlineFixture());
    OutlinePtr link = doc->GetOutline(2)->GetDictionary();
    // The entry is removed through the dictionary of one node, and the node fetched next sees it,
    // so both work on the same object. Without an action to explain the missing destination, the
    // item is a structure error.
    link->A = ADP::Memory::SwapablePtr<ADP::Dictionary_Action>();
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { doc->GetOutline(2)->GetDestination(); }));
}

TEST_F(OutlineTest, ItemPropertiesAndTheRoot)
{
    Document::Ptr doc = OpenBytes(OutlineFixture());
    const Outline::Ptr root(new Outline(doc->GetCore()->Catalog->Outlines, doc->GetCore()));
    const Outline::Ptr two = doc->GetOutline(1);
    const Outline::Ptr twoB = two->GetKid(1);
    EXPECT_EQ(L"Two B", twoB->GetTitle());
    EXPECT_EQ(1u, twoB->GetPos());
    // Parents are compared by the reference of their dictionary, since the question is which
    // object they stand for and not which node object was returned.
    EXPECT_EQ(two->GetDictionary().GetRef(), twoB->GetParent()->GetDictionary().GetRef());
    // For a top-level item the parent is null and not the root, so code walking upwards ends here
    // without meeting the root.
    EXPECT_FALSE(two->GetParent());
    EXPECT_EQ(1u, two->GetPos());
    // The item operations refuse the root.
    const std::string refused = Code(ERR_INCONSISTENCY);
    std::vector<double> color;
    // The root has no parent, position, title, action, colour or style, so each of these calls
    // fails instead of giving a default.
    EXPECT_EQ(refused, LastCode([&] { root->GetParent(); }));
    EXPECT_EQ(refused, LastCode([&] { root->GetPos(); }));
    EXPECT_EQ(refused, LastCode([&] { root->GetTitle(); }));
    EXPECT_EQ(refused, LastCode([&] { root->GetAction(); }));
    EXPECT_EQ(refused, LastCode([&] { root->GetColor(color); }));
    EXPECT_EQ(refused, LastCode([&] { root->SetBold(true); }));

    // Colour: black without /C; three numbers; black or nothing removes it.
    twoB->GetColor(color);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), color);
    // Exactly three numbers are needed, and the error carries the number that was given, here 2.
    const CEL::Errors two_numbers = COS::Testing::ErrorsOf([&] { twoB->SetColor({1, 0}); });
    ASSERT_FALSE(two_numbers.empty());
    EXPECT_EQ(L"2", two_numbers.back().GetData(0));
    // Three values are not enough: a value that is not a number is refused as well.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { twoB->SetColor({1, std::nan(""), 0}); }));
    // Values outside 0 to 1 are accepted and read back as given, without being clamped.
    twoB->SetColor({2, -1, 0.5});
    twoB->GetColor(color);
    EXPECT_EQ((std::vector<double>{2, -1, 0.5}), color);
    // Style: bit 1 italic, bit 2 bold.
    twoB->SetItalic(true);
    twoB->SetBold(true);
    EXPECT_TRUE(twoB->IsItalic() && twoB->IsBold());
    twoB->SetItalic(false);
    EXPECT_FALSE(twoB->IsItalic());
    EXPECT_TRUE(twoB->IsBold());
    twoB->SetTitle(L"B \u00e9");

    // An action replaces every /Dest form, a destination the action.
    const Outline::Ptr one = doc->GetOutline(0);
    // The null action is refused before the old destination is touched, so the item still leads to
    // page 1.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { one->SetAction(Action::Ptr()); }));
    EXPECT_EQ(1u, one->GetDestination()->GetPageNo());
    one->SetAction(Action::Ptr(new NamedAction(doc->GetCore(), "LastPage")));
    EXPECT_FALSE(one->GetDestination());
    EXPECT_EQ(Action::Type::Named, one->GetAction()->GetType());
    const Outline::Ptr link = doc->GetOutline(2);
    EXPECT_EQ(Action::Type::URI, link->GetAction()->GetType());
    // The URI action must go when the destination is set, since GetDestination gives none for an
    // item with an action.
    link->SetDestination(Destination::Ptr(new Destination(doc->GetCore(), false, "two", false)));
    EXPECT_FALSE(link->GetAction());
    EXPECT_EQ("two", link->GetDestination()->GetString());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] {
                  link->SetDestination(Destination::Ptr(new Destination(doc->GetCore(), true, 1, false)));
              }));

    const std::string path = SaveChecked(*doc, "properties.pdf");
    const std::string b = Qpdf("--show-object=14 " + path);
    EXPECT_NE(std::string::npos, b.find("/C [ 2 -1 0.5 ]")) << b;
    EXPECT_NE(std::string::npos, b.find("/F 2")) << b;
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=10 " + path).find("/Dest")) << Qpdf("--show-object=10 " + path);
    // The space after the key limits the match to /A itself and not to a longer key that starts
    // with the same letter.
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=12 " + path).find("/A ")) << Qpdf("--show-object=12 " + path);
    Document::Ptr again = OpenBytes(ReadFile(path), 0, "properties-again.pdf");
    EXPECT_EQ(L"B \u00e9", again->GetOutline(1)->GetKid(1)->GetTitle());
    // Black is the default colour, so /C disappears instead of being written as three zeros.
    // Clearing the last style bit removes /F in the same way.
    twoB->SetColor({0, 0, 0});
    twoB->SetBold(false);
    // The document is saved a second time under another name, after edits through a node that was
    // fetched before the first save.
    const std::string cleared = Qpdf("--show-object=14 " + SaveChecked(*doc, "cleared.pdf"));
    EXPECT_EQ(std::string::npos, cleared.find("/C ")) << cleared;
    EXPECT_EQ(std::string::npos, cleared.find("/F ")) << cleared;
}

TEST_F(OutlineTest, RemovalMovesTheCountTowardZero)
{
    // The root's /Count, and the removed item's (empty: none).
    const struct {
        // Removing an item takes 1 from the size of the root's count, plus the item's own count
        // when that is positive. So 5 with an open item of 2 leaves 2, and -4 leaves -1. An item
        // with -3 hides its children and costs just 1, so 4 leaves 3. A root of 2 cannot cover the
        // 3 needed and gives an error; a root of 0 stays 0.
        const char* root;
        const char* item;
        const char* left;
        const char* code;
    } cases[] = {
        {"1", "", "0", ""},
        {"-1", "", "0", ""},
        {"0", "", "0", ""},
        {"5", "2", "2", ""},
        {"-4", "2", "-1", ""},
        {"2", "2", "", "PDL::ERR_PDF_STRUCTURE"},
        {"4", "-3", "3", ""},
    };
    for (const auto& c : cases) {
        // An item without a count gets no child links either, so it is a plain leaf.
        const std::string entries =
            std::string(*c.item ? "/First 13 0 R /Last 13 0 R /Count " : "") + c.item;
        SCOPED_TRACE(std::string(c.root) + " " + entries);
        // Item 12 is made the sole top-level item by using it for both /First and /Last.
        Document::Ptr doc = OpenBytes(
            OutlineFixture(std::string("/First 12 0 R /Last 12 0 R /Count ") + c.root,
                           "<< /Title (Only) /Parent 9 0 R /Dest [5 0 R /Fit] " + entries + " >>"),
            0, std::string("count") + c.root + c.item + ".pdf");
        const Outline::Ptr root(new Outline(doc->GetCore()->Catalog->Outlines, doc->GetCore()));
        EXPECT_EQ(c.code, LastCode([&] { root->RemoveKid(0); }));
        if (*c.code) {
            // Refused before any change: the chain is whole.
            EXPECT_EQ(1u, root->GetKidsNum());
            EXPECT_FALSE(doc->IsModified());
            // The refused case has no expected count. Leaving here also keeps its empty text away
            // from std::stoll, which would throw on it.
            continue;
        }
        // CountOf gives 0 for a missing /Count too, so the rows expecting 0 accept either form.
        EXPECT_EQ(std::stoll(c.left), CountOf(root));
        EXPECT_TRUE(root->GetDictionary()->First.IsEmpty());
    }
}

TEST_F(OutlineTest, AClosedNodeWithoutCountKeepsItsChain)
{
    // Item 11 lists two children but has no /Count.
    std::string fixture = OutlineFixture();
    // The search text is exactly 10 characters long with its trailing space. It fits item 11
    // alone, as the root's count is positive.
    fixture.replace(fixture.find("/Count -2 "), 10, "");
    Document::Ptr doc = OpenBytes(fixture);
    const Outline::Ptr two = doc->GetOutline(1);
    EXPECT_EQ(2u, two->GetKidsNum());
    // The new child goes between the two existing ones, so links on both sides must be rewired and
    // neither old child may be lost.
    two->InsertKid(1, L"Two between", PageDestination(*doc, 3));
    EXPECT_EQ((std::vector<std::string>{"Two A", "Two between", "Two B"}), Titles([&] {
                  std::vector<Outline::Ptr> kids;
                  two->GetKids(kids);
                  return kids;
              }()));
    // Counted, closed: its ancestors see nothing new.
    EXPECT_EQ(-3, CountOf(two));
    EXPECT_EQ(3, doc->GetOutlineNum());
    const std::string path = SaveChecked(*doc, "counted.pdf");
    // A second reader walks the saved outline, so the result does not rest on this library's own
    // view of the links.
    EXPECT_NE(std::string::npos, RunCommand("mutool show " + path + " outline 2>&1").find("Two between"));
}

// The titles below a node, children in parentheses; a walk deeper than
// eight levels is cut off with "...".
std::string Tree(const Outline::Ptr& node, int depth = 0)
{
    // The limit makes a looping tree end with a readable difference in the comparison instead of
    // recursing without end.
    if (depth > 8)
        return "...";
    std::vector<Outline::Ptr> kids;
    node->GetKids(kids);
    std::string text;
    for (const Outline::Ptr& kid : kids) {
        text += (text.empty() ? "" : " ") + TitleOf(kid);
        // Leaves get no parentheses, so the text shows which nodes have children.
        if (kid->GetKidsNum() != 0)
            text += "(" + Tree(kid, depth + 1) + ")";
    }
    return text;
}

TEST_F(OutlineTest, AnItemOnThePathFromTheRootIsNotItsOwnDescendant)
{
    // First becomes a false child link of Two A. With 13 it points to itself: the node is skipped
    // and its /Next gives Two B as child. With 11 it points to the parent, whose /Next gives Link.
    // With 9 it points to the root, which has no /Next, so Two A stays without children.
    const struct {
        const char* First;
        const char* Tree;
    } cases[] = {
        {"13 0 R", "One Two(Two A(Two B) Two B) Link"},
        {"11 0 R", "One Two(Two A(Link) Two B) Link"},
        {"9 0 R", "One Two(Two A Two B) Link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.First);
        std::string fixture = OutlineFixture();
        const std::string item = "/Title (Two A) /Parent 11 0 R";
        // The added entries go right after the title and parent of item 13. Its /Next and /Dest
        // stay, so the siblings are still reached as before.
        fixture.replace(fixture.find(item), item.size(), item + " /Count 1 /First " + c.First);
        Document::Ptr doc = OpenBytes(fixture);
        std::vector<Outline::Ptr> top;
        // The walk starts from the nodes in this list and goes down through their children, so
        // each node is reached along a path from the root.
        doc->GetOutlines(top);
        ASSERT_EQ(3u, top.size());
        std::string tree;
        for (const Outline::Ptr& item : top) {
            tree += (tree.empty() ? "" : " ") + TitleOf(item);
            if (item->GetKidsNum() != 0)
                tree += "(" + Tree(item) + ")";
        }
        EXPECT_EQ(c.Tree, tree);
        // Reached through the path, the node still finds its parent and
        // its place.
        const Outline::Ptr twoA = top[1]->GetKid(0);
        EXPECT_EQ("Two", TitleOf(twoA->GetParent()));
        EXPECT_EQ(0u, twoA->GetPos());
    }
}

TEST_F(OutlineTest, RewrittenItemsDropTheirStructureElement)
{
    Document::Ptr doc = OpenBytes(OutlineFixture(
        "/First 10 0 R /Last 12 0 R /Count 3",
        "<< /Title (Link) /Parent 9 0 R /Prev 11 0 R /SE 3 0 R /Extra 7 /A << /S /URI /URI (https://example.com/) >> "
        ">>"));
    // Changing the title rewrites the item. That drops /SE, while an entry the dictionary does not
    // model, here /Extra, is kept.
    doc->GetOutline(2)->SetTitle(L"Renamed");
    const std::string shown = Qpdf("--show-object=12 " + SaveChecked(*doc, "se.pdf"));
    EXPECT_EQ(std::string::npos, shown.find("/SE")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/Extra 7")) << shown;
}

TEST_F(OutlineTest, OutlinesOfRealFiles)
{
    // A /Next chain that loops lists each item once.
    Document::Ptr circular = OpenBytes(ReadFile(COS::Testing::DataFile("pdfium-bookmarks-circular.pdf")), 0,
                                       "circular.pdf");
    std::vector<Outline::Ptr> items;
    circular->GetOutlines(items);
    EXPECT_EQ(2u, items.size());

    // Insert, remove and open on a tree several levels deep; page deletion
    // prunes the leaves that lead to the page.
    Document::Ptr doc = OpenBytes(ReadFile(COS::Testing::DataFile("qpdf-page-labels-and-outlines.pdf")), 0,
                                  "labels.pdf");
    const std::size_t top = doc->GetOutlineNum();
    // The removal at position 1 below needs a second top-level item.
    ASSERT_GE(top, 2u);
    const Outline::Ptr first = doc->GetOutline(0);
    // The three new items lead to pages 2, 3 and 4. Deleting page 3 must therefore remove Inserted
    // below and keep the other two.
    first->InsertKid(0, L"Inserted", PageDestination(*doc, 2));
    first->GetKid(0)->InsertKid(0, L"Inserted below", PageDestination(*doc, 3));
    // The state is flipped whatever it was, so the counts above must change. The insertion before
    // this line gives the item a child, which matters because a leaf refuses SetOpen.
    first->SetOpen(!first->IsOpen());
    doc->InsertOutline(top, L"Last", PageDestination(*doc, 4));
    doc->RemoveOutline(1);
    // The page is deleted after the outline edits, so that the new items take part in the pruning.
    doc->DeletePage(3, false);
    const std::string path = SaveChecked(*doc, "labels-edited.pdf");
    const std::string shown = RunCommand("mutool show " + path + " outline 2>&1");
    // The closing quote in the search text tells this title apart from Inserted below, which must
    // be gone.
    EXPECT_NE(std::string::npos, shown.find("\"Inserted\"")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("Inserted below")) << shown;
    EXPECT_NE(std::string::npos, shown.find("\"Last\"")) << shown;
    EXPECT_EQ(std::string::npos, Qpdf("--check " + path).find("outline")) << Qpdf("--check " + path);

    // Every open node's /Count is what it shows, every closed one's the
    // negated number it would show.
    Document::Ptr again = OpenBytes(ReadFile(path), 0, "labels-again.pdf");
    // The expected count is worked out from the tree alone: a child adds 1, plus what lies below
    // it if it is open. An open child showing 2 adds 3, a closed one adds 1. The std::function is
    // needed because the lambda calls itself.
    std::function<long long(const Outline::Ptr&)> shownBelow = [&](const Outline::Ptr& node) {
        long long count = 0;
        std::vector<Outline::Ptr> kids;
        node->GetKids(kids);
        for (const Outline::Ptr& kid : kids) {
            // The number below is computed for closed children as well, since their own /Count
            // must be its negation.
            const long long below = shownBelow(kid);
            count += 1 + (kid->IsOpen() ? below : 0);
            if (kid->GetKidsNum() > 0) {
                EXPECT_EQ(kid->IsOpen() ? below : -below, CountOf(kid)) << CEL::ToStr(kid->GetTitle(), '?');
            }
        }
        return count;
    };
    const Outline::Ptr root(new Outline(again->GetCore()->Catalog->Outlines, again->GetCore()));
    // The root is compared without a change of sign, so it must be open in the saved file.
    EXPECT_EQ(shownBelow(root), CountOf(root));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
